// The labels and values that head a message in the reader, and the form of a file.
#include <array>
#include <string>

#include "areas/archiver.h"
#include "areas/area_base.h"
#include "boardui/archives/archive_reader.h"
#include "boardui/display/entry_display.h"
#include "comm/modem/line_port.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/text_file.h"
#include "foundation/records/area_names.h"
#include "foundation/records/board.h"
#include "foundation/util/numbers.h"
#include "platform/directory.h"

namespace vlm {
namespace {

struct LabelRow {
    TextId left;
    TextId right;
};

constexpr std::array<LabelRow, 2> kMessageLabels{{{TextId{22000}, TextId{22001}}, {TextId{22002}, TextId{22003}}}};
// The order has to match ShowFileValues, which writes five values down the left side, and two
// dates and three flags down the right.
constexpr std::array<LabelRow, 5> kFileLabels{{{TextId{22306}, TextId{22309}},
                                               {TextId{22311}, TextId{22310}},
                                               {TextId{22312}, TextId{22314}},
                                               {TextId{22313}, TextId{22315}},
                                               {TextId{22308}, TextId{22316}}}};
constexpr auto kTextDescription = TextId{22307};
constexpr auto kTextSearching = TextId{26520};
constexpr auto kTextUnpacking = TextId{26521};

// There is no column for the left label because ShowLabelRows puts it in column 1.
struct Columns {
    int rightLabel;
    int leftValue;
    int rightValue;
};

// A date with ", " and a time takes 20 characters, so from column 61 it ends exactly in column 80.
constexpr Columns kMessageColumns{54, 10, 61};
constexpr Columns kFileColumns{40, 15, 55};
// From column 10 this reaches column 50, short of the right label in column 54.
constexpr int kMessageValueWidth = 41;
constexpr int kSizeWidth = 9;
// Counted from the first row of the form. The heading stands one row above the description, and an
// empty row closes the form: 7 + 9 + 1 gives the 17 of kFileFormRows.
constexpr int kDescriptionOffset = 7;
constexpr int kDescriptionRows = 9;
constexpr std::string_view kIdFile = "FILE_ID.DIZ";

void ShowLabelRows(Terminal& terminal, std::span<const LabelRow> labels, const Columns& columns, int row) {
    terminal.UseColors(ColorRole::Title);
    for (const auto& [left, right] : labels) {
        terminal.WriteMsgLineAt(1, row, left);
        // The row moves on with the second label, so both labels of a pair share one row.
        terminal.WriteMsgAt(columns.rightLabel, row++, right);
    }
}

// Takes date and time from one value, so the two parts belong to the same moment.
std::string DateText(AreaBase& base, DateKind kind, const char* separator) {
    const Seconds time = base.GetDate(kind);
    return Date_SecsToDateText(time) + separator + Date_SecsToTimeText(time);
}

std::string SizeText(AreaBase& base) { return Str_FixWidth(Str_LongToText(base.GetSize()), kSizeWidth); }

void ShowMessageValues(Terminal& terminal, AreaBase& base, int row) {
    const auto [label, left, right] = kMessageColumns;
    // Names and subjects come from other people, so they pass through Harmless before they are
    // written. The fixed width lets a short value cover a longer one from the entry shown before.
    terminal.WriteAt(left, row, terminal.Harmless(Str_FixWidth(base.GetFrom(true), kMessageValueWidth)));
    terminal.WriteAt(right, row, DateText(base, DateKind::Created, ", "));
    const std::string subject = base.GetSubject(true, kMessageValueWidth, true);
    terminal.WriteAt(left, row + 1, terminal.Harmless(Str_FixWidth(subject, kMessageValueWidth)));
    terminal.WriteAt(right, row + 1, SizeText(base));
}

void ShowFileValues(Terminal& terminal, AreaBase& base, int row) {
    const std::array left{terminal.Harmless(Str_FixWidth(base.GetFrom(true), 24)),
                          terminal.Harmless(Str_FixWidth(base.GetFileName(), 12)), SizeText(base),
                          Str_FixWidth(Str_LongToText(base.GetDownloads()), 4),
                          Str_FixWidth(Str_FixedToText(base.GetCost()), 10)};
    // Counts in `line` so that `row` still points to the first row for the right side.
    for (int line = row; const std::string& value : left) terminal.WriteAt(kFileColumns.leftValue, line++, value);

    // The dates take the first two rows and the flags the next three: in a form from row 3, rows 3
    // and 4, then 5 to 7.
    for (const DateKind kind : {DateKind::File, DateKind::Stored}) {
        terminal.WriteAt(kFileColumns.rightValue, row++, DateText(base, kind, " "));
    }
    for (const bool flag : {base.IsFree(), base.IsNoTime(), base.IsOnCd()}) {
        // WriteYesNo is given no position, so the empty write puts the cursor in place first.
        terminal.WriteLineAt(kFileColumns.rightValue, row++, "");
        terminal.WriteYesNo(flag);
    }
}

// Just the name in the archive is turned into capitals, so `member` must already be in capitals.
bool HasMember(std::string_view archive, ArcType type, std::string_view member) {
    for (ArcReader reader = Arc_Open(archive, type); const auto entry = Arc_Next(reader);) {
        if (Str_Upper(entry->name) == member) return true;
    }
    return false;
}

// Shows at least one page, and fills all nine rows of each, so that the last page leaves nothing
// of the one before. The end of the file is tested before the key is asked for, so there is no
// stop after the last page: 20 lines stop twice, after 9 and 18.
void ShowIdFile(Terminal& terminal, const std::string& path, int top) {
    TextReader file = OpenTextFile(path);
    terminal.UseColors(ColorRole::Normal);
    do {
        for (int row = top; row < top + kDescriptionRows; ++row) {
            // A file that could not be opened, or has ended, gives blank rows.
            const std::string line = file ? file.ReadLine().value_or("") : "";
            terminal.WriteLineAt(1, row, terminal.Harmless(Str_Left(line, kTerminalColumns)));
        }
    } while (file && !file.Eof() && terminal.GetKey() != kKeyEsc && !terminal.sessionEnded());
}

void ShowDescription(Terminal& terminal, AreaBase& base, int top) {
    const Board& board = terminal.board();
    terminal.UseColors(ColorRole::Normal);
    terminal.ClearLines(top, top + kDescriptionRows - 1);

    // The first row of the description also serves for the progress messages; the text that
    // follows writes over them.
    if (!board.globData.skipFileIdDiz &&
        File_ShowIdDiz(terminal, base.GetFullFileName(), board.portData.tempDir, kIdFile, top)) {
        const std::string path = board.portData.tempDir.str().append(kIdFile);
        ShowIdFile(terminal, path, top);
        // The file may have come out of the archive as read-only, which would keep it from being
        // deleted.
        Dos_Attr(path, platform::kAttrArchive);
        Dos_DelFile(path);
        return;
    }
    terminal.UseColors(ColorRole::Normal);
    for (int row = top; row < top + kDescriptionRows; ++row) {
        // The last argument is true on the first row alone, so the text begins there and the rows
        // below carry it on.
        terminal.WriteLineAt(1, row, terminal.Harmless(base.GetSubject(false, kTerminalColumns, row == top)));
    }
}

}  // namespace

void Entry_ShowLabels(Terminal& terminal, const AreaBase& base, int row) {
    if (!Area_IsFileArea(base.area())) return ShowLabelRows(terminal, kMessageLabels, kMessageColumns, row);

    ShowLabelRows(terminal, kFileLabels, kFileColumns, row);
    const int lastRow = row + kFileFormRows - 1;
    terminal.UseColors(ColorRole::Normal);
    // Has to come before the heading, which lies in the cleared range. With `row` 3 the labels
    // take rows 3 to 7, rows 8 to 18 are cleared, the heading goes to 9, and row 19 is emptied
    // last.
    terminal.ClearLines(row + static_cast<int>(kFileLabels.size()), lastRow - 1);
    terminal.UseColors(ColorRole::Header);
    terminal.WriteMsgLineAt(1, row + kDescriptionOffset - 1, kTextDescription);
    terminal.WriteLineAt(1, lastRow, "");
}

void Entry_ShowValues(Terminal& terminal, AreaBase& base, int row) {
    terminal.UseColors(ColorRole::Title);
    if (!Area_IsFileArea(base.area())) return ShowMessageValues(terminal, base, row);
    ShowFileValues(terminal, base, row);
    // Comes last because it may run an archiver and wait for keys, while the values can already be
    // read.
    ShowDescription(terminal, base, row + kDescriptionOffset);
}

// On success the unpacked file stays in `directory`, and the caller has to delete it. The member
// is appended to `directory` as it stands, so that must end with a separator.
bool File_ShowIdDiz(Terminal& terminal, std::string_view archive, std::string_view directory, std::string_view member,
                    int messageRow) {
    const ArcType type = Dos_FileExists(archive) ? Arc_DetectType(archive) : ArcType{};
    if (type.format == ArcFormat::Unknown || type.selfExtracting) return false;

    const std::string name = Dos_ExtractName(archive);
    const auto report = [&](TextId text) {
        if (messageRow > 0)
            terminal.WriteMsgLineAt(1, messageRow, text, terminal.Harmless(std::string(member) + " " + name));
    };
    report(kTextSearching);
    // Reading the list first spares a run of the archiver for an archive without the member.
    if (!HasMember(archive, type, member)) return false;
    // The packer is chosen by the extension of the file name, not by the type detected above. Zero
    // means that there is none for it.
    const std::int32_t packer = Packer_FindByExtension(terminal.board(), Dos_ExtractExt(name));
    if (packer == 0) return false;

    report(kTextUnpacking);
    const std::string target = std::string(directory).append(member);
    // A file left from an earlier run would otherwise pass for the result of this one.
    Dos_DelFile(target);
    const bool unpacked = Packer_Run(terminal.board(), &terminal.line(),
                                     {.packer = packer,
                                      .operation = PackerOp::Unpack,
                                      .source = std::string(archive),
                                      .destination = {},
                                      .member = std::string(member),
                                      .workingDirectory = std::string(directory)});
    // A link out of an archive would show whatever file it points to.
    if (const auto file = platform::Stat(target); unpacked && file && file->isPlainFile()) return true;
    // Removes whatever a failed run left, or the link itself.
    Dos_DelFile(target);
    return false;
}

}  // namespace vlm
