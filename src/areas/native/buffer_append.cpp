/*
 * Appends a message to a buffer file wholly or not at all: a note beside it holds the old size
 * until the message is complete, and a note left behind makes the next call cut the buffer back.
 */
#include "areas/native/buffer_append.h"

#include "areas/base_files.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/file_copy.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

// MAIL.BUF gives MAIL.BU#. The name must not be empty; Buffer_DropUnfinished sees to that first.
std::string NoteName(std::string buffer) {
    buffer.back() = '#';
    return buffer;
}

}  // namespace

bool Buffer_AppendMessage(const std::string& name, const std::function<bool(FileSet&)>& write) {
    FileSet buffer;
    if (!Buffer_DropUnfinished(name) || !buffer.Open({&name, 1})) return false;
    if (!Dos_WriteWholeFile(NoteName(name), Str_LongToText(buffer.Size(0)))) return false;
    // Deleting the note is what makes the message count.
    if (write(buffer) && Dos_DelFile(NoteName(name))) return true;
    static_cast<void>(Buffer_DropUnfinished(name));
    return false;
}

bool Buffer_DropUnfinished(const std::string& name) {
    if (name.empty()) return false;
    const std::string note = NoteName(name);
    if (!Dos_FileExists(note)) return true;
    const auto text = Dos_ReadWholeFile(note);
    FileSet buffer;
    if (!text || !buffer.Open({&name, 1})) return false;
    // An unreadable number means no cut.
    const std::int32_t wholeSize = Str_ParseLong(*text).value_or(buffer.Size(0));
    buffer.CutBack({wholeSize});
    // The note goes only once the cut is confirmed.
    return buffer.Size(0) <= wholeSize && Dos_DelFile(note);
}

}  // namespace vlm
