#include "mailer/requests.h"

#include <set>

#include "foundation/io/dos_files.h"
#include "foundation/io/file_copy.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "mailer/mailer_fixture.h"
#include "mailer/packet.h"
#include "mailer/request_search.h"

namespace vlm {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;

// The first is expected to take a batch list, the second to have the files copied to the send
// directory.
constexpr std::int32_t kWithList = 1;
constexpr std::int32_t kWithoutList = 2;

class RequestsTest : public MailerTest {
protected:
    RequestsTest()
        : MailerTest(R"(
            [area /FILES/UPLOAD]
            requestsAllowed = no
            [area /FILES/LIST]
            dir = C:\ONE\
            [area /FILES/RA]
            dir = C:\TWO\
            [area /FILES/HIGH]
            number = 03040000
            type = Bin-FILES.BBS
            readLevel = 10
            [mailer]
            requestNamesFile = C:\NAMES.LST
            [netsort]
            requestDirsFile = C:\DIRS.LST
            [system BOX]
            packer = 2
        )") {
        std::string list;
        // The two areas whose files must not be found come first, so a directory index that
        // counted skipped areas would send the later names to the wrong place. GONE.ZIP is listed
        // but never created.
        for (const auto& [area, names] : {std::pair{"03010000", "NEW.ZIP"},
                                          {"03040000", "SECRET.ZIP"},
                                          {"03020000", "GAME2.ZIP GAME1.ARJ GONE.ZIP"},
                                          {"03030000", "GAME2.ZIP"}}) {
            // The leading line break makes the empty line that ends the names of the area before.
            list += "\r\n@NextSearchArea\r\n"s + area + "\r\n";
            for (const std::string& name : Str_Words(names))
                list += "000000001 24.12.1994 " + Str_PadRight(name, 13) + "x\r\n";
        }
        PutFile("C:\\BOX\\LISTS\\SEARCH.LST", list);
        // The first line is a comment, so "FILES" must lead to C:\ALL.LST alone.
        PutFile("C:\\NAMES.LST", "; C:\\NO.LST files\r\nC:\\ALL.LST files\r\n");
        PutFile("C:\\DIRS.LST", "C:\\PUB\\\r\n");
        PutFile("C:\\PUB\\EVIL.TRA", "C:\\NAMES.LST\r\n");
        PutFile("C:\\ONE\\GAME2.ZIP", std::string(3000, 'x'));
        PutFile("C:\\ONE\\GAME1.ARJ", std::string(3000, 'x'));
        // Copies the message into the packet unpacked, so that the report can be read back as
        // plain text.
        PutScript("C:\\BIN\\TESSARC", "cat \"$3\" > \"$2\"");
    }

    // Gives the report.
    std::string Serve(std::string_view requests, std::int32_t protocol = kWithList) {
        // Clears what an earlier call left: a GAME2.ZIP still lying there would make Add refuse
        // the new one.
        Dos_ClearDir(sendDir, false);
        PutFile(receiveDir + "A.REQ", requests);
        // If no list is given, the name NONE is read instead, which the cases below expect to
        // yield an empty string.
        batchList = GetFile(Freq_Serve(mailer, system, protocol, Side::Answering).value_or("NONE"));
        return GetFile(sendDir + "PP999999.TSA");
    }

    SystemRec system = System("BOX");
    std::string batchList;
};

TEST_F(RequestsTest, FindsWhatTheSystemMayHave) {
    const RequestSearch search(mailer, system);
    const std::pair<const char*, const char*> cases[] = {
        {"game2.zip", R"(C:\ONE\GAME2.ZIP)"},
        {"GAM*.*", R"(C:\ONE\GAME1.ARJ C:\ONE\GAME2.ZIP C:\TWO\GAME2.ZIP)"},
        {"GAME*.A*", R"(C:\ONE\GAME1.ARJ)"},
        {"FILES", R"(C:\ALL.LST)"},
        {"EVI*.*", R"(C:\PUB\EVIL.TRA)"},
        {"GA*.ZIP", ""},
        {"*.*", ""},
        {"NEW.ZIP", ""},
        {"SECRET.ZIP", ""},
        {"..\\NAMES.LST", ""},
        {"../NAMES.LST", ""},
        {"C:NAMES.LST", ""},
    };
    for (const auto& [request, hits] : cases) EXPECT_EQ(Str_Join(search.Find(request, 9), " "), hits) << request;
    // Three files fit this mask, so the limit of 2 has to cut one off.
    EXPECT_EQ(search.Find("GAM*.*", 2).size(), 2U);
}

TEST_F(RequestsTest, ReportsOnEveryRequestWithinTheLimits) {
    settings.requestMaxKb = 4;
    // Covers a word after the name, an empty line, a repeated request, a file over the size limit,
    // a listed file that does not exist, and an unknown name.
    const std::string report = Serve("game2.zip !password\r\n\r\nGAME2.ZIP\r\nGAME1.ARJ\r\nGONE.ZIP\r\nWHAT\r\n");
    EXPECT_THAT(report, testing::StartsWith("ABS: Velmora@velmora.example.org\r\nEMP: Sysop@BOX.other.org\r\n"));
    // The header ends at the first empty line; LEN must equal the size of the text after it.
    const std::string text = report.substr(report.find("\r\n\r\n") + 4);
    EXPECT_THAT(report, HasSubstr("\r\nLEN: " + std::to_string(text.size()) + "\r\n"));
    EXPECT_EQ(text, GetFile("C:\\BOX\\TEXT\\FILEREQ.TXT") +
                        "GAME2.ZIP      3000 Bytes\r\nGAME1.ARJ not sent: the size limit is reached\r\n"
                        "GONE.ZIP is not available at the moment\r\nWHAT no file found / kein file gefunden\r\n");
    // The attachment stands before the contents of the send directory, where the report's packet
    // lies. The refused GAME1.ARJ is in neither.
    EXPECT_EQ(batchList, "C:\\ONE\\GAME2.ZIP\r\n" + sendDir + "PP999999.TSA\r\n");
    EXPECT_FALSE(Exists(receiveDir + "A.REQ"));

    // At this speed the estimate for 3000 bytes has to exceed the 60 seconds allowed.
    line.SetConnectSpeed(300);
    settings.requestMaxMinutes = 1;
    EXPECT_THAT(Serve("GAME2.ZIP"), HasSubstr("the time limit"));
}

TEST_F(RequestsTest, TellsWhyRequestsAreRefused) {
    const auto refusal = [&](const std::string& file) {
        return Serve("GAME2.ZIP").ends_with(GetFile("C:\\BOX\\TEXT\\" + file)) && batchList.empty();
    };
    // The speed equals the minimum and so passes, leaving the system's missing right as the
    // reason. The later steps keep the earlier obstacles in place, which also tests their order of
    // precedence.
    line.SetConnectSpeed(9600);
    settings.requestMinSpeed = 9600;
    system.mayRequestFiles = false;
    EXPECT_TRUE(refusal("LISTREQ.TXT"));
    line.SetConnectSpeed(2400);
    EXPECT_TRUE(refusal("SLOWREQ.TXT"));
    settings.requestsOn = false;
    EXPECT_TRUE(refusal("NOREQ.TXT"));
}

TEST_F(RequestsTest, ARequestedSendListIsSentAndNotObeyed) {
    // Had the copied EVIL.TRA been taken for a send list, it would be gone and NAMES.LST would lie
    // in its place.
    Serve("EVIL.TRA", kWithoutList);
    EXPECT_THAT(platform::FindNames(sendDir + "*.*"), testing::ElementsAre("EVIL.TRA", "PP999999.TSA"));
}

TEST_F(RequestsTest, MessagesGoIntoTheEmptyPacketAndBehindEachOther) {
    // Without a text the first call is expected to make a packet with no message in it.
    OwnMessage message{"Velmora@2:240/5", "Sysop@1:240/7.1", "Hi", std::nullopt};
    const std::string name = Pkt_NewName(sendDir, message.sender);
    const auto appended = [&] {
        EXPECT_TRUE(Pkt_AppendMessage(message, "LONGPASSWORD", name));
        return GetFile(name);
    };
    // The s suffix keeps the zero bytes in the string. Of the password, the header holds the first
    // eight characters.
    const std::string header =
        "\x05\0\x07\0\xCA\x07\x0B\0\x18\0\x12\0\x05\0\0\0\0\0\x02\0\xF0\0\xF0\0\0\0LONGPASS"
        "\x02\0\x01\0\0\0\0\x01\0\x01\x01\0\x02\0\x01\0\0\0\x01\0\0\0\0\0"s;
    EXPECT_EQ(appended(), header + "\0\0\0"s);

    // The closing Ctrl-Z must not reach the packet.
    message.text = "Text\x1A";
    const std::string packed =
        "\x02\0\x05\0\x07\0\xF0\0\xF0\0\x01\0\0\0"
        "24 Dec 94  18:05:00\0Sysop\0Velmora\0Hi\0\x01INTL 1:240/7.1 2:240/5\r\x01TOPT 1\r"
        "\x01MSGID: 2:240/5 2EFC62CC\r\x01PID: DOS/Velmora BBS V2.0\rText\0"s;
    EXPECT_EQ(appended(), header + packed + "\0\0"s);
    // A further message overwrites the two zero bytes that end the packet, and they follow again
    // behind it.
    EXPECT_EQ(appended(), header + packed + packed + "\0\0"s);
}

TEST_F(RequestsTest, ANewPacketIsNamedByTheTimeAndItsMakerAndNeverOverAnother) {
    const std::string first = Pkt_NewName(sendDir, "Velmora@2:240/5 1");
    // Eight characters for the name and four for ".PKT".
    ASSERT_EQ(first.size(), sendDir.size() + 12);
    EXPECT_TRUE(first.ends_with(".PKT"));
    EXPECT_NE(Pkt_NewName(sendDir, "Velmora@2:240/6 1"), first);
    EXPECT_NE(Pkt_NewName(sendDir, "Velmora@2:240/5 2"), first);
    // An empty file is enough to occupy the name; the same maker at the same time must then get
    // the next higher hexadecimal number.
    ASSERT_TRUE(Dos_WriteWholeFile(first, ""));
    const std::string hex = first.substr(sendDir.size(), 8);
    const std::string next = sendDir + Str_HexLong(static_cast<std::uint32_t>(Str_HexToLong(hex)) + 1) + ".PKT";
    EXPECT_EQ(Pkt_NewName(sendDir, "Velmora@2:240/5 1"), next);

    // A second later, and in the seconds after, the same maker never meets a name it gave before.
    std::set<std::string> names{first, next};
    for (int second = 0; second < 1000; ++second) {
        clock.Advance(std::chrono::seconds(1));
        // The insertion reports false for a name already in the set, which starts with the two
        // given above.
        EXPECT_TRUE(names.insert(Pkt_NewName(sendDir, "Velmora@2:240/5 1")).second);
    }
}

}  // namespace
}  // namespace vlm
