// An echo and the net-mail area in the format of the test's parameter, in the year 2026.
#pragma once

#include "areas/areas_fixture.h"
#include "areas/posting.h"

namespace vlm {

// Fixes the board's clock and origin text, then gives a test a way to post a message and read it
// back through the area's own base. Post sends the text by way of a file and Post_WriteMessage;
// LastOf and LinesOf open the result again, so a check sees what was stored.
class FidoAreasTest : public AreasTest, public testing::WithParamInterface<AreaType> {
protected:
    static constexpr Seconds kNow = 1798308000;  // 26.12.2026 18:00

    FidoAreasTest() {
        clock.SetLocalSeconds(kNow);
        board.globData.fidoOrigin = "Our box";
    }

    [[nodiscard]] bool Post(const std::string& target, const std::string& text,
                            const std::optional<EntryRef>& replyTo = std::nullopt) {
        PutFile("C:\\TEXT.TXT", text);
        Posting posting{.sender = alice, .replyTo = replyTo, .subject = "Our subject", .dataFile = "C:\\TEXT.TXT"};
        posting.targets.Put(target);
        return static_cast<bool>(Post_WriteMessage(databases, posting));
    }

    // With its text open.
    AreaBasePtr LastOf(const AreaRec& area) {
        AreaBasePtr base = Open(area);
        // A failed seek marks the test as failed but does not stop it.
        EXPECT_TRUE(base->Seek(base->Count()));
        base->OpenText();
        return base;
    }

    static Texts LinesOf(AreaBase& base, TextPart part = TextPart::Body) {
        Texts lines;
        for (base.OpenText(); !base.EndOfPart(part);) lines.push_back(base.ReadLine(part));
        return lines;
    }

    // Both areas are added before the constructor's body sets the clock and the origin.
    AreaRec echo = AddArea("/ECHO", GetParam());
    AreaRec netmail = AddArea("/NETMAIL", GetParam());
};

inline std::string FormatName(const testing::TestParamInfo<AreaType>& info) {
    return info.param == AreaType::Hudson   ? "Hudson"
           : info.param == AreaType::Squish ? "Squish"
           : info.param == AreaType::Jam    ? "Jam"
                                            : "FidoMsg";
}

}  // namespace vlm
