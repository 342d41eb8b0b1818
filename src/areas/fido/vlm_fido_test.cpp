/*
 * Writes messages through the area interface and reads them back, with the same cases for Hudson,
 * Squish, JAM and *.MSG bases and one more for Hudson board numbers. The tests share the fixture's
 * echo and net-mail areas and its clock, which stands at kNow until a test advances it. Dates and
 * message ids can therefore be compared exactly. Message numbers differ between the formats, so
 * the tests mostly take them from CurNum or Count. Header lines are given once per search, so the
 * order of the calls that read them matters.
 */
#include <set>

#include "areas/entry_access.h"
#include "areas/fido/fido_fixture.h"
#include "areas/fido/msg_id.h"

namespace vlm {
namespace {

using namespace std::string_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

using FidoArea = FidoAreasTest;

INSTANTIATE_TEST_SUITE_P(Formats, FidoArea,
                         testing::Values(AreaType::Hudson, AreaType::Squish, AreaType::Jam, AreaType::FidoMsg),
                         FormatName);

TEST_P(FidoArea, EchoMailGetsItsLinesAndAReplyNamesWhatItAnswers) {
    ASSERT_TRUE(Post("/ECHO", "Hello\r\n"));
    const AreaBasePtr first = LastOf(echo);
    EXPECT_THAT(LinesOf(*first), ElementsAre("Hello", "", "--- Velmora 2.0", " * Origin: Our box (2:240/5853.0)"));
    EXPECT_EQ(first->GetFrom(false), "Alice Archer@2:240/5853.0");
    // A braced list is evaluated from left to right, so the first GetTo gets the area's name and
    // the second the empty text that ends the list.
    EXPECT_THAT((Texts{first->GetFidoTo(), first->GetTo(), first->GetTo()}), ElementsAre("All", "/ECHO", ""));
    EXPECT_EQ(first->GetDate(DateKind::Created), kNow);
    EXPECT_EQ(first->GetDate(DateKind::Stored), kNow);
    const std::string id = first->GetMsgId();
    EXPECT_EQ(first->GetMsgId(), "");
    EXPECT_THAT(id, testing::EndsWith(" " + Str_HexLong(kNow)));
    EXPECT_THAT(LinesOf(*first, TextPart::Header), Contains("\1MSGID: " + id));

    ASSERT_TRUE(Post("/ECHO", "Answer", EntryRef{"/ECHO", first->CurNum()}));
    const AreaBasePtr reply = LastOf(echo);
    EXPECT_EQ(reply->GetFidoTo(), "Alice Archer");
    EXPECT_EQ(reply->GetReplyId(), id);
    // The clock has not moved since the first message, so the id takes the next second to stay
    // different.
    EXPECT_THAT(reply->GetMsgId(), testing::EndsWith(" " + Str_HexLong(kNow + 1)));
}

TEST_P(FidoArea, AnAreaGivenByNumberUsesItsOwnAddressAndAHostTextKeepsItsLines) {
    PutFile("C:\\BOX\\FIDOAKA.CFG",
            "@NEXTAKA\r\nForAkaNr: 1\r\nUseAka: 2:1/1\r\n@NEXTAKA\r\nForAkaNr: 2\r\nUseAka: 9:8/7\r\n");
    // The second block of the file is the one for number 2, so the origin line must show 9:8/7 and
    // not 2:1/1.
    ASSERT_TRUE((*databases.areas).Update(echo.name, [](AreaRec& area) { area.akaNumber = 2; }));
    // The bare line feeds must end lines as "\r\n" does.
    ASSERT_TRUE(Post(echo.number.str(), "One\nTwo\n"));
    EXPECT_THAT(LinesOf(*LastOf(echo)),
                ElementsAre("One", "Two", "", "--- Velmora 2.0", " * Origin: Our box (9:8/7.0)"));
}

TEST_P(FidoArea, AnAnswerToAMessageThatIsGoneDoesNotGoToItsNeighbour) {
    ASSERT_TRUE(Post("/ECHO", "One"));
    const AreaBasePtr base = LastOf(echo);
    const std::int32_t gone = base->CurNum();
    // Seek on the number of the deleted message would land on "Two". Reading it and answering it
    // must both notice that.
    ASSERT_TRUE(Post("/ECHO", "Two") && Delete(*base, gone));
    StrColl recipients;
    EXPECT_EQ(Base_ReadEntryText(databases, alice, "/ECHO", gone, recipients), std::nullopt);
    ASSERT_TRUE(Post("/ECHO", "Answer", EntryRef{"/ECHO", gone}));

    // Open returns at once for a base already open under the same name, so closing it makes the
    // driver read the files again.
    base->Close();
    ASSERT_TRUE(base->OpenArea(echo, OpenMode::Single) && base->Seek(base->Count()));
    base->OpenText();
    // No name and no id were taken over from the neighbour: the recipient is All and the reply id
    // is empty.
    EXPECT_EQ(base->GetFidoTo() + base->GetReplyId(), "All");
}

TEST_P(FidoArea, NetMailIsPrivateAndNeedsAValidRecipient) {
    // "2:x" does not parse, so the draft has no recipient and WriteNew refuses it. The area's own
    // name does not serve as a recipient either.
    EXPECT_FALSE(Post("Sam Sysop@2:x", "Lost"));
    EXPECT_THAT(ErrorLogText(), HasSubstr("Set_To: illegal Fido-Addr: Sam Sysop@2:x"));
    EXPECT_FALSE(Post("/NETMAIL", "Lost"));
    ASSERT_TRUE(Post("Sam Sysop@2:240/1", "No line end"));

    // Neither refused message left an entry behind.
    EXPECT_THAT(Subjects(*Open(netmail)), ElementsAre("Our subject"));
    const AreaBasePtr mail = LastOf(netmail);
    EXPECT_EQ(mail->GetTo(), "Sam Sysop@2:240/1.0");
    EXPECT_EQ(mail->ReadLine(TextPart::Body), "No line end");
    EXPECT_THAT(PartOf(*mail, TextPart::Body), Not(HasSubstr("Origin")));
    EXPECT_TRUE(Entry_MayRead(databases, sysop, *mail));
    EXPECT_TRUE(Entry_MayRead(databases, alice, *mail));
    EXPECT_FALSE(Entry_MayRead(databases, AddUser("BOB", "Bob Baker"), *mail));
}

TEST_P(FidoArea, ACallerCannotForgeAControlLine) {
    const AreaBasePtr base = Open(echo);
    ASSERT_TRUE(base->InitNew());
    // The name is cut at the @ and put on one line. The mark stays in it, but no longer begins a
    // line.
    base->SetFidoTo("Joe\r\1X@2:1/1");
    base->SetExtLine("NOTE", "a\r\1PID: forged");
    base->WriteLine("\1MSGID: forged", TextPart::Body);
    // The NUL is dropped, so "a" and "b" become neighbours. The line end matters for the next
    // block, whose mark then stands at the start of a line and is replaced.
    base->WriteBlock("a\0b\r\n"s, TextPart::Body);
    base->WriteBlock("\1INTL 1:1/1 1:1/2\r"s, TextPart::Body);
    ASSERT_TRUE(base->WriteNew());
    // The first call used up the draft, so nothing is stored twice.
    EXPECT_FALSE(base->WriteNew());

    base->OpenText();
    EXPECT_EQ(base->GetFidoTo(), "Joe \1X");
    // The line break in the NOTE value became part of one control line, so no PID line came of it.
    EXPECT_EQ(base->GetMsgId() + base->GetMailer(), "");
    EXPECT_THAT(LinesOf(*base), ElementsAre("#MSGID: forged", "ab", "#INTL 1:1/1 1:1/2", "", "--- Velmora 2.0",
                                            " * Origin: Our box (2:240/5853.0)"));
}

TEST_P(FidoArea, TheLastOriginLineNamesTheSenderOnceTheTextIsOpen) {
    const AreaBasePtr base = Open(echo);
    // This origin line follows a tear line, but the one WriteNew adds comes last and wins.
    ASSERT_TRUE(Add(*base, "A", "Hi\r--- Forged\r * Origin: Far (away) (1:105/2.7@fidonet)\r"));
    // Before the text is open only the header speaks, and for *.MSG that gives zone 1. The origin
    // line puts it right.
    EXPECT_EQ(base->GetFrom(false),
              GetParam() == AreaType::FidoMsg ? "Alice Archer@1:240/5853.0" : "Alice Archer@2:240/5853.0");
    base->OpenText();
    EXPECT_EQ(base->GetFrom(false), "Alice Archer@2:240/5853.0");
    // Looking for the origin line has not moved the read position.
    EXPECT_EQ(base->ReadLine(TextPart::Body), "Hi");

    // Net mail has no origin line of its own, so one in its text is the writer's.
    ASSERT_TRUE(Post("Sam Sysop@2:240/1", "Hi\r\n---\r\n * Origin: Forged (1:2/3.4)\r\n"));
    EXPECT_EQ(LastOf(netmail)->GetFrom(false), "Alice Archer@2:240/5853.0");
}

TEST_P(FidoArea, NumbersWithGapsLeadBackToTheirMessagesAndTellOldFromNew) {
    const AreaBasePtr base = Open(echo);
    EXPECT_EQ(Base_OldEntryCount(databases, echo, alice), -1);
    std::vector<int> numbers;
    for (const char* subject : {"A", "B", "C", "D"}) {
        ASSERT_TRUE(Add(*base, subject));
        numbers.push_back(base->CurNum());
        // A is stored at kNow and B, C and D one, two and three hours later.
        clock.Advance(std::chrono::hours(1));
    }
    ASSERT_TRUE(Delete(*base, numbers[0]) && Delete(*base, numbers[3]));
    // A is gone, so Seek(1) lands on B and Next on C. Seeking C's own number must lead back to C.
    ASSERT_TRUE(base->Seek(1) && base->Next() && base->Seek(base->CurNum()));
    EXPECT_EQ(base->GetWholeSubject(), "C");

    // B and C are left, from kNow plus one and two hours. At kNow both are newer, which gives 0;
    // an hour later B is the last old one; after two hours nothing is newer.
    EXPECT_EQ(base->CrunchByDate(kNow), 0);
    EXPECT_EQ(base->CrunchByDate(kNow + kSecsPerHour), numbers[1]);
    EXPECT_EQ(base->CrunchByDate(kNow + 2 * kSecsPerHour), base->Count());
}

TEST_P(FidoArea, ADeletionThatFailsSaysSo) {
    const AreaBasePtr base = Open(echo);
    const AreaBasePtr other = Open(echo);
    ASSERT_TRUE(Add(*base, "A"));
    // Where the other object gets the lock, that lock stops the deletion. Where it gets none, a
    // read-only message file does; the first *.MSG message is number 2.
    if (!other->Lock()) {
        ASSERT_EQ(platform::SetAttributes("C:\\ECHO\\2.MSG", platform::kAttrReadOnly), platform::DosError::None);
    }
    // In a *.MSG area, number 1 is a gap and leads to 2.MSG.
    EXPECT_FALSE(Delete(*base, 1));
    EXPECT_THAT(Subjects(*base), ElementsAre("A"));
}

TEST_P(FidoArea, CopiesFromAndToANativeArea) {
    const AreaBasePtr native = Open(AddArea("/LOCAL", AreaType::ZConnect));
    const AreaBasePtr base = Open(echo);
    ASSERT_TRUE(Add(*native, "Subject", "Text\r\n") && native->Seek(1));
    ASSERT_TRUE(base->InitNew() && base->CopyFrom({.source = *native, .user = sysop}) && base->WriteNew());
    base->OpenText();
    EXPECT_EQ(base->GetFrom(false), "Sam Sysop@2:240/5853.0");
    // The formats differ, so the first sender is kept in a line of its own, while the user who
    // copies becomes the sender.
    EXPECT_THAT(base->FindHeaderLine("X-ORIG-FROM").value_or(""), StartsWith("ALICE@"));
    EXPECT_EQ(base->FindHeaderLine("X-FWD-BY"), "Sam Sysop@2:240/5853.0");

    ASSERT_TRUE(native->InitNew() && native->CopyFrom({.source = *base, .user = sysop}) && native->WriteNew());
    ASSERT_TRUE(native->Seek(2));
    EXPECT_THAT(LinesOf(*native), Contains("Text"));
}

TEST_P(FidoArea, PortsThatMakeTheBaseAtOnceLoseNothingAndRepeatNoId) {
    // The processes also compete to create the base, since none exists when they start.
    ASSERT_TRUE(RunInProcesses(4, [&](int) {
        for (int n = 0; n < 10; ++n) {
            const AreaBasePtr own = Open(echo);
            if (!own || !Add(*own, Fido_MakeMsgId(board))) return false;
        }
        return true;
    }));
    const Texts ids = Subjects(*Open(echo));
    // Four processes with ten messages each make 40 subjects. A lost message or a repeated id
    // would make the set smaller.
    EXPECT_EQ(std::set(ids.begin(), ids.end()).size(), 40U);
}

using HudsonArea = AreasTest;

TEST_F(HudsonArea, NeedsABoardFrom1To200) {
    AreaRec area = AddArea("/ECHO", AreaType::Hudson);
    // 0 and 201 lie just outside the range. 1001 would become a valid board if it were cut to
    // three digits.
    for (const int number : {0, -1, 201, 1001}) {
        area.baseNumber = number;
        EXPECT_EQ(Open(area), nullptr) << number;
    }
    EXPECT_THAT(LogText(), HasSubstr("area /ECHO cannot be opened"));
}

}  // namespace
}  // namespace vlm
