// Making ascending marks and stepping through them: four times the marks against a quarter of them.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "foundation/records/mark_list.h"
#include "measure.h"

namespace vlm::bench {
namespace {

constexpr int kMarks = 65'000;
constexpr int kRuns = 9;

void MarkAndWalk(int count, AccountKind account) {
    MarkList marks;
    if (!marks.MarkRange(1, 1, count, {.account = account})) std::abort();
    marks.Select({.area = 1, .mode = SelectionMode::AreaMarks});
    for (auto mark = marks.SeekSel(1); mark; mark = marks.StepSel()) --count;
    if (count != 0) std::abort();
}

double Best(int count, AccountKind account) {
    const auto once = [&] { return Seconds([&] { MarkAndWalk(count, account); }); };
    double best = once();
    for (int run = 1; run < kRuns; ++run) best = std::min(best, once());
    return best;
}

void Compare(const std::string& shape, AccountKind account) {
    Report("65,000 marks, " + shape, Best(kMarks, account), "16,250 marks", Best(kMarks / 4, account), 5.0);
}

}  // namespace
}  // namespace vlm::bench

int main() {
    vlm::bench::Compare("one range", vlm::AccountKind::NoAccount);
    vlm::bench::Compare("a range each", vlm::AccountKind::GlobalRatioAccount);
}
