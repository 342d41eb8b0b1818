/*
 * Turns an archive's directory into a text file and shows it in the pager. The format is detected
 * first, and unknown or self-extracting files are refused with a pending error. Otherwise the
 * reader hands over one entry at a time, each becoming a line of the temporary listing, which is
 * complete and closed before the caller sees it.
 */
#include "boardui/archives/archive_listing.h"

#include <array>
#include <string>

#include "areas/area_base.h"
#include "boardui/archives/archive_reader.h"
#include "boardui/common/pager.h"
#include "boardui/context.h"
#include "boardui/display/entry_display.h"
#include "comm/terminal/input_error.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/text_file.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kAskEntry = TextId{22272};

constexpr int kNumberDigits = 8;
constexpr int kMostListed = 65535;

// The widths match the heading in WriteListing. Names take 14 columns, so the longest one of 12
// characters still leaves a gap before the size.
std::string ListLine(const ArcEntry& entry) {
    const DateTime time = DosTime_Unpack(entry.time);
    const auto two = [](int value) { return Str_LongToZeroText(value, 2); };
    const std::array columns{
        Str_PadRight(entry.name, 14) + Str_LongToWidth(entry.size, 8), Str_LongToWidth(entry.packedSize, 8),
        two(time.day) + "." + two(time.month) + "." + Str_LongToText(time.year),
        two(time.hour) + ":" + two(time.minute) + ":" + two(time.second), Str_PadRight(entry.method, 11)};
    return Str_Join(columns, " ");
}

bool WriteListing(ArcReader reader, std::string_view listName) {
    TextWriter list = WriteTextFile(listName, TextWriteMode::Rewrite);
    if (!list) return false;
    list.WriteLine("Filename      Bytes    Compress Datum      Zeit     Method");
    list.WriteLine(Str_Repeat('-', kTerminalColumns - 1));
    // The limit bounds the size of the listing even if an archive claims more entries.
    for (int count = 0; count < kMostListed; ++count) {
        const auto entry = Arc_Next(reader);
        if (!entry) break;
        list.WriteLine(ListLine(*entry));
    }
    // Closing is part of the result, so a listing that could not be finished is not shown.
    return list.Close();
}

}  // namespace

bool Arc_ListFile(UiContext& ui, std::string_view path) {
    if (path.empty() || !Dos_FileExists(path)) return false;
    const ArcType type = Arc_DetectType(path);
    if (type.format == ArcFormat::Unknown || type.selfExtracting) {
        Inp_SetError("Packer nicht bekannt");
        return false;
    }
    const std::string listName = ui.TempFile("ARCLIST.TMP");
    // Passing the detected type on keeps the reader to the format that was accepted above.
    if (!WriteListing(Arc_Open(path, type), listName)) return false;
    Pager_ShowTextFile(ui.terminal, listName, PagedText::Outside);
    return true;
}

bool Arc_ListEntry(UiContext& ui, AreaBase& base, std::int32_t number, int row) {
    if (number < 1) number = ui.terminal.AskNumberMsg(kAskEntry, {}, kNumberDigits, 0, row);
    // The order matters: the seek makes the entry current, and only then does GetFullFileName name
    // its file. An answer of 0 ends it quietly.
    return number > 0 && File_SeekEntry(ui, base, number) && Arc_ListFile(ui, base.GetFullFileName());
}

}  // namespace vlm
