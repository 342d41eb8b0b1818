/*
 * Appends a file to a target under a note on the disk that holds both names and the target's sizes
 * before and after. Append_Move writes the note, appends, deletes the file and then the note, in
 * that order. A note still there tells Append_Recover to have TakeBack judge how far this got.
 */
#include "foundation/io/noted_append.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/io/dos_files.h"
#include "foundation/io/file_copy.h"
#include "foundation/io/shared_file.h"
#include "foundation/util/numbers.h"
#include "foundation/util/stored.h"

namespace vlm {
namespace {

// Written to the disk byte for byte, so a change of its layout makes existing notes unreadable.
struct AppendNote {
    PString<255> file;
    PString<255> target;
    Le32 sizeBefore;
    Le32 sizeAfter;
};

// Of a target that has grown. Nothing when that cannot be told.
std::optional<bool> IsUnfinished(const AppendNote& note) {
    // The file is deleted after a complete append, so without it the target should have its full
    // size.
    if (!Dos_FileExists(note.file)) return Dos_FilesSize(note.target) < note.sizeAfter;
    // The name may be a new file's by now, so only what the file still holds is taken back.
    const auto file = Dos_ReadWholeFile(note.file);
    const auto target = Dos_ReadWholeFile(note.target);
    if (!file || !target) return std::nullopt;
    // With "first" still in the file, a tail "fir" or "first" is taken back; if the file now holds
    // "other", the tail stays.
    return std::ssize(*target) > note.sizeBefore &&
           file->starts_with(std::string_view(*target).substr(static_cast<std::size_t>(note.sizeBefore.get())));
}

bool TakeBack(const AppendNote& note) {
    const std::int32_t size = Dos_FilesSize(note.target);
    if (size > note.sizeBefore) {
        const auto unfinished = IsUnfinished(note);
        if (unfinished != true) return unfinished.has_value();
    }
    // A target that was missing or empty before is deleted rather than cut to nothing.
    if (note.sizeBefore == 0) return !Dos_FileExists(note.target) || Dos_DelFile(note.target);
    if (size <= note.sizeBefore) return true;
    SharedFile target = Dos_Reset(note.target);
    return target && Dos_Seek(target, note.sizeBefore) && Dos_Truncate(target);
}

}  // namespace

bool Append_Move(const std::string& file, const std::string& target, const std::string& noteName) {
    const std::int32_t size = Dos_FilesSize(target);
    const AppendNote note{file, target, size, Saturate32(std::int64_t{size} + Dos_FilesSize(file))};
    const bool moved =
        Share_WriteFileBlock(noteName, BytesOf(note), 0) && Dos_AppendFile(file, target) && Dos_DelFile(file);
    // If taking back fails, the note stays for Append_Recover.
    if (moved || TakeBack(note)) Dos_DelFile(noteName);
    return moved;
}

bool Append_Recover(const std::string& noteName) {
    if (!Dos_FileExists(noteName)) return true;
    AppendNote note;
    // The append starts after the note is complete, so a note of another size means an untouched
    // target.
    const bool begun = Dos_FilesSize(noteName) == sizeof note;
    if (begun && !(Share_ReadFileBlock(noteName, BytesOf(note), 0) && note.sizeBefore >= 0 && TakeBack(note))) {
        return false;
    }
    return Dos_DelFile(noteName);
}

}  // namespace vlm
