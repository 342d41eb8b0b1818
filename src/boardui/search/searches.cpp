/*
 * Runs the searches for areas, users and systems, each shown as a list of the records that match a
 * pattern. Each search first settles its terms through Questions, which asks for what the command
 * left open, and gives false when a term is still missing. The lists draw their rows through
 * TableRows, whose callback leaves out a record by giving nothing. Search_Areas and
 * Search_SystemAreas share SelectAreas, where the caller switches areas on and off; the others
 * show a plain DbList.
 */
#include "boardui/search/searches.h"

#include <array>
#include <functional>
#include <string>

#include "boardui/context.h"
#include "boardui/search/db_list.h"
#include "comm/terminal/choice_menu.h"
#include "comm/terminal/input_error.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/port_status.h"
#include "foundation/isam/matrices.h"
#include "foundation/log/log.h"
#include "foundation/records/access.h"
#include "foundation/records/databases.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

using Row = std::optional<std::string>;

constexpr auto kTextAskAreas = TextId{23214};
constexpr auto kTextNotYourSystem = TextId{23501};
constexpr auto kTextNoSuchSystem = TextId{21201};

constexpr int kPatternWidth = 40;
constexpr int kShortNameWidth = 8;
constexpr int kDateWidth = 10;
constexpr int kLevelDigits = 2;
// These are the key numbers of the tables. The chosen one decides the order, the field that the
// pattern is matched against and the layout of the row.
constexpr int kFirstKey = 1;
constexpr int kSecondKey = 2;

// By AreaType.
constexpr std::array<std::string_view, 9> kTypeNames{"Menu      ", "VLM-File  ", "Files.BBS ",
                                                     "ZConnect  ", "QBBS      ", "Squish    ",
                                                     "Jam-Base  ", "Fidostyle ", "RAFB-File "};

// The texts for the choice between a table's two keys, with the item that is offered first.
struct KeyQuestion {
    TextId title;
    TextId firstKey;
    TextId secondKey;
    TextId defaultItem;
};

constexpr KeyQuestion kAreaKeys{TextId{23215}, TextId{23216}, TextId{23217}, TextId{26400}};
constexpr KeyQuestion kUserKeys{TextId{23304}, TextId{23305}, TextId{23306}, TextId{26401}};
constexpr KeyQuestion kSystemKeys{TextId{23401}, TextId{23402}, TextId{23403}, TextId{26402}};

// Each of these gives what the command was given, or else asks.
class Questions {
public:
    // Creating this object also sets the port's activity text, so each search makes one before it
    // asks anything.
    Questions(UiContext& ui, TextId activity, int row) : terminal_(ui.terminal), row_(row) {
        PortStat_SetActivityMsg(ui.board, activity);
    }

    // The question offers a star. The searches take an empty answer as giving up, so they must
    // test for it.
    std::string Pattern(std::string_view given, TextId question, int width = kPatternWidth) {
        if (!given.empty()) return std::string(given);
        return terminal_.AskTextMsg(question, "", "*", width, LetterCase::Upper, row_);
    }

    // A date of 0 or less counts as not given. The typed day is taken from its first second,
    // 00:00:00.
    Seconds Date(Seconds given, TextId question) {
        if (given > 0) return given;
        return Date_TextToSecs(terminal_.AskTextMsg(question, "", "01.01.1970", kDateWidth, LetterCase::AsTyped, row_),
                               "00:00:00");
    }

    // A given level below the lowest is asked for again: a highest level of 3 with a lowest of 5
    // is not accepted.
    std::int32_t Level(std::int32_t given, std::int32_t lowest, TextId question) {
        return given >= lowest ? given : terminal_.AskNumberMsg(question, "", kLevelDigits, lowest, row_);
    }

    // Nothing after Esc.
    std::optional<int> Key(int given, const KeyQuestion& question) {
        // Numbers other than 1 and 2 count as not given and lead to the question.
        if (given == kFirstKey || given == kSecondKey) return given;
        const KeyCode answer = Choice_Ask(terminal_, {.title = question.title,
                                                      .items = {question.firstKey, question.secondKey},
                                                      .defaultItem = question.defaultItem,
                                                      .row = row_});
        if (answer == kKeyEsc) return std::nullopt;
        return answer == kKeyFirstChoice ? kFirstKey : kSecondKey;
    }

private:
    Terminal& terminal_;
    int row_;
};

// The area must be of a wanted type and the caller must be allowed to read it. The lists test this
// for each record as they draw it.
bool IsReadable(UiContext& ui, const AreaRec& area, AreaFilter filter) {
    return Area_TypeMatches(area, filter) && Access_Allowed(ui.databases, ui.user(), area, AccessOp::Read);
}

// What the two switching lists differ in. isSelected and setSelected hide where the state is
// stored, and key must be one of the two key numbers.
struct AreaSelection {
    std::string pattern;
    AreaFilter filter;
    int key;
    std::function<bool(const AreaRec&)> isSelected;
    std::function<void(const AreaRec&, bool)> setSelected;
};

// Builds the list from two callbacks: one draws a row with its present state, the other switches
// the record under the cursor. Both use the references passed in, which is sound because Run
// returns only when the list has ended.
void SelectAreas(UiContext& ui, const AreaSelection& selection, TextId title, TextId header) {
    AreaDb& areas = *ui.databases.areas;
    TableRows<AreaRec> rows(areas, selection.key, selection.pattern, [&](const AreaRec& area) -> Row {
        if (!IsReadable(ui, area, selection.filter)) return std::nullopt;
        // The prefix must come first, since AreaSelList writes its cursor and star into columns 1
        // and 2.
        return AreaSelList::RowPrefix(selection.isSelected(area)) +
               (selection.key == kFirstKey ? area.name.str() : area.number.str() + " " + area.title.str());
    });
    AreaSelList list(ui.terminal, rows, [&](const std::string& key) -> std::optional<bool> {
        // The list hands over only a key, so the record is read again. An area deleted in the
        // meantime gives nothing and the row stays as it is.
        const auto area = areas.ReadKey(selection.key, key);
        if (!area) return std::nullopt;
        selection.setSelected(*area, !selection.isSelected(*area));
        // The state is read back rather than assumed, so the star shows what was really stored.
        return selection.isSelected(*area);
    });
    list.Run(title, header);
}

// By the first key, the name takes 40 columns, the type 10 after a blank and three two-digit
// levels 9, so the date starts at column 61.
std::string ChangedAreaRow(const AreaRec& area, int key) {
    const auto type = static_cast<std::size_t>(area.type);
    std::string row =
        key == kFirstKey ? Str_FixWidth(area.name, 40) : area.number.str() + " " + Str_FixWidth(area.title, 30);
    // The names are padded to ten characters to keep the columns in line. A type beyond the table
    // adds no text instead of reading past its end.
    row.append(" ").append(type < kTypeNames.size() ? kTypeNames[type] : "");
    for (const std::int32_t level : {area.readLevel, area.writeLevel, area.seeLevel}) {
        row += Str_LongToZeroText(level, kLevelDigits) + " ";
    }
    return row + Date_SecsToDateText(area.changed);
}

// Without details, asterisks of the same widths take the place of city and date, so the columns
// stay in line with the header.
std::string UserRow(const UserRec& user, int key, bool withDetails) {
    constexpr int kCityWidth = 28;
    const std::string name = Str_FixWidth(key == kFirstKey ? user.name.view() : user.realName.view(), 35);
    if (!withDetails) return name + " " + Str_Repeat('*', kCityWidth) + " " + Str_Repeat('*', kDateWidth);
    return name + " " + Str_FixWidth(user.city, kCityWidth) + " " + Date_SecsToDateText(user.lastLogin);
}

// The two keys give quite different rows: the second shows the net name, the description and the
// first phone number, the first a line of short figures and flags.
std::string SystemRow(const SystemRec& system, int key) {
    if (key == kSecondKey) {
        return Str_FixWidth(system.netName, 30) + " " + Str_FixWidth(system.description, 20) + " " +
               system.phones[0].number.str();
    }
    const std::array fields{Str_PadRight(system.shortName, kShortNameWidth),
                            Str_PadRight(system.alias, kShortNameWidth),
                            Str_FixedToText(system.listedAmounts[1]),
                            Str_FixedToText(system.listedAmounts[3]),
                            Str_FixedToText(system.listedAmounts[5]),
                            Str_FlagX(system.listedFlags[1]),
                            Str_FlagX(system.listedFlags[0]),
                            Str_FlagX(system.listedFlags[2]),
                            Date_SecsToTimeText(system.lastNetcall)};
    return Str_Join(fields, " ");
}

// Gives 0 when the area database cannot be used. The result is the column for the caller's row in
// the subscriptions.
int NewsColumn(UiContext& ui, const AreaRec& area) {
    const DbUse areas(ui.databases.areas);
    return areas ? Area_NewsColumn(*areas, area) : 0;
}

// A sysop may manage any system. Other callers need the system's localSysop flag and must be the
// first of its sysops, whatever the case of the letters.
bool MayManage(const UserRec& user, const SystemRec& system) {
    return user.sysop || (system.localSysop && Str_EqualNoCase(user.name, system.sysops[0]));
}

}  // namespace

bool Search_Areas(UiContext& ui, const AreaSearch& search, int row) {
    Questions ask(ui, TextId{24919}, row);
    const std::string pattern = ask.Pattern(search.pattern, kTextAskAreas);
    // Without a pattern or a filter there is no question about the key, and the empty key then
    // keeps the subscriptions from being opened.
    const auto key = pattern.empty() || !search.filter ? std::nullopt : ask.Key(search.key, kAreaKeys);
    const auto subscriptions = key ? UserNews_Open(ui.board) : nullptr;
    if (!subscriptions) return false;

    // The row must be set before the list runs, since IfOn and SetOn are given just a column.
    subscriptions->SetUser(ui.user().newsRow);
    SelectAreas(ui,
                {.pattern = pattern,
                 .filter = *search.filter,
                 .key = *key,
                 .isSelected = [&](const AreaRec& area) { return subscriptions->IfOn(NewsColumn(ui, area)); },
                 .setSelected = [&](const AreaRec& area, bool on) { subscriptions->SetOn(NewsColumn(ui, area), on); }},
                TextId{23117}, *key == kFirstKey ? TextId{23118} : TextId{23119});
    return true;
}

bool Search_SystemAreas(UiContext& ui, std::string_view system, std::string_view pattern, int row) {
    Questions ask(ui, TextId{24920}, row);
    // The area pattern is asked for before the system, and giving up on it skips the second
    // question.
    const std::string areaPattern = ask.Pattern(pattern, kTextAskAreas);
    const std::string name = areaPattern.empty() ? "" : ask.Pattern(system, TextId{23500});
    if (name.empty()) return false;

    const auto record = Sys_Read(*ui.databases.systems, name);
    if (!record || !MayManage(ui.user(), *record)) {
        // An unknown system and one that the caller may not manage give different errors, both
        // with the name he entered.
        Inp_SetErrorMsg(record ? kTextNotYourSystem : kTextNoSuchSystem, Log_Group(name));
        return false;
    }
    const auto forwarding = Forward_Open(ui.board);
    if (!forwarding) return false;

    // This is a view into the record, so the record must live until the list has ended.
    const std::string_view column = record->shortName;
    // Only ZConnect areas are offered, always by the first key, so there is no question about the
    // order.
    SelectAreas(ui,
                {.pattern = areaPattern,
                 .filter = FilterFor(AreaType::ZConnect),
                 .key = kFirstKey,
                 .isSelected = [&](const AreaRec& area) { return forwarding->IfOn(area.forwardRow, column); },
                 .setSelected = [&](const AreaRec& area, bool on) { forwarding->SetOn(area.forwardRow, column, on); }},
                TextId{23115}, TextId{23116});
    return true;
}

bool Search_AreasByDate(UiContext& ui, const AreaSearch& search, Seconds changedAfter, int row) {
    Questions ask(ui, TextId{24921}, row);
    const std::string pattern = ask.Pattern(search.pattern, kTextAskAreas);
    if (pattern.empty() || !search.filter) return false;
    // The date is settled before the key, and Esc at the key still ends the search before a list
    // is shown.
    changedAfter = ask.Date(changedAfter, TextId{23213});
    const auto key = ask.Key(search.key, kAreaKeys);
    if (!key) return false;

    TableRows<AreaRec> rows(*ui.databases.areas, *key, pattern, [&](const AreaRec& area) -> Row {
        // The bound itself is left out: an area changed exactly at that second is not shown.
        if (area.changed <= changedAfter || !IsReadable(ui, area, *search.filter)) return std::nullopt;
        return ChangedAreaRow(area, *key);
    });
    DbList(ui.terminal, rows).Run(TextId{23107}, *key == kFirstKey ? TextId{23105} : TextId{23106});
    return true;
}

bool Search_Users(UiContext& ui, const UserSearch& search, int row) {
    Questions ask(ui, TextId{24922}, row);
    const std::string pattern = ask.Pattern(search.pattern, TextId{23303});
    if (pattern.empty()) return false;
    const Seconds since = ask.Date(search.since, TextId{23302});
    const std::int32_t lowest = ask.Level(search.lowestLevel, 0, TextId{23300});
    // The lowest level just settled is the bound for the highest, so the range cannot be turned
    // round by a given value.
    const std::int32_t highest = ask.Level(search.highestLevel, lowest, TextId{23301});
    const auto key = ask.Key(search.key, kUserKeys);
    if (!key) return false;

    TableRows<UserRec> rows(*ui.databases.users, *key, pattern, [&](const UserRec& user) -> Row {
        // Both level limits belong to the range, so 3 to 5 shows 3, 4 and 5, and a user created
        // exactly at the date is shown. Hidden users are left out even for a sysop.
        if (user.created < since || user.readLevel < lowest || user.readLevel > highest || user.hidden) {
            return std::nullopt;
        }
        // City and last login appear when the user has allowed it or when the caller is a sysop.
        return UserRow(user, *key, user.showDetails || ui.user().sysop);
    });
    DbList(ui.terminal, rows).Run(TextId{23110}, *key == kFirstKey ? TextId{23108} : TextId{23109});
    return true;
}

bool Search_Systems(UiContext& ui, std::string_view pattern, int key, int row) {
    Questions ask(ui, TextId{24923}, row);
    // A given pattern is cut to eight characters too, as the width passed to Pattern applies to a
    // typed one. The same mask serves whichever key is chosen.
    const std::string mask = Str_Left(ask.Pattern(pattern, TextId{23400}, kShortNameWidth), kShortNameWidth);
    const auto chosen = mask.empty() ? std::nullopt : ask.Key(key, kSystemKeys);
    if (!chosen) return false;

    // SystemRow gives a text for each record, so the mask alone decides which systems are listed.
    TableRows<SystemRec> rows(*ui.databases.systems, *chosen, mask,
                              [&](const SystemRec& system) -> Row { return SystemRow(system, *chosen); });
    DbList(ui.terminal, rows).Run(TextId{23113}, *chosen == kFirstKey ? TextId{23111} : TextId{23112});
    return true;
}

}  // namespace vlm
