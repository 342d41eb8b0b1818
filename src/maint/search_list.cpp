/*
 * Writes the search index to a draft beside the real list and swaps it in at the end. The areas
 * are walked by number, and each one that belongs in file lists contributes its heading and a line
 * per named file. One failed write makes the whole draft worthless, so the result of each step is
 * carried up to the final swap.
 */
#include "maint/search_list.h"

#include "areas/factory.h"
#include "comm/terminal/harmless.h"
#include "foundation/io/cached_file.h"
#include "foundation/io/dos_files.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "maint/area_selector.h"
#include "maint/file_walk.h"

namespace vlm {
namespace {

constexpr CachedFileOptions kListOptions{.maxLine = 253, .cacheSize = 8192, .truncate = true};
constexpr int kEntryDigits = 9;
constexpr int kNameWidth = 13;

// The number has nine digits and the name is padded to 13 columns, so the descriptions line up.
// Control characters are taken out of the description.
std::string FileLine(AreaBase& base) {
    return Str_LongToZeroText(base.CurNum(), kEntryDigits) + ' ' + Date_SecsToDateText(base.GetDate(DateKind::File)) +
           ' ' + Str_PadRight(base.GetFileName(), kNameWidth) + Term_WithoutControls(base.GetWholeSubject());
}

bool WriteArea(CachedFile& list, const AreaRec& area, AreaBase& base) {
    Walk_ShowArea(area);
    bool written = list.C_WriteLn("") && list.C_WriteLn("@NextSearchArea") && list.C_WriteLn(area.number);
    // The walk is not broken off after a failed write; `written` makes it skip the remaining
    // entries.
    Walk_Entries(base, [&] {
        if (written && Entry_IsNamedFile(base)) written = list.C_WriteLn(FileLine(base));
    });
    return written;
}

}  // namespace

void MakeFileSearch(Databases& databases, const std::string& fileName) {
    Log_Write("Make Filesearch-database", 0, LogCategory::MakeDb);
    // The port number keeps ports from sharing a draft: port 3 writes "SEARCH.LST$03".
    const std::string draftName = fileName + '$' + Str_LongToZeroText(databases.board.port, 2);
    CachedFile list;
    if (!list.Open(draftName, kListOptions)) return;

    bool whole = true;
    Walk_Areas(AreaSelector(*databases.areas), AreaDb::kByNumber, [&](const AreaRec& area) {
        if (!whole || !Area_IsInFileLists(area)) return;
        // An area that cannot be opened is left out, and the list still counts as whole.
        if (const auto base = Base_Open(databases, area, OpenMode::ReadMany)) whole = WriteArea(list, area, *base);
    });
    // Closing comes first, because cached data may fail to be written only then. If any step
    // failed, the draft is deleted and the old list stays.
    if (!list.C_Close() || !whole || !Dos_ReplaceFile(draftName, fileName)) Dos_DelFile(draftName);
}

}  // namespace vlm
