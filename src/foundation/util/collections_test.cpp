/*
 * Checks that the sorted collections keep byte order, hold a key once and ignore positions outside
 * their range.
 */
#include "foundation/util/collections.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vlm {
namespace {

TEST(StrColl, IsASetInByteOrder) {
    StrColl set;
    for (const auto* text : {"abc", "\x84", "ABC", "ab", "abc", "gone"}) set.Put(text);
    set.Del("gone");
    set.Del("absent");
    // Four texts remain, so 5 is the first position past the end.
    for (const int outside : {-1, 0, 5}) {
        set.DelAt(outside);
        set.PutAt("x", outside);
        EXPECT_EQ(set.GetAt(outside), "");
    }
    EXPECT_THAT(std::vector(set.begin(), set.end()), testing::ElementsAre("ABC", "ab", "abc", "\x84"));
}

TEST(KeyRecColl, AKeyKeepsItsLastValue) {
    KeyRecColl<int> map;
    map.Put("b", 1);
    map.Put("a", 2);
    map.Put("b", 3);
    EXPECT_THAT(map.Get("b"), testing::Pointee(3));
    EXPECT_EQ(map.Get("B"), nullptr);
    // "b" was put first but sorts second; deleting "a" moves it to position 1.
    EXPECT_EQ(map.GetAt(2)->key, "b");
    map.DelKey("a");
    EXPECT_EQ(map.GetAt(2), nullptr);
}

}  // namespace
}  // namespace vlm
