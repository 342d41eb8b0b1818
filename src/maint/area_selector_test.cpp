/*
 * Walks a small set of areas by name and by number and compares the areas found, in order, with
 * the expected ones. The cases cover single names, masks, ranges and list files, and which of them
 * counts when several are given.
 */
#include "maint/area_selector.h"

#include "maint/maint_fixture.h"

namespace vlm {
namespace {

class AreaSelectorTest : public MaintTest {
protected:
    // The last levels of the names. Other look-ups come between the steps.
    std::string Walk(const AreaChoice& choice, int key = AreaDb::kByName) {
        Texts names;
        AreaSelector selector(*databases.areas, choice);
        for (auto area = selector.First(key); area; area = selector.Next()) {
            names.push_back(Str_Words(area->name, "/").back());
            // Looks up an area by the other key, which moves the database's key and position; the
            // walk must not notice.
            Area(key == AreaDb::kByName ? "01010000" : "/NET");
        }
        return Str_Join(names, " ");
    }
};

TEST_F(AreaSelectorTest, SelectsByName) {
    // Holds comments, a blank line, an unknown area and lower case. The last line names an area
    // that the mask before it also covers, so RA comes twice.
    PutFile("C:\\AREAS.LST", "/net\r\n; /LOCAL\r\n\r\n/GONE\r\n#/FIDO\r\n/FILES/*\r\n/FILES/RA");
    StrColl names;
    names.Put("/NET*");
    names.Put("/LOCAL");
    // "/FILE" without a star doesn't find "/FILES", and a range that starts behind its end is
    // empty. A missing list file selects nothing.
    const std::pair<AreaChoice, std::string> cases[] = {
        {{.first = "/files"}, "FILES"},
        {{.first = "/FILE"}, ""},
        {{.first = "/FILES*"}, "FILES LIST RA UPLOAD"},
        {{.first = "*NET*"}, "NETMAIL NET ZCONNECT"},
        {{.first = "/FILES/M", .last = "/LOCAL"}, "RA UPLOAD LOCAL"},
        {{.first = "/FILES/RA", .last = "/FIL*"}, "RA UPLOAD"},
        {{.first = "/NET*", .last = "/LOCAL"}, ""},
        {{.first = "/LOCAL", .listFile = "C:\\AREAS.LST"}, "NET LIST RA UPLOAD RA"},
        {{.listFile = "C:\\NONE.LST"}, ""},
        {{.listFile = "C:\\AREAS.LST", .names = &names}, "LOCAL NET ZCONNECT"},
    };
    for (const auto& [choice, expected] : cases) EXPECT_EQ(Walk(choice), expected) << choice.first << choice.listFile;
}

TEST_F(AreaSelectorTest, SelectsByNumber) {
    EXPECT_THAT(Walk({}, AreaDb::kByNumber), testing::StartsWith("LOCAL TALK NET ZCONNECT FILES UPLOAD LIST RA FIDO"));
    // Both ends of the range are included.
    EXPECT_EQ(Walk({.first = "02010000", .last = "03010000"}, AreaDb::kByNumber), "ZCONNECT FILES UPLOAD");
}

}  // namespace
}  // namespace vlm
