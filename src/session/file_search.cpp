#include "session/file_search.h"

#include <optional>
#include <string_view>

#include "boardui/lists/entry_lists.h"
#include "comm/terminal/input_error.h"
#include "foundation/io/cached_file.h"
#include "foundation/io/dos_files.h"
#include "foundation/records/access.h"
#include "foundation/records/area_names.h"
#include "foundation/records/board.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "session/script/script.h"
#include "session/session.h"

namespace vlm {
namespace {

constexpr auto kSearching = TextId{24900};
constexpr auto kNothingFound = TextId{24589};

constexpr std::string_view kAreaHeading = "@NextSearchArea";
constexpr int kMaxNameMask = 12;
constexpr MarkLimits kHitLimits{.volume = 134217727, .count = 32767};
constexpr int kLinesPerCarrierCheck = 1024;

// A line of the list, in its fixed columns.
struct ListedFile {
    std::string_view Field(std::size_t column, std::size_t width) const {
        std::string_view field = line.substr(std::min(column - 1, line.size()), width);
        while (field.ends_with(' ')) field.remove_suffix(1);
        while (field.starts_with(' ')) field.remove_prefix(1);
        return field;
    }
    std::int32_t number() const { return Str_TextToLong(Field(1, 9)); }
    Seconds date() const { return Date_TextToSecs(Field(11, 10)); }
    std::string_view name() const { return Field(22, 12); }
    std::string_view description() const { return Field(35, 200); }

    std::string_view line;
};

bool IsHit(const ListedFile& file, const FileSearchTerms& terms) {
    if (!Str_MatchMask(terms.nameMask, file.name()) && !Str_MatchMask(terms.descriptionMask, file.description())) {
        return false;
    }
    const Seconds date = file.date();
    return (terms.from == 0 || date > terms.from) && (terms.to == 0 || date < terms.to);
}

std::optional<std::int32_t> ReadableArea(Session& session, std::string_view name) {
    const AreaAccess access = Access_CheckArea(session.databases(), session.user(), Str_Trim(name), AccessOp::Read);
    return access ? std::optional(Area_Number(*access.area)) : std::nullopt;
}

std::string SearchListPath(const Board& board) { return board.portData.searchListDir.str() + "SEARCH.LST"; }

}  // namespace

bool FileSearch_Scan(Session& session, MarkList& hits, const FileSearchTerms& terms, int row) {
    const std::string path = SearchListPath(session.board());
    CachedFile list;
    if (!Dos_FileExists(path) || !list.Open(path, {.cacheSize = 65000, .readOnly = true})) return false;
    Terminal& terminal = session.terminal();
    terminal.ShowMsgNum(MessageKind::Info, kSearching, {}, row);
    const int column = terminal.WhereX();

    std::optional<std::int32_t> area;
    int count = 0;
    for (int lines = 1; const std::optional<std::string> line = list.C_ReadLn(); ++lines) {
        if (lines % kLinesPerCarrierCheck == 0 && !terminal.Online()) break;
        if (*line == kAreaHeading) {
            area = ReadableArea(session, list.C_ReadLn().value_or(""));
        } else if (line->empty()) {
            area.reset();
        } else if (const ListedFile file{*line}; area && IsHit(file, terms)) {
            if (hits.MarkNumber(*area, file.number(), MarkKind::File))
                terminal.WriteAt(column, row, Str_LongToText(++count));
        }
    }
    return !hits.empty();
}

bool FileSearch_Run(Session& session, const FileSearchTerms& suggested) {
    const std::string arguments[] = {suggested.nameMask, suggested.descriptionMask, Date_SecsToDateText(suggested.from),
                                     Date_SecsToDateText(suggested.to)};
    const std::vector<std::string> words = Str_Words(Script_RunStr(session, "FSEARCH.VBB", Str_Join(arguments, " ")));
    if (words.empty()) return false;
    const FileSearchTerms terms{.nameMask = Str_Left(words[0], kMaxNameMask),
                                .descriptionMask = words.size() > 1 ? words[1] : "",
                                .from = words.size() > 2 ? Date_TextToSecs(words[2]) : 0,
                                .to = words.size() > 3 ? Date_TextToSecs(words[3]) : Date_Now()};

    MarkList hits({}, kHitLimits);
    if (!FileSearch_Scan(session, hits, terms, session.terminal().callerRows())) {
        Inp_SetErrorMsg(kNothingFound);
        return false;
    }
    hits.Select({.mode = SelectionMode::AllMarks, .kind = MarkKind::File});
    return EntryList_Run(session.ui(), {.markSource = &hits});
}

}  // namespace vlm
