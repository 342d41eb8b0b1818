#include "repair/resync.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vlm::repair {
namespace {

using ::testing::ElementsAre;

TEST(Resync, FollowsLengthsThatFitExactly) {
    // 0 leads to the damaged header at 100, whose length leads to the end; the quoted line at 40 leads nowhere, and
    // the whole reading at 105, behind the line that damage hit, would leave that line to the body in front.
    const std::vector<MessageStart> starts{
        {0, 20, 100, true}, {40, 60, -1, false}, {100, 130, 300, false}, {105, 130, 300, true}};
    EXPECT_THAT(Resync_ChooseChain(starts, 300), ElementsAre(0, 2));
}

TEST(Resync, AWholeHeaderCountsAboveADamagedOne) {
    // Both lead to the end; the damaged one begins ten bytes earlier, which does not make up for its fault.
    const std::vector<MessageStart> starts{{0, 20, 50, true}, {60, 80, 400, false}, {70, 80, 400, true}};
    EXPECT_THAT(Resync_ChooseChain(starts, 400), ElementsAre(0, 2));
}

TEST(Resync, ALengthThatLandsOnADamagedHeaderIsTrusted) {
    // 0 leads to 100 exactly, whose header damage hit so that its own length says nothing.
    const std::vector<MessageStart> starts{{0, 20, 100, true}, {100, 130, -1, false}, {250, 270, 400, true}};
    EXPECT_THAT(Resync_ChooseChain(starts, 400), ElementsAre(0, 1, 2));
}

TEST(Resync, AFittedLengthLeadsToAWholeHeaderBeforeADamagedOne) {
    // The first message's length says nothing; both readings behind lead to the end with an empty body, and the
    // damaged one comes first.
    const std::vector<MessageStart> starts{{0, 20, -1, true}, {100, 150, 150, false}, {120, 150, 150, true}};
    EXPECT_THAT(Resync_ChooseChain(starts, 150), ElementsAre(0, 2));
}

TEST(Resync, OfTwoReadingsAtOnePlaceTakesTheOneThatExplainsMore) {
    // 0 leads to 100, whose header ends at 140 or, without its empty line, at 120; its length fits either way.
    const std::vector<MessageStart> starts{{0, 20, 100, true}, {100, 120, 200, false}, {100, 140, 200, false}};
    EXPECT_THAT(Resync_ChooseChain(starts, 200), ElementsAre(0, 2));
}

TEST(Resync, LinesOfAHeaderThatAreNoHeadersExplainNothingAndStayTheBodys) {
    // 0 leads to 100, whose header ends at 130 in front of a binary body's lines, or at 400 with them, at the empty
    // line that the body holds; nothing fits its body either way.
    const std::vector<MessageStart> starts{
        {0, 20, 100, true}, {100, 400, -1, false, false, 270}, {100, 130, -1, false}, {500, 520, 600, true}};
    EXPECT_THAT(Resync_ChooseChain(starts, 600), ElementsAre(0, 2, 3));
}

TEST(Resync, ADamagedLengthThatLeadsAcrossAWholeMessageFitsNothing) {
    // The damaged reading of 100 counts its body to 400 over the whole header at 250, which leads there too: from 130,
    // or from 260, inside that header, as where one that ran on is counted back from where both lengths lead.
    for (const std::int64_t body : {130, 260}) {
        const std::vector<MessageStart> starts{{0, 20, 100, true},
                                               {100, body, 400, false, false, body == 260 ? 50 : 0},
                                               {100, 200, -1, false},
                                               {250, 270, 400, true}};
        EXPECT_THAT(Resync_ChooseChain(starts, 400), ElementsAre(0, 2, 3)) << body;
    }
}

TEST(Resync, ADamagedHeaderThatNoLengthFitsIsNoMessage) {
    const std::vector<MessageStart> starts{{0, 20, 77, true}, {100, 130, 222, false}, {250, 270, 400, true}};
    EXPECT_THAT(Resync_ChooseChain(starts, 400), ElementsAre(0, 2));
}

TEST(Resync, WholeHeadersStandWithoutAFittingLengthAndKeepMessagesApart) {
    // Nothing fits anywhere: the whole headers are messages of their own, as the forward search finds them.
    const std::vector<MessageStart> starts{{0, 20, 33, true}, {300, 320, 333, true}, {100, 120, 133, true}};
    EXPECT_THAT(Resync_ChooseChain(starts, 500), ElementsAre(0, 2, 1));
}

TEST(Resync, PrefersTheEarlierOfTwoEqualReadings) {
    const std::vector<MessageStart> starts{{0, 20, 33, true}, {200, 220, 233, true}, {100, 220, 233, true}};
    // Both are one whole header that ends at 220; the chain takes it from its earlier beginning, and once only.
    EXPECT_THAT(Resync_ChooseChain(starts, 500), ElementsAre(0, 2));
}

TEST(Resync, ALengthThatMissesLeadsNearWhereItPoints) {
    // Three readings of one header that all explain as much: a length a byte off takes the one it nearly hits; one
    // that damage made longer than that takes the first one near where it points; one far off, the first behind.
    // Near in front is 32 bytes, or twice as far as the nearest reading in front: a length that points 20 bytes
    // behind the one at 120 lost that many at least, and may well have lost the 40 back to 100; one that points 15
    // behind the one at 150 not likely the 45 back to 120.
    const auto chosen = [](std::int64_t pointing) {
        const std::vector<MessageStart> starts{
            {0, 20, pointing, true}, {100, 200, 300, true}, {120, 200, 300, true}, {150, 200, 300, true}};
        return Resync_ChooseChain(starts, 300);
    };
    EXPECT_THAT(chosen(151), ElementsAre(0, 3));
    EXPECT_THAT(chosen(125), ElementsAre(0, 1));
    EXPECT_THAT(chosen(-1), ElementsAre(0, 1));
    EXPECT_THAT(chosen(140), ElementsAre(0, 1));
    EXPECT_THAT(chosen(165), ElementsAre(0, 3));
}

TEST(Resync, ALengthThatMissesPassesOverADoubtfulReading) {
    // The same readings, the first one doubtful: near where the length points, even a byte off, the others stand before
    // it, and so they do where the length says nothing and the first one behind is taken; it stands where all of them
    // are doubtful.
    const auto chosen = [](std::int64_t pointing, bool allDoubtful = false) {
        const std::vector<MessageStart> starts{{0, 20, pointing, true},
                                               {100, 200, 300, true, true},
                                               {120, 200, 300, true, allDoubtful},
                                               {150, 200, 300, true, allDoubtful}};
        return Resync_ChooseChain(starts, 300);
    };
    EXPECT_THAT(chosen(125), ElementsAre(0, 2));
    EXPECT_THAT(chosen(101), ElementsAre(0, 2));
    EXPECT_THAT(chosen(151), ElementsAre(0, 3));
    EXPECT_THAT(chosen(125, true), ElementsAre(0, 1));
    EXPECT_THAT(chosen(-1), ElementsAre(0, 2));
    EXPECT_THAT(chosen(-1, true), ElementsAre(0, 1));
}

TEST(Resync, ALengthThatMissesPassesOverPlacesThatExplainLess) {
    // Two readings of one header, and between them places that explain less (damaged ones that no length leads on
    // from): a length that points a byte off one of those, or farther behind the first reading than it may have lost,
    // takes the reading near it that explains as much, as where they are not there.
    const auto chosen = [](std::int64_t pointing) {
        std::vector<MessageStart> starts{{0, 20, pointing, true}, {100, 200, 300, true}};
        for (std::int64_t at = 101; at < 150; at += 3) starts.push_back({at, at + 2, -1, false});
        starts.push_back({150, 200, 300, true});
        return Resync_ChooseChain(starts, 300);
    };
    const std::size_t second = 2 + (150 - 101 + 2) / 3;
    EXPECT_THAT(chosen(111), ElementsAre(0, 1));
    EXPECT_THAT(chosen(141), ElementsAre(0, second));
    EXPECT_THAT(chosen(151), ElementsAre(0, second));
    EXPECT_THAT(chosen(-1), ElementsAre(0, 1));
}

TEST(Resync, ALengthThatMissesTakesAHeaderReadLateWhereItsOwnLinesBegin) {
    // The same readings of one header, the later two read late: the lines in front of each are its own. A length that
    // points 10 bytes behind the one at 150 takes the header from 100, and from 120 where the one at 100 is doubtful or
    // explains less; one within a byte or two of a reading takes that one.
    const auto chosen = [](std::int64_t pointing, bool doubtful = false, std::int64_t firstNext = 300) {
        std::vector<MessageStart> starts{{0, 20, pointing, true},
                                         {100, 200, firstNext, true, doubtful},
                                         {120, 200, 300, true},
                                         {150, 200, 300, true}};
        starts[2].late = starts[3].late = true;
        return Resync_ChooseChain(starts, 300);
    };
    EXPECT_THAT(chosen(160), ElementsAre(0, 1));
    EXPECT_THAT(chosen(160, true), ElementsAre(0, 2));
    EXPECT_THAT(chosen(160, false, 250), ElementsAre(0, 2));
    EXPECT_THAT(chosen(151), ElementsAre(0, 3));
}

TEST(Resync, AHeaderReadLateIsNotTakenBackIntoTheHeaderWhoseLengthLeadsToIt) {
    // The length of the place at 26 misses, and leads by nearness to the one at 46, read late; the reading in front of
    // that one begins at 32, inside the header at 26, and would make the two overlap.
    std::vector<MessageStart> starts{{0, 20, 26, true}, {26, 36, 28, true}, {32, 51, 220, true}, {46, 51, 220, true}};
    starts[3].late = true;
    EXPECT_THAT(Resync_ChooseChain(starts, 220), ElementsAre(0, 1, 3));
}

TEST(Resync, IgnoresPlacesOutsideTheStretch) {
    const std::vector<MessageStart> starts{
        {50, 80, 90, true}, {60, 70, 500, true}, {500, 520, 600, true}, {600, 620, 700, true}};
    EXPECT_THAT(Resync_ChooseChain(starts, 500), ElementsAre(0));
}

TEST(Resync, IsFastOnAStretchFullOfPlaces) {
    // A long list of header-like lines: every line a place, none of them leading anywhere.
    std::vector<MessageStart> starts{{0, 10, 5, true}};
    constexpr std::int64_t kLines = 400000;
    for (std::int64_t line = 1; line <= kLines; ++line) starts.push_back({line * 10, line * 10 + 10, -1, false});
    starts.push_back({kLines * 10 + 10, kLines * 10 + 20, kLines * 10 + 30, true});
    EXPECT_THAT(Resync_ChooseChain(starts, kLines * 10 + 30), ElementsAre(0, kLines + 1));
}

}  // namespace
}  // namespace vlm::repair
