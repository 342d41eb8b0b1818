#include "session/file_search.h"

#include <string>

#include "foundation/records/area_db.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "session/session_fixture.h"

namespace vlm {
namespace {

std::string Listed(int number, const char* date, const char* name, const char* description) {
    return Str_LongToWidth(number, 9) + " " + date + " " + Str_PadRight(name, 12) + " " + description + "\r\n";
}

TEST_F(SessionTest, FindsFilesByNameDescriptionAndDateInReadableAreas) {
    for (const auto& [name, number, level] : {std::tuple{"/OPEN", "01000000", 99}, {"/SHUT", "02000000", 0}}) {
        AreaRec area = InitAreaRec(board);
        area.name = name;
        area.number = number;
        area.readLevel = level;
        ASSERT_TRUE(Area_Add(*databases->areas, area));
    }
    const auto found = [this](const FileSearchTerms& terms) {
        MarkList hits;
        const bool any = FileSearch_Scan(*session, hits, terms, 24);
        EXPECT_EQ(any, !hits.empty());
        std::string numbers;
        hits.Select({.mode = SelectionMode::AllMarks});
        for (auto hit = hits.SeekSel(1); hit; hit = hits.StepSel()) numbers += std::to_string(hit->first);
        return numbers;
    };
    EXPECT_EQ(found({"*"}), "") << "without a list";

    PutFile(board.dataDir + "SEARCH.LST",
            "@NextSearchArea\r\n/SHUT\r\n" + Listed(9, "01.01.1994", "EDIT.ZIP", "Secret") +
                "\r\n@NextSearchArea\r\n01000000\r\n" + Listed(1, "01.01.1994", "EDIT.ZIP", "A tool") +
                Listed(2, "02.01.1994", "GAME.ARJ", "With a level editor") + Listed(3, "03.01.1994", "PLAIN.TXT", "") +
                "\r\n" + Listed(8, "01.01.1994", "OUTSIDE", "of any block"));
    EXPECT_EQ(found({"*"}), "123");
    EXPECT_EQ(found({"*edit*", "*edit*"}), "12");
    EXPECT_EQ(found({"game.arj", ""}), "23");
    EXPECT_EQ(found({"*", "", Date_TextToSecs("01.01.1994"), Date_TextToSecs("03.01.1994")}), "2");
}

}  // namespace
}  // namespace vlm
