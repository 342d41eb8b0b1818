/*
 * Turns a request into one of two lists, the reader or the rows, in a window fitted to the
 * terminal, and runs it to its end. The list is a temporary that lives just for that call.
 */
#include "boardui/lists/entry_lists.h"

#include "boardui/context.h"
#include "boardui/lists/entry_reader.h"
#include "boardui/lists/entry_row_list.h"

namespace vlm {
namespace {

constexpr auto kTextBrowsing = TextId{24913};
constexpr int kFullScreenTop = 3;

bool RunList(EntryList&& list, const EntryListRequest& request) {
    if (request.markSource != nullptr) {
        list.SetMarkSource(*request.markSource);
    } else if (!list.OpenRange(request.area, request.last, request.first)) {
        return false;
    }
    // Both kinds of Setup return false before they draw anything, so a refused request never
    // reaches Run.
    if (!list.Setup()) return false;
    list.Run();
    return true;
}

}  // namespace

bool EntryList_Run(UiContext& ui, const EntryListRequest& request) {
    const bool fullScreen = request.topRow <= 0;
    const ListWindow window =
        ListWindow::Fit(ui.terminal, fullScreen ? kFullScreenTop : request.topRow, request.bottomRow, fullScreen);
    return request.style == ListStyle::Reader ? RunList(EntryReader(ui, window), request)
                                              : RunList(EntryRowList(ui, window, kTextBrowsing), request);
}

}  // namespace vlm
