#pragma once

#include <memory>
#include <optional>

#include "foundation/isam/matrices.h"
#include "foundation/records/access.h"

namespace vlm {

struct UiContext;

// The caller's subscribed areas that hold new entries, in the order of their names.
class NewsAreas {
public:
    NewsAreas(UiContext& ui, AreaFilter filter);

    // Says on a row above 0 that the search is on. When nothing is new, that becomes the pending error.
    [[nodiscard]] std::optional<NewsArea> First(int row) const;
    [[nodiscard]] std::optional<NewsArea> Neighbour(const AreaRec& from, bool forward) const;

    static void ReportNothingNew();

private:
    UiContext& ui_;
    AreaFilter filter_;
    std::unique_ptr<UserNewsDb> subscriptions_;
};

}  // namespace vlm
