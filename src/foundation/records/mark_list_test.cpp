#include "foundation/records/mark_list.h"

#include "platform/machine_fixture.h"

namespace vlm {
namespace {

using enum MarkKind;
using enum MarkMeasure;
using MarkListTest = platform::MachineTest;

const MarkValues kFile{.kind = File, .ratioCost = 2, .size = 100, .cashCost = 7};

std::string Walk(MarkList& marks, const MarkSelection& selection, std::int32_t start = 1, bool forward = true) {
    std::string text;
    marks.Select(selection);
    for (auto mark = marks.SeekSel(start); mark; mark = marks.StepSel(forward)) {
        text += std::to_string(mark->area) + ":" + std::to_string(mark->first) + " ";
    }
    return text;
}

TEST_F(MarkListTest, RangesMergeAndSplitAndTheTotalsCountEachNumberOnce) {
    MarkList marks;
    for (const int number : {5, 7, 6}) ASSERT_TRUE(marks.MarkRange(1, number, 0, kFile));
    EXPECT_EQ(marks.rangeCount(), 1U);
    EXPECT_FALSE(marks.MarkRange(1, 6, 6, kFile));
    EXPECT_FALSE(marks.Insert({1, 3, 5, kFile}));
    EXPECT_FALSE(marks.MarkNumber(1, 0, File));

    marks.UnmarkNumber(1, 6);
    EXPECT_EQ(marks.rangeCount(), 2U);
    EXPECT_EQ(marks.Total(File, Count), 2);
    EXPECT_EQ(marks.Total(Any, Size), 200);

    MarkValues bySize = kFile;
    bySize.account = AccountKind::GlobalRatioAccount;
    bySize.free = bySize.noTime = true;
    ASSERT_TRUE(marks.MarkRange(2, 1, 3, bySize));
    EXPECT_EQ(marks.rangeCount(), 5U);
    EXPECT_EQ(marks.Total(AnyFile, RatioCost), 4);
    EXPECT_EQ(marks.Total(AnyFile, Size), 200);
    EXPECT_EQ(marks.SumKind(2, AnyFile, Size), 300);

    marks.UnmarkAreaKind(1, AnyMessage);
    marks.UnmarkAreaKind(2, AnyFile);
    EXPECT_EQ(marks.Total(Any, CashCost), 14);
}

TEST_F(MarkListTest, LimitsBindMessagesAndFilesOnly) {
    MarkList marks("", {.volume = 5, .count = 3});
    EXPECT_FALSE(marks.MarkRange(1, 1, 3, kFile));
    EXPECT_TRUE(marks.MarkNumber(1, 3, Message));
    EXPECT_FALSE(marks.MarkNumber(1, 4, Message));
    EXPECT_TRUE(marks.MarkNumber(1, 4, AnyMessage));
    EXPECT_EQ(marks.Total(Any, Count), 4);
}

TEST_F(MarkListTest, SelectionsAreWalkedInBothDirections) {
    using enum SelectionMode;
    MarkList marks;
    ASSERT_TRUE(marks.MarkRange(1, 3, 5, kFile) && marks.MarkNumber(1, 6, Message) && marks.MarkNumber(1, 9, File) &&
                marks.MarkNumber(-1, 2, BinaryMessage));

    EXPECT_EQ(Walk(marks, {1, 4, 0, One}), "1:4 ");
    EXPECT_EQ(Walk(marks, {1, 4, 5, Range}), "1:4 1:5 ");
    EXPECT_EQ(Walk(marks, {1, 5, 9, Range}), "1:5 1:6 ");
    EXPECT_EQ(marks.SelCount(), 5);
    EXPECT_EQ(Walk(marks, {1, 0, 0, AreaMarks, File}), "1:3 1:4 1:5 1:9 ");
    EXPECT_EQ(Walk(marks, {1, 2, 3, AreaMarks, File}), "1:4 1:5 ");
    EXPECT_EQ(Walk(marks, {0, 0, 0, AllMarks, AnyFile}, 5, false), "1:9 1:5 1:4 1:3 -1:2 ");
    EXPECT_EQ(Walk(marks, {0, 2, 4, AllMarks, Any}, 3, false), "1:5 1:4 1:3 ");

    marks.Select({1, 4, 6, Range});
    marks.UnmarkSel();
    EXPECT_EQ(Walk(marks, {0, 0, 0, AllMarks, Any}), "-1:2 1:3 1:9 ");
    EXPECT_EQ(marks.SelCount(), 3);
}

TEST_F(MarkListTest, ALongWalkMissesNothingWhileItsMarksChange) {
    constexpr int kMarks = 65000;
    MarkList marks("C:\\MARK.DAT");
    ASSERT_TRUE(marks.MarkRange(1, 1, kMarks, kFile));
    marks.Select({1, 0, 0, SelectionMode::AreaMarks, Any});
    int seen = 0;
    for (auto mark = marks.SeekSel(1); mark; mark = marks.StepSel()) {
        ASSERT_EQ(mark->first, ++seen);
        marks.UnmarkNumber(1, seen);
        ASSERT_TRUE(seen % 2 == 0 || marks.MarkNumber(1, seen, Message));
    }
    EXPECT_EQ(seen, kMarks);

    ASSERT_TRUE(marks.Save());
    MarkList loaded("C:\\MARK.DAT");
    ASSERT_TRUE(loaded.Load());
    EXPECT_EQ(loaded.Total(Message, Count), kMarks / 2);
}

TEST_F(MarkListTest, AnEmptyListHasNoFileAndATornFileIsRefused) {
    MarkList marks("C:\\MARK.DAT");
    PutFile("C:\\MARK.DAT", std::string(30, '\1'));
    EXPECT_FALSE(marks.Load());
    EXPECT_TRUE(marks.Save());
    EXPECT_FALSE(Exists("C:\\MARK.DAT"));
    EXPECT_TRUE(marks.Load() && marks.empty());
}

TEST_F(MarkListTest, ACopyIsAListOfItsOwn) {
    MarkList marks;
    ASSERT_TRUE(marks.MarkNumber(1, 3, File) && marks.MarkNumber(1, 9, File) && marks.IsMarked(1, 3));
    MarkList copy = marks;
    MarkList filled;
    ASSERT_TRUE(filled.MarkNumber(1, 5, File) && !filled.IsMarked(1, 4));
    filled.CopyFrom(marks);
    marks.Clear();
    for (MarkList* list : {&copy, &filled}) {
        ASSERT_TRUE(list->MarkNumber(1, 4, File));
        EXPECT_EQ(Walk(*list, {0, 0, 0, SelectionMode::AllMarks}), "1:3 1:4 1:9 ");
    }
    EXPECT_FALSE(marks.IsMarked(1, 3));
}

}  // namespace
}  // namespace vlm
