// Making ascending marks and stepping through them: four times the marks against a quarter of them.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/records/mark_list.h"
#include "measure.h"

namespace vlm::bench {
namespace {

constexpr int kMarks = 65'000;
constexpr int kRuns = 9;

void MarkAndWalk(MarkList& marks, int count, AccountKind account) {
    if (!marks.MarkRange(1, 1, count, {.account = account})) std::abort();
    marks.Select({.area = 1, .mode = SelectionMode::AreaMarks});
    for (auto mark = marks.SeekSel(1); mark; mark = marks.StepSel()) --count;
    if (count != 0) std::abort();
}

// For one of `lists` lists that share all the marks, so that every figure takes the same memory.
double Best(int lists, AccountKind account) {
    const auto once = [&] {
        std::vector<MarkList> all(static_cast<std::size_t>(lists));
        return Seconds([&] {
                   for (MarkList& marks : all) MarkAndWalk(marks, kMarks / lists, account);
               }) /
               lists;
    };
    double best = once();
    for (int run = 1; run < kRuns; ++run) best = std::min(best, once());
    return best;
}

void Compare(const std::string& shape, AccountKind account) {
    Report("65,000 marks, " + shape, Best(1, account), "16,250 marks", Best(4, account), 5.0);
}

}  // namespace
}  // namespace vlm::bench

int main() {
    vlm::bench::Compare("one range", vlm::AccountKind::NoAccount);
    vlm::bench::Compare("a range each", vlm::AccountKind::GlobalRatioAccount);
}
