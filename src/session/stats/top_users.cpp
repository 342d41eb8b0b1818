#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "comm/terminal/choice_menu.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/cached_file.h"
#include "foundation/io/port_status.h"
#include "foundation/isam/isam_db.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/records/user_rec.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "session/stats/stats_screens.h"

namespace vlm {
namespace {

constexpr auto kFirstTitle = TextId{23000};
constexpr auto kFirstLegend = TextId{23020};
constexpr auto kMenuTitle = TextId{23700};
constexpr auto kMore = TextId{23711};
constexpr auto kViewingTopUsers = TextId{24918};

constexpr int kPlaces = 10;
constexpr int kCriteriaPerMenu = 5;
constexpr int kProgressDots = 60;
constexpr int kLongestBar = 50;

std::int32_t CallsPerYear(const UserRec& user) {
    const std::int32_t days = Date_DaysBetween(user.created, Date_Now());
    return days > 0 ? Saturate32(std::int64_t{user.calls} * 365 / days) : 0;
}

template <Le32 UserRec::*Field>
std::int32_t Counter(const UserRec& user) {
    return user.*Field;
}

using Criterion = std::int32_t (*)(const UserRec&);
constexpr std::array<Criterion, 10> kCriteria{Counter<&UserRec::calls>,           Counter<&UserRec::bytesUploaded>,
                                              Counter<&UserRec::bytesDownloaded>, Counter<&UserRec::messagesWritten>,
                                              Counter<&UserRec::totalMinutes>,    CallsPerYear,
                                              Counter<&UserRec::uploads>,         Counter<&UserRec::downloads>,
                                              Counter<&UserRec::bestUploadRate>,  Counter<&UserRec::bestDownloadRate>};

struct Place {
    std::string name;
    std::int32_t value;
};

// An index of kCriteria.
std::optional<int> AskCriterion(Terminal& terminal, int row) {
    const auto ask = [&](std::array<TextId, 8> items) {
        return Choice_Ask(terminal, {.title = kMenuTitle, .items = items, .row = row}) - kKeyFirstChoice;
    };
    const int first = ask({TextId{23701}, TextId{23702}, TextId{23703}, TextId{23704}, TextId{23705}, kMore});
    if (first != kCriteriaPerMenu) return first >= 0 ? std::optional(first) : std::nullopt;
    const int second = ask({TextId{23706}, TextId{23707}, TextId{23708}, TextId{23709}, TextId{23710}});
    return second >= 0 ? std::optional(kCriteriaPerMenu + second) : std::nullopt;
}

bool Competes(const Board& board, const UserRec& user) {
    return !IsamDb::IsDeleted(BytesOf(user)) && user.showDetails && !user.hidden &&
           !(user.sysop && board.globData.hideSysopsInStats);
}

std::vector<Place> Rank(Terminal& terminal, Criterion criterion) {
    const Board& board = terminal.board();
    std::vector<Place> places;
    CachedRecFile file;
    if (!file.Open(board.portData.userDbDir.str() + "USER.DAT", sizeof(UserRec),
                   {.cacheSize = 8192, .readOnly = true})) {
        return places;
    }
    // Record 0 is the database's own.
    const std::int64_t count = file.RecCount() - 1;
    for (std::int64_t number = 1; number <= count; ++number) {
        terminal.Write(std::string(number * kProgressDots / count - (number - 1) * kProgressDots / count, '.'));
        UserRec user;
        if (!file.ReadRec(BytesOf(user), number) || !Competes(board, user)) continue;
        const std::int32_t value = criterion(user);
        if (value <= 0) continue;
        places.insert(std::ranges::upper_bound(places, value, std::greater(), &Place::value), {user.name.str(), value});
        if (places.size() > kPlaces) places.pop_back();
    }
    return places;
}

}  // namespace

void Stats_ShowTopUsers(Terminal& terminal, std::int32_t criterion, int row) {
    PortStat_SetActivityMsg(terminal.board(), kViewingTopUsers);
    const bool given = criterion >= 1 && criterion <= std::ssize(kCriteria);
    const std::optional<int> index = given ? criterion - 1 : AskCriterion(terminal, row);
    if (!index) return;

    constexpr int kFirstRow = 3;
    terminal.ClearScreen();
    terminal.ShowTimeLine(Lang_Text(kFirstTitle + *index));
    terminal.UseColors(ColorRole::Normal);
    terminal.GotoXY(1, kFirstRow);
    const std::vector<Place> places = Rank(terminal, kCriteria.at(*index));
    terminal.ClearLines(kFirstRow, kFirstRow);
    for (int line = kFirstRow; const Place& place : places) {
        const std::string value = " " + Str_LongToText(place.value);
        const std::string bar(std::int64_t{place.value} * kLongestBar / places.front().value, '\xB1');
        terminal.WriteAt(1, line, terminal.Harmless(Str_FixWidth(place.name, 19)) + bar + value);
        line += 2;
    }
    terminal.ShowMsgNum(MessageKind::Info, kFirstLegend + *index, {}, terminal.callerRows());
    terminal.WaitKeyPrompt(65, terminal.callerRows());
}

}  // namespace vlm
