// The tosser crashmail, as our node's, works on the same JAM and *.MSG areas. The uplink is 2:240/1.
#include <cstdlib>
#include <ctime>

#include "areas/entry_access.h"
#include "areas/fido/fido_fixture.h"

namespace vlm {
namespace {

using namespace std::string_literals;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// Runs the real crashmail and crashwrite on the fixture's areas, once with JAM bases and once with
// *.MSG directories. Toss brings one message in from the uplink through IN, and Scan exports what
// our side wrote to OUT.
class Tosser : public FidoAreasTest {
protected:
    Tosser() {
        for (const std::string folder : {"IN", "OUT", "WORK"}) PutDirectory("C:\\" + folder);
        const auto base = [](const std::string& folder) {
            return GetParam() == AreaType::Jam ? " 2:240/5853 JAM " + folder + "/BASE\n"
                                               : " 2:240/5853 MSG " + folder + "\n";
        };
        // The paths are relative because Run changes to the directory of drive C first. Echo mail
        // is exported to 2:240/1 and net mail is routed there too, so Scan finds both kinds in
        // OUT. For JAM the net-mail line ends in "JAM NETMAIL/BASE", for *.MSG in "MSG NETMAIL".
        PutFile("C:\\PREFS",
                "SYSOP Sam\nLOGFILE LOG\nDUPEFILE DUPES 200\nDUPEMODE KILL\nDEFAULTZONE 2\nINBOUND IN\nOUTBOUND OUT\n"
                "TEMPDIR WORK\nCREATEPKTDIR WORK\nPACKETDIR OUT\nSTATSFILE STATS\nAKA 2:240/5853\n"
                "NODE 2:240/1 \"\" \"\"\nROUTE *:*/*.* 2:240/1 2:240/5853\n"
                "NETMAIL NETMAIL" +
                    base("NETMAIL") + "AREA ECHO" + base("ECHO") + "EXPORT 2:240/1\n");
    }

    // The time limit turns a hanging tosser into a failed command, and OUTPUT then shows what it
    // printed. A failed assertion leaves only this function, so the test that called it goes on.
    void Run(const std::string& command) {
        const std::string line = "cd '" + driveC.path() + "' && timeout 60 " + command + " >OUTPUT 2>&1";
        ASSERT_EQ(std::system(line.c_str()), 0) << GetFile("C:\\OUTPUT");
    }

    static constexpr bool kPrivate = true;
    static constexpr bool kPublic = false;

    // `text` names a file on drive C, not the text itself; empty means THEIRS.TXT. The attribute
    // has to be cleared between the two commands, while the message still lies in its packet.
    void Toss(const std::string& addressing, bool isPrivate = kPrivate, const std::string& text = "") {
        PutFile("C:\\THEIRS.TXT", "Their text\n");
        Run("crashwrite DIR IN TEXT " + (text.empty() ? "THEIRS.TXT" : text) +
            " SUBJECT 'Their subject' FROMNAME 'Joe Far' TOADDR 2:240/5853 PKTFROMADDR 2:240/1 " + addressing);
        if (!isPrivate) ClearAttributes();
        Run("crashmail SETTINGS PREFS TOSS");
    }

    // Of the one packed message that crashwrite makes, which marks net mail private.
    void ClearAttributes() {
        // The packet header takes 58 bytes; the message type and the node and net numbers take 10
        // more. The attribute word is therefore at bytes 68 and 69.
        constexpr std::size_t kAttributes = 58 + 10;
        for (const std::string& name : platform::FindNames("C:\\IN\\*.PKT")) {
            std::string packet = GetFile("C:\\IN\\" + name);
            ASSERT_GT(packet.size(), kAttributes + 2);
            // Two bytes replace two, so whatever follows in the packet keeps its place.
            packet.replace(kAttributes, 2, 2, '\0');
            PutFile("C:\\IN\\" + name, packet);
        }
    }

    // All packets that wait for the uplink.
    std::string Scan() {
        Run("crashmail SETTINGS PREFS SCAN");
        std::string packets;
        for (const std::string& name : platform::FindNames("C:\\OUT\\*.*")) packets += GetFile("C:\\OUT\\" + name);
        return packets;
    }
};

INSTANTIATE_TEST_SUITE_P(Formats, Tosser, testing::Values(AreaType::Jam, AreaType::FidoMsg), FormatName);

TEST_P(Tosser, TossesEchoMailBetweenOurs) {
    ASSERT_TRUE(Post("/ECHO", "Our first text\r\n"));
    Toss("AREA ECHO TONAME All FROMADDR 2:240/1 ORIGIN Far");
    const AreaBasePtr theirs = LastOf(echo);
    EXPECT_EQ(theirs->GetFrom(false), "Joe Far@2:240/1.0");
    EXPECT_THAT(LinesOf(*theirs), Contains("Their text"));
    // crashwrite stamps the message with the real time and not with kNow. Two days leave room for
    // local time against UTC.
    EXPECT_LT(std::abs(theirs->GetDate(DateKind::Created) - std::time(nullptr)), 2 * kSecsPerDay);
    // Kept in a variable, because asking for the same header line twice in a row gives an empty
    // text the second time.
    const std::string id = theirs->GetMsgId();
    EXPECT_THAT(id, StartsWith("2:240/1.0 "));

    ASSERT_TRUE(Post("/ECHO", "Our answer\r\n", EntryRef{"/ECHO", theirs->CurNum()}));
    EXPECT_EQ(LastOf(echo)->GetReplyId(), id);
    EXPECT_THAT(Subjects(*theirs), ElementsAre("Our subject", "Their subject", "Our subject"));
}

TEST_P(Tosser, TossesNetMail) {
    // The packet comes from 2:240/1 but the writer is in another zone, so this tells the sender's
    // address from the packet's.
    Toss("TONAME 'Sam Sysop' FROMADDR 1:105/2.3");
    const AreaBasePtr theirs = LastOf(netmail);
    EXPECT_EQ(theirs->GetFrom(false), "Joe Far@1:105/2.3");
    EXPECT_EQ(theirs->GetTo(), "Sam Sysop@2:240/5853.0");
}

// Packed messages that come without the private attribute keep it so.
TEST_P(Tosser, NetMailWithoutThePrivateAttributeIsForItsRecipientAndTheSysop) {
    Toss("TONAME 'Alice Archer' FROMADDR 1:105/2.3", kPublic);
    const AreaBasePtr theirs = LastOf(netmail);
    // The area being net mail is enough to name the person here; by the attribute alone GetTo
    // would return the area's name.
    EXPECT_EQ(theirs->GetTo(), "Alice Archer@2:240/5853.0");
    EXPECT_TRUE(Entry_MayRead(databases, alice, *theirs) && Entry_MayRead(databases, sysop, *theirs));
    EXPECT_FALSE(Entry_MayRead(databases, AddUser("BOB", "Bob Baker"), *theirs));
}

TEST_P(Tosser, TheOriginLineOfTheirSystemNamesTheSender) {
    // The quoted origin line follows a tear line and so looks real. The one crashwrite adds comes
    // later and replaces it: 1:2/3.4 gives way to 2:240/1.5.
    PutFile("C:\\QUOTE.TXT", "They wrote:\n---\n * Origin: Forged (1:2/3.4)\nEnd of quote\n");
    Toss("AREA ECHO TONAME All FROMADDR 2:240/1.5 ORIGIN Far", kPrivate, "QUOTE.TXT");
    const AreaBasePtr theirs = LastOf(echo);
    EXPECT_EQ(theirs->GetFrom(false), "Joe Far@2:240/1.5");
}

// crashmail 1.7 misreads every number in a JAM file that has a byte above 7Fh, in its own messages too. Hence the
// short messages, one in each base, and the choice of the minute.
TEST_P(Tosser, ExportsOurEchoMailAndNetMail) {
    for (const AreaRec& area : {echo, netmail}) {
        const AreaBasePtr base = Open(area);
        ASSERT_TRUE(base->InitNew());
        base->SetFrom("Ann@2:240/5853");
        // Only net mail takes this recipient. The echo message ignores it and goes out to All.
        base->SetTo("Joe@1:105/2.3");
        base->SetSubject("Ours");
        base->SetMsgId(base->LocalAddress());
        base->SetDate(kNow - kSecsPerMinute, DateKind::Created);
        base->WriteLine("Text for " + area.name.str(), TextPart::Body);
        ASSERT_TRUE(base->WriteNew());
    }
    // The literals with NULs need the s suffix, since a plain literal would end at its first NUL
    // and "\0Joe" would match anything. The date is a minute before kNow while the MSGID carries
    // kNow itself. INTL has no room for the point of 1:105/2.3, hence TOPT 3.
    EXPECT_THAT(Scan(),
                AllOf(HasSubstr("26 Dec 26  17:59:00\0All\0Ann\0Ours\0AREA:ECHO\r"s),
                      HasSubstr("\1MSGID: test.example.org " + Str_HexLong(kNow) + '\r'),
                      HasSubstr("Text for /ECHO\r\r--- Velmora 2.0\r * Origin: Our box (2:240/5853.0)\rSEEN-BY:"),
                      HasSubstr("\0Joe\0Ann\0Ours\0"s), HasSubstr("\1INTL 1:105/2 2:240/5853\r"),
                      HasSubstr("\1TOPT 3\r"), HasSubstr("Text for /NETMAIL\r")));
}

}  // namespace
}  // namespace vlm
