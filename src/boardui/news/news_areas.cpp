/*
 * Steps through the caller's subscribed areas that hold new entries with one search per step, so
 * no list of them is built. The search gets the number of old entries in an area from a callback.
 */
#include "boardui/news/news_areas.h"

#include "areas/factory.h"
#include "boardui/context.h"
#include "comm/terminal/input_error.h"
#include "comm/terminal/terminal.h"

namespace vlm {
namespace {

constexpr auto kTextSearching = TextId{25056};
constexpr auto kTextNothingNew = TextId{25057};

}  // namespace

NewsAreas::NewsAreas(UiContext& ui, AreaFilter filter)
    : ui_(ui), filter_(filter), subscriptions_(UserNews_Open(ui.board)) {}

std::optional<NewsArea> NewsAreas::First(int row) const {
    if (row > 0) ui_.terminal.ShowMsgNum(MessageKind::Info, kTextSearching, "", row);
    // With a blank record as its start, the forward search gives the first area.
    auto first = Neighbour(AreaRec{}, true);
    if (!first) ReportNothingNew();
    return first;
}

std::optional<NewsArea> NewsAreas::Neighbour(const AreaRec& from, bool forward) const {
    // Without subscriptions nothing is found, which First reports as nothing new.
    if (!subscriptions_) return std::nullopt;
    return Access_NextNewsArea(
        ui_.databases, *subscriptions_, ui_.user(), from, {.forward = forward}, filter_,
        [this](const AreaRec& area, const UserRec& user) { return Base_OldEntryCount(ui_.databases, area, user); });
}

void NewsAreas::ReportNothingNew() { Inp_SetErrorMsg(kTextNothingNew); }

}  // namespace vlm
