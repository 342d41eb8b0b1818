/*
 * Plays the other end of the line to the mailer's login code, as an EMSI peer and as one that
 * types at prompts, and checks who gets in and what is sent, shown and logged. A test queues input
 * or scripted answers on the memory port, runs a login function and reads back what was sent. Our
 * packet goes out during an answer, so its acknowledgement has to be scripted beforehand. Records,
 * settings and unused script entries last through one test, so the cases in a loop share them.
 */
#include "mailer/login.h"

#include "foundation/log/log_panels.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "mailer/dial_loop.h"
#include "mailer/emsi_dat.h"
#include "mailer/mailer_fixture.h"
#include "mailer/netcall.h"
#include "mailer/screen.h"

namespace vlm {
namespace {

using testing::HasSubstr;
using testing::Not;

// The length counts the data alone, while the checksum covers the name, the four hex digits and
// the data, but neither the asterisks nor the carriage return.
std::string Framed(const std::string& data) {
    const std::string packet = "EMSI_DAT" + Str_HexWord(static_cast<std::uint16_t>(data.size())) + data;
    return "**" + packet + Str_HexWord(Emsi_Crc16(packet)) + '\r';
}

// The arguments go in without escaping, so that a test can send a brace doubled or single.
std::string Introduction(const std::string& addresses, const std::string& password, const std::string& codes = "PUA") {
    return Framed("{EMSI}{" + addresses + "}{" + password + "}{8N1," + codes + "}{ZMODEM}{}{Other}{1.0}{7}");
}

class LoginTest : public MailerTest {
protected:
    // SHUT has no netcallsAllowed line, which makes it the known system that may not call. Of the
    // protocols 1 to 5, the nameless 4 and the text protocol 5 must not be offered.
    LoginTest()
        : MailerTest(R"(
            [system SHUT]
            netName = SHUT
            addresses = 2:240/9
            [transfer 1]
            name = ZMODEM;5
            [transfer 2]
            name = XMODEM
            [transfer 3]
            name = HYDRA;9
            [transfer 4]
            [transfer 5]
            name = Ascii;7
        )") {
        Log_InitPanels();
        port->SetCharHook(LineEcho());
    }

    // Empties both directions first, so that what TakeSent returns later belongs to this packet
    // alone. The result is empty both when the caller is refused and when our own packet is not
    // taken.
    std::optional<NetCaller> AnswerEmsi(const std::string& introduction) {
        port->FlushInput();
        port->TakeSent();
        Dialogue dialogue(*port);
        port->Receive(introduction);
        const auto answer = Emsi_Answer(mailer, dialogue, kEmsiLoginName);
        if (!answer || !Emsi_Reply(dialogue, *answer)) return std::nullopt;
        return answer->caller;
    }

    ZerLogin AnswerPrompts(std::string_view loginName, std::string_view typed) {
        port->FlushInput();
        port->Receive(typed);
        Dialogue dialogue(*port);
        return Zer_LoginAnswer(mailer, dialogue, loginName);
    }

    // Our packet ends in a bracket, a brace and a carriage return. The first pair waits for the
    // bracket and brace and says nothing, so an earlier carriage return cannot set off the
    // acknowledgement. Call this before each answer that is to send a packet, because a pair is
    // used up once it has matched.
    void AcknowledgeOurPacket() {
        Reply("]}", "");
        Reply("\r", "**EMSI_ACKA490\r");
    }

    // Rows are joined with nothing between them, so that text wrapped at the right edge is found
    // in one piece. Upper case lets one search find a password in whatever case it was shown.
    static std::string ScreenText() {
        std::string text;
        for (int row = 1; row <= 25; ++row) text += Str_Upper(Str_Trim(platform::TheConsole().RowText(row)));
        return text;
    }
};

TEST_F(LoginTest, BuildsTheIntroduction) {
    EXPECT_EQ(Emsi_Crc16("EMSI_REQ"), 0xA77E);
    PutFile("C:\\BOX\\AKA.DAT", " 21:1/5 \r\nignored\r\n");
    board.globData.location = "K\x94ln";
    settings.requestsOn = false;
    settings.firstEmsiFlags = "V32";
    settings.secondEmsiFlags = "CM";
    // 0085 is the hex count of the 133 bytes from {EMSI} to the last brace. Byte 94 of the
    // location goes out as a backslash and two hex digits, and the password in capitals, although
    // the record has Sesame.
    EXPECT_EQ(Emsi_BuildDat(mailer, System("NODE"), PollKind::SendMail, "ZMO", Side::Calling),
              "EMSI_DAT0085{EMSI}{21:1/5 2:999/999}{SESAME}{8N1,NPU}{ZMO,NRQ,ARC,XMA,FNC}{}{Velmora}{2.0}{0}{IDENT}"
              "{[VELMORA][K\\94ln][The Sysop][][9600][XW,CM]}");
    EXPECT_THAT(Emsi_BuildDat(mailer, System("BOX"), PollKind::Private, "", Side::Calling),
                HasSubstr("{VELMORA.EXAMPLE.ORG}{SESAME}{8N1,PPA}{NRQ,ARC"));
}

TEST_F(LoginTest, OffersAndChoosesProtocolsByTheirWholeCodes) {
    SystemRec system;
    system.phones[0].protocol = 1;
    // The phone's own protocol leads the list. Number 1 puts ZMO before HYD, while 4 and 5 cannot
    // be offered and leave HYD in front.
    EXPECT_EQ(Emsi_ProtocolList(board, system), "ZMO,HYD,XMODEM,");
    EXPECT_EQ(Emsi_ChooseProtocol(board, system, "XMA,ZMODEM"), "ZMO,");
    EXPECT_EQ(Emsi_ChooseProtocol(board, system, "NCP,ZMO"), "NCP");
    EXPECT_EQ(Emsi_ChooseProtocol(board, system, "HYDRA"), "HYD");
    // The choice is written back to the phone entry as a record number, which is why later cases
    // set the number anew.
    EXPECT_EQ(system.phones[0].protocol, 3);
    system.phones[0].protocol = 4;
    EXPECT_EQ(Emsi_ProtocolList(board, system), "HYD,ZMO,XMODEM,");
    EXPECT_EQ(Emsi_ChooseProtocol(board, system, "KER,HYD,ZMO"), "HYD");
    EXPECT_EQ(system.phones[0].protocol, 3);
    // Neither a code that merely begins like one of ours nor the text protocol will do.
    for (const char* offered : {"KER", "ZMOX,HYDRA2", "ZM", "ASCII"}) {
        system.phones[0].protocol = 4;
        EXPECT_EQ(Emsi_ChooseProtocol(board, system, offered), "NCP") << offered;
        EXPECT_EQ(system.phones[0].protocol, 0) << offered;
    }
    system.phones[0].protocol = 5;
    EXPECT_EQ(Emsi_ProtocolList(board, system), "HYD,ZMO,XMODEM,");
    // The other side's order decides: ASCII is passed over, and XMODEM wins over ZMO although our
    // own list has ZMO ahead.
    EXPECT_EQ(Emsi_ChooseProtocol(board, system, "ASCII,XMODEM,ZMO"), "XMODEM");
    EXPECT_EQ(system.phones[0].protocol, 2);
}

TEST_F(LoginTest, KnowsACallerByAWholeAddress) {
    // One address of the list is enough, but it has to match whole: 2:240/7 is the start of NODE's
    // 2:240/77 and still fails. Point 0 counts as no point, so 2:240/77.0 is NODE and 2:240/77.1
    // is not.
    const std::pair<const char*, const char*> cases[] = {
        {"box.other.org", "BOX"},
        {"1:2/3 BOX.ZER", "BOX"},
        {"BOX.ELSE.ORG", ""},
        {"2:240/77.0@fido", "NODE"},
        {"2:240/7", ""},
        {"2:240/77.1", ""},
        {"@", ""},
        {"", ""},
    };
    for (const auto& [addresses, name] : cases) {
        EXPECT_EQ(Emsi_IdentifyRemote(mailer, {.addresses = addresses}).value_or(SystemRec{}).shortName.view(), name)
            << addresses;
    }
}

TEST_F(LoginTest, EmsiAdmitsOnlyAGoodPacketOfAPermittedSystemWithItsPassword) {
    std::string damaged = Introduction("2:240/77", "Sesame");
    // Overwriting a byte after framing keeps the length right and makes the checksum wrong.
    damaged[damaged.find("}{Sesame")] = 'x';
    // The other two have a good checksum, but one names an unknown system and one stops after
    // three fields. No packet of ours is expected, and an acknowledgement scripted here would stay
    // queued for the next case.
    for (const std::string& refused : {damaged, Introduction("9:9/9", ""), Framed("{EMSI}{2:240/77}{Sesame}")}) {
        EXPECT_FALSE(AnswerEmsi(refused)) << refused;
        EXPECT_THAT(port->TakeSent(), Not(HasSubstr("EMSI_DAT")));
    }
    // A known system with a wrong password, or one that may not call, learns it at once, and learns no password.
    for (const auto& [refused, told] : {std::pair{Introduction("2:240/77", "barley"), "{2:999/999}"},
                                        {Introduction("2:240/77", "sesame"), "{2:999/999}"},
                                        {Introduction("2:240/9", ""), "{VELMORA.EXAMPLE.ORG}"}}) {
        AcknowledgeOurPacket();
        EXPECT_FALSE(AnswerEmsi(refused)) << refused;
        const std::string sent = port->TakeSent();
        // The refusal is a packet too: its password field is empty, and HAT and NCP say that mail
        // is held and no protocol is on offer.
        EXPECT_THAT(sent, HasSubstr("{EMSI}" + std::string(told) + "{}{8N1,HAT}{NCP,ARC,XMA,FNC}"));
        EXPECT_THAT(Str_Upper(sent), Not(HasSubstr("SESAME")));
    }
    platform::TheConsole().Resize(80, 25);
    AcknowledgeOurPacket();
    // Sesame passes as stored or in capitals, while sesame was refused above.
    EXPECT_TRUE(AnswerEmsi(Introduction("2:240/77", "SESAME")));
    AcknowledgeOurPacket();
    const auto caller = AnswerEmsi(Introduction("2:240/77", "Sesame", "PPA"));
    ASSERT_TRUE(caller);
    EXPECT_EQ(caller->poll, PollKind::SendPrivate);
    EXPECT_THAT(ScreenText(), HasSubstr("{2:240/77}{******}"));
    EXPECT_THAT(ScreenText() + Str_Upper(BoxLog()), Not(HasSubstr("SESAME")));
}

TEST_F(LoginTest, AnEmsiCallerThatDoesNotTakeOurPacketMayStillLogInByName) {
    // No acknowledgement is scripted, so Emsi_Reply fails and the answer goes on to the name
    // prompts, where no typing follows.
    port->Receive(Introduction("2:240/77", "Sesame"));
    EXPECT_NE(Netcall_IncomingPoll(mailer, kEmsiLoginName), NetcallResult::Done);
    const std::string sent = port->TakeSent();
    // Searching from the last copy of our packet makes the prompt and the refusal count only if
    // they came after it.
    const std::size_t ours = sent.rfind("**EMSI_DAT");
    ASSERT_NE(ours, std::string::npos);
    EXPECT_THAT(sent.substr(ours), HasSubstr("Username:"));
    EXPECT_THAT(sent.substr(ours), HasSubstr("Netzzugriff Verweigert"));
}

TEST(Emsi, EscapesWhatAFieldCannotCarry) {
    // A closing brace is doubled in both parts, a closing bracket only in an IDENT item, and the
    // opening ones in neither. The literal with 01 is split because a B right after it would be
    // read as another hex digit.
    const struct {
        const char* plain;
        const char* field;
        const char* item;
    } cases[] = {
        {"AB}CD", "AB}}CD", "AB}}CD"},
        {"X]Y", "X]Y", "X]]Y"},
        {"A\x01"
         "B",
         "A\\01B", "A\\01B"},
        {"K\x94ln", "K\\94ln", "K\\94ln"},
        {"C:\\X", "C:\\5CX", "C:\\5CX"},
        {"{[}]", "{[}}]", "{[}}]]"},
    };
    for (const auto& [plain, field, item] : cases) {
        EXPECT_EQ(Emsi_Escape(plain, EmsiPart::Field), field);
        EXPECT_EQ(Emsi_Escape(plain, EmsiPart::IdentItem), item);
        EXPECT_EQ(Emsi_Unescape(field), plain);
        EXPECT_EQ(Emsi_Unescape(item), plain);
    }
    // A double backslash becomes one, and a backslash without two hex digits after it stays as it
    // stands.
    EXPECT_EQ(Emsi_Unescape("a\\\\b\\zz\\4"), "a\\b\\zz\\4");
}

// Some peers send a brace or bracket in a field unescaped.
TEST_F(LoginTest, APasswordOfAnyBytesIsAdmittedAndNeverLogged) {
    platform::TheConsole().Resize(80, 25);
    const std::pair<std::string, std::string> cases[] = {
        {"AB}CD", "AB}}CD"}, {"AB}CD", "AB}CD"}, {"X]Y", "X]]Y"}, {"X]Y", "X]Y"}, {"Q\x01Z}", "Q\\01Z}}"},
    };
    for (const auto& [password, onTheLine] : cases) {
        databases.systems->KeyNum_Set(SystemDb::kByShortName);
        ASSERT_TRUE(
            databases.systems->Update("NODE", [&stored = password](SystemRec& node) { node.password = stored; }));
        // Blanks for 80 by 25 cells clear away the last round's text, so that the mask found below
        // is from this round.
        Log_WriteLowerPanel(std::string(80 * 25, ' '));
        AcknowledgeOurPacket();
        ASSERT_TRUE(AnswerEmsi(Introduction("2:240/77", onTheLine))) << onTheLine;
        EXPECT_THAT(port->TakeSent(), HasSubstr("{2:999/999}{" + Emsi_Escape(password, EmsiPart::Field) + "}{8N1}"));

        const std::string log = BoxLog();
        EXPECT_THAT(log, HasSubstr("{EMSI}{2:240/77}{}{8N1,PUA}"));
        EXPECT_THAT(log, HasSubstr("{EMSI}{2:999/999}{}{8N1}"));
        // Both ends are searched for, since a brace inside the password could end the hiding early
        // and let the tail through. For AB}CD they are AB and CD.
        for (const std::string& part : {password.substr(0, 2), password.substr(password.size() - 2)}) {
            EXPECT_THAT(log, Not(HasSubstr(part))) << onTheLine;
            EXPECT_THAT(ScreenText(), Not(HasSubstr(Str_Upper(part)))) << onTheLine;
        }
        // The mask is as long as the text on the line, not as the password: the last case has four
        // bytes but seven asterisks.
        EXPECT_THAT(ScreenText(), HasSubstr("{2:240/77}{" + std::string(onTheLine.size(), '*') + "}{8N1"));
    }
}

TEST_F(LoginTest, AnUnlistedCallerLearnsNoPassword) {
    SystemRec standard = DbFile_Read<SystemRec>(board).value();
    // A password in the standard record must neither be asked of an unlisted caller nor told to
    // it.
    standard.password = "TEMPLATE";
    ASSERT_TRUE(DbFile_Write(board, standard));
    settings.acceptUnlisted = true;
    AcknowledgeOurPacket();
    const auto caller = AnswerEmsi(Introduction("far.away", "any"));
    ASSERT_TRUE(caller && caller->system.unlisted);
    EXPECT_EQ(caller->system.addresses.view(), "1:1/1.1");
    EXPECT_THAT(port->TakeSent(), HasSubstr("{2:999/999}{}{8N1}"));
}

TEST_F(LoginTest, ThePromptsAdmitAKnownSystemWithinTheirLimits) {
    PutFile("C:\\BOX\\SYSALIAS.CFG", "# old = node\r\nold = shut\r\n OLD\t= box\r\n");
    // The second wrong password ends the login, so the right one in the third round comes too
    // late, and five empty answers use up the login name prompt. Names that belong to no netcall
    // give noNetcall, while the empty ones do not.
    const struct {
        const char* loginName;
        const char* typed;
        std::optional<PollKind> poll;
        bool noNetcall = false;
    } cases[] = {
        {"", "\rhello\r\njanus2h\r\nnobody\r\nold\r\nsesame\r\n", PollKind::ReceiveMail},
        {"ZERBERUS", "box\r0123456789\rbox\rSESAME\r", PollKind::Mail},
        {"JANUS", "box\rno\rbox\rno\rbox\rsesame\r", {}},
        {"JANUS", "shut\r\r", {}},
        {"", "\r\r\r\r\rjanus\rbox\rsesame\r", {}},
        {"", "a\rb\r", {}, true},
    };
    for (const auto& [loginName, typed, poll, noNetcall] : cases) {
        const ZerLogin login = AnswerPrompts(loginName, typed);
        EXPECT_EQ(login.caller ? std::optional(login.caller->poll) : std::nullopt, poll) << typed;
        EXPECT_EQ(login.noNetcall, noNetcall) << typed;
        EXPECT_THAT(port->TakeSent(), testing::EndsWith(poll ? "Running ARC....\r\n" : "\r\nNetzzugriff Verweigert"));
        EXPECT_THAT(ScreenText() + Str_Upper(BoxLog()), Not(HasSubstr("SESAME")));
    }
}

TEST_F(LoginTest, TheCallerAnswersEveryPromptAndRepeatsItsSerialNumber) {
    Reply("\x18", "Welcome **EMSI_REQA77E\r");
    Reply("CLIF8AC\r", "login: ");
    Reply("JANUS2\r", "Systemname:");
    Reply("VELMORA\r", "Password:");
    Reply("Sesame\r", "Running ARC....\r\n\x15");
    // Four zeros and their sum as a check byte: 4 times 30 hex is C0. The first copy is answered
    // with NAK, so the same five bytes must come again before the ACK.
    Reply("0000\xC0", "\x15");
    Reply("0000\xC0", "\x06");
    Dialogue dialogue(*port);
    EXPECT_TRUE(Zer_LoginCaller(board, dialogue, System("BOX"), PollKind::Mail));
    EXPECT_THAT(ScreenText(), Not(HasSubstr("SESAME")));
}

TEST_F(LoginTest, APeerThatOnlyEverAsksForEmsiIsGivenUp) {
    int requests = 0;
    port->OnSend([&](char character) {
        // The peer falls silent after 99 requests, so that a login that does not give up fails the
        // count below instead of running on.
        if (character == '\r' && ++requests < 100) port->Receive("**EMSI_REQA77E");
    });
    Dialogue dialogue(*port);
    EXPECT_FALSE(Zer_LoginCaller(board, dialogue, System("BOX"), PollKind::Mail));
    EXPECT_LT(requests, 20);
}

TEST(DialLoop, GoesRoundTheSelectedPhoneEntries) {
    // Bit 0 stands for entry 1, so 101 selects entries 1 and 3. The search begins after the given
    // entry and wraps round, so a lone entry follows itself, and an empty mask gives 1.
    EXPECT_EQ(Netcall_NextPhoneEntry(0b101, 0), 1);
    EXPECT_EQ(Netcall_NextPhoneEntry(0b101, 1), 3);
    EXPECT_EQ(Netcall_NextPhoneEntry(0b101, 3), 1);
    EXPECT_EQ(Netcall_NextPhoneEntry(0b100, 3), 3);
    EXPECT_EQ(Netcall_NextPhoneEntry(0, 1), 1);
}

}  // namespace
}  // namespace vlm
