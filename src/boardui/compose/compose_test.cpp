/*
 * Drives the message dialogues with scripted keystrokes and checks what ends up in the message
 * bases, on the caller's screen, in the log and in the account. The fixture writes its own domain
 * records, from which routes and prices come, and opens the database once they are complete. Some
 * tests call the target check, the quoting or the text conversion directly, others run Msg_Compose
 * from start to end. There the keys must match the order of the questions exactly, and TookAllKeys
 * shows whether one was left over.
 */
#include "boardui/compose/compose.h"

#include "areas/address.h"
#include "boardui/compose/domain_db.h"
#include "boardui/compose/message_text.h"
#include "boardui/compose/targets.h"
#include "boardui/dialog_fixture.h"
#include "boardui/editor/edit_buffer.h"
#include "foundation/io/file_copy.h"
#include "foundation/records/db_file.h"
#include "foundation/util/crc32.h"

namespace vlm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr TargetRules kAnyRecipient{.messageAreas = true, .users = true, .netAddresses = true, .ownAddress = true};
constexpr std::string_view kTalk = "/LOCAL/TALK";

StrColl ListOf(std::initializer_list<std::string_view> texts) {
    StrColl list;
    for (const std::string_view text : texts) list.Put(text);
    return list;
}

// The caller is ANNA, with a balance of 10, which is 100000 in the stored units. CARL has a
// redirect, /SECRET is closed to her, and /REAL asks for a real name that she does not show.
class ComposeTest : public MemberTest {
protected:
    ComposeTest()
        : MemberTest(
              "[user ANNA]\nshowRealName = no\naccountOn = yes\naccountBalance = 10\n"
              "[user CARL]\nrealName = Carl Away\nredirect = Carl Away@2:240/1\n"
              "[area /SECRET]\nnumber = 09000000\nreadLevel = 0\nwriteLevel = 0\n"
              "[area /REAL]\nnumber = 08000000\nneedsRealName = yes\n") {
        // The one domain with prices. Normal mail costs 10000 and 100 more for each unit of size,
        // direct mail a flat 20000, and express is not allowed.
        AddDomain("DE", {.system = "UPLINK",
                         .directAllowed = true,
                         .normalAllowed = true,
                         .normal = {10000, 100},
                         .direct = {20000, 0},
                         .sizeLimit = 5000});
        AddDomain("DEAD.ORG", {.system = "UPLINK"});
        AddDomain("ALIAS.ORG", {.system = DomainRec::kThisBox});
        AddDomain("BARRED.DE", {.system = DomainRec::kRefused});
        // Opened last, after the four records have been written.
        EXPECT_TRUE(DomainDb_Open(board, domains));
    }

    // As the spooler would; the names must not share a bucket.
    void AddDomain(const std::string& name, const DomainRec& domain) {
        const std::string stem = board.portData.domainDir.str() + "DOMAIN";
        const std::string key = "\x80" + name;
        const auto raw = [](const auto& stored) { return std::string(BytesOf(stored).data(), sizeof stored); };
        const std::string entries = GetFile(stem + "1.IDX");
        const std::string data = GetFile(stem + "1.DAT");
        // The data offset is the old end of the .DAT file, where key and record are appended
        // below, the key first.
        const HashEntry entry{Str_Crc32(key), 0, std::uint16_t(key.size()), int(data.size()), sizeof domain};
        PutFile(stem + "1.IDX", entries + raw(entry));
        PutFile(stem + "1.DAT", data + key + raw(domain));
        const auto bucket = static_cast<std::size_t>(Hash_Bucket(entry.keyCrc, 1));
        // The bucket gets the index of the new entry, which equals the number of entries before
        // it: with two domains present the third writes 2. The bucket's four bytes are replaced in
        // place, so the .HAS file must already be there.
        PutFile(stem + ".HAS",
                GetFile(stem + ".HAS").replace(bucket * 4, 4, raw(Le32(int(entries.size() / sizeof entry)))));
    }

    // The target, or the error.
    std::string Checked(std::string_view typed, const TargetRules& rules = kAnyRecipient) {
        // Takes the pending error at once, so that it cannot leak into the next check.
        const auto target = Target_Check(ui, &domains, typed, rules);
        return target ? *target : Inp_TakeError();
    }
    std::string AddressOf(std::string_view name) { return Addr_UserAddress(board, User(name)); }

    DomainDb domains{board};
};

TEST_F(ComposeTest, TargetsAreNormalisedOrRefused) {
    // Pairs of what is typed and what comes back. A trailing blank after "carl" gives his own
    // mailbox instead of the redirect. A barred domain also covers the names below it, and an
    // address at an alias of this board becomes a local user. The split literal keeps the b of
    // "body" out of the \x07 escape.
    const std::pair<std::string, std::string> cases[] = {
        {"bert", AddressOf("BERT")},
        {"Bert Stein", AddressOf("BERT")},
        {"carl", "Carl Away@2:240/1"},
        {"carl ", AddressOf("CARL")},
        {"nobody", "There is no user nobody on this board."},
        {"no\x1B[2J\x07"
         "body",
         "There is no user no?[2J?body on this board."},
        {"/lo/ta", "/LOCAL/TALK"},
        {"1010000", "/LOCAL/TALK"},
        {"/SECRET", "You may not write in that area."},
        {"/NOWHERE", "There is no such area."},
        {"/REAL", "/REAL needs your real name to be shown."},
        {"/FILES/UPLOAD", "This cannot go into /FILES/UPLOAD."},
        {"x@box.town.de (X)", "x@box.town.de (X)"},
        {"x@unknown.org", "x@unknown.org"},
        {"x@a.barred.de", "This board cannot send mail to that address."},
        {"BERT@alias.org", "BERT"},
        {"09000000@alias.org", "There is no user 09000000 on this board."},
    };
    // The typed text is added to a failure, as the cases share one line.
    for (const auto& [typed, result] : cases) EXPECT_EQ(Checked(typed), result) << typed;

    EXPECT_EQ(Checked("anna", {.ownAddress = true}), AddressOf("ANNA"));
    EXPECT_THAT(Checked("bert", {.ownAddress = true}), HasSubstr("only"));
    EXPECT_THAT(Checked("bert", {.messageAreas = true}), HasSubstr("name an area"));
    // From here on the checks change the board and the caller, so they have to stay at the end.
    // Without its netmail area the board cannot send to a Fido address.
    board.globData.netmailArea = "/OFF";
    EXPECT_THAT(Checked("X@2:240/1"), HasSubstr("cannot send"));
    record.user.mayWriteNetMail = false;
    EXPECT_THAT(Checked("x@box.de"), HasSubstr("may not send net mail"));
    // Control characters in typed input come back as question marks in the error.
    EXPECT_THAT(Checked("x\x1B[2J@box.de"), HasSubstr("x?[2J@box.de"));
}

TEST_F(ComposeTest, DomainsSetPriorityLimitAndCost) {
    // Checks a shipment of 2048 bytes and keeps the three results that depend on the domains.
    const auto terms = [&](std::initializer_list<std::string_view> targets, Priority priority) {
        const TargetTerms found = Target_CheckList(ui, &domains, ListOf(targets), {2048, priority});
        return std::tuple(found.highestPriority, found.cost, found.sizeLimit);
    };
    using enum Priority;
    // Two addresses at 10000 plus three size units of 100 make 2 × 10300 = 20600; BERT is local
    // and free. The limit of 5000 comes from the domain.
    EXPECT_EQ(terms({"x@box.de", "y@box.de", "BERT"}, Normal), std::tuple(Direct, 20600, 5000));
    // Direct mail is a flat 20000. The domain's 5000 does not apply to it, so a limit of 20480 is
    // expected.
    EXPECT_EQ(terms({"x@box.de", kTalk}, Direct), std::tuple(Direct, 20000, 20480));
    EXPECT_EQ(terms({"x@unknown.org"}, Normal), std::tuple(Normal, 0, 100000));
    // DEAD.ORG allows neither normal nor direct mail, and one such recipient pulls down the whole
    // list.
    EXPECT_EQ(std::get<0>(terms({"x@dead.org", "x@unknown.org"}, Normal)), None);
}

TEST_F(ComposeTest, GivenTargetsAreCheckedLikeTypedOnes) {
    StrColl targets = ListOf({"/SECRET", "/local/talk", "BERT"});
    // The seven backspaces erase "/SECRET", which is refused although it was given and not typed.
    // The later "/net/z" is an abbreviation that gets completed.
    Type("\r " + std::string(7, '\b') + "\r\r\r" + "/net/z\r\r");
    EXPECT_TRUE(Target_EditList(ui, &domains, targets, kAnyRecipient, {.firstRow = 3, .rows = 5, .maxCount = 9}));
    // "/local/talk" keeps its spelling: a given target that passes is left as it was.
    EXPECT_THAT(Texts(targets.begin(), targets.end()), ElementsAre("/NET/ZCONNECT", "/local/talk", AddressOf("BERT")));
    EXPECT_TRUE(TookAllKeys());
}

TEST_F(ComposeTest, ARefusedAnswerKeepsItsTextAndIsChargedOnce) {
    Post("ANNA", "Hello", "First\r\nSecond\r\n");
    PutFile(User_Dir(board, ui.user()) + "ORIGIN.ASC", "-- Anna\r\n");
    // A second recipient, for whom express is refused; the next pass sends it direct.
    Type(
        "\rx@box.de\r\r\rEMine\r\x1a"
        "E "
        "\r\r\r\rE\x1a"
        "DYY");
    // The area "-1" leads to Anna's own message 1, as the reply id below confirms.
    EXPECT_TRUE(Msg_Compose(ui, {ComposeMode::PrivateAnswer, {"-1", 1}}));
    EXPECT_TRUE(TookAllKeys());
    EXPECT_THAT(Sent(), HasSubstr("priority for these recipients is: direct"));

    EXPECT_THAT(Subjects("BERT"), ElementsAre("Re: Hello"));
    // The text went through the editor twice, yet the lines of ORIGIN.ASC stand there once. What
    // she typed comes before the quote.
    EXPECT_THAT(Body("BERT", 1),
                testing::MatchesRegex("Mine\r\nBERT[^\n]* wrote on [^\n]*\n> First\r\n> Second\r\n-- Anna\r\n"));
    EXPECT_EQ(Entry("BERT", 1)->GetPrio(), 10);
    EXPECT_EQ(Entry("BERT", 1)->GetReplyId(), Entry("ANNA", 1)->GetMsgId());
    EXPECT_EQ(User("ANNA").accountBalance, 80000);
    // Two recipients still count as one message.
    EXPECT_EQ(User("ANNA").messagesWritten, 1);
    // The clock was stopped in both passes and must run again after the dialogue.
    EXPECT_FALSE(session.timeFrozen);
}

TEST_F(ComposeTest, NothingIsSentThatTheAccountCannotPay) {
    // The short text costs 10000 plus one unit of 100, shown as 1.0100, so 9999 is not enough.
    record.user.accountBalance = 9999;
    // After the refusal the dialogue starts again with recipients and subject; the Escape at the
    // end leaves it at the menu.
    Type("\r\rDear\rEText\x1aN \r\r\r\x1b");
    Msg_Compose(ui, {.targets = ListOf({"x@box.de"})});
    EXPECT_THAT(Sent(), HasSubstr("This costs 1.0100"));
    EXPECT_TRUE(TookAllKeys());
    EXPECT_EQ(User("ANNA").messagesWritten, 0);
}

TEST_F(ComposeTest, APrivateAnswerOffersTheAddressesOfTheHeader) {
    UserRec bert = User("BERT");
    // The redirect carries an escape sequence that must reach neither the terminal nor the log as
    // it is.
    bert.redirect = "bert\x1B[2J@elsewhere.org";
    ASSERT_TRUE(databases.users->WriteByKey(bert));
    Post(kTalk, "Hello");
    Type("OFR\r\r\rE\x1aNY");
    // Drops the output so far, so that the checks below see this dialogue alone.
    static_cast<void>(Sent());
    Msg_Compose(ui, {ComposeMode::PrivateAnswer, {std::string(kTalk), 1}});
    EXPECT_TRUE(TookAllKeys());
    // The log writes the escape character as ^[, while the terminal gets a question mark.
    EXPECT_THAT(BoxLog(), HasSubstr("Message to bert^[[2J@elsewhere.org"));
    const std::string sent = Sent();
    EXPECT_THAT(sent, HasSubstr("[R]eply address: bert?[2J@elsewhere.org"));
    EXPECT_THAT(sent, Not(HasSubstr("bert\x1B")));
}

TEST_F(ComposeTest, ExtrasGoIntoTheHeaderAndSteerThePublicAnswer) {
    // The Escape after the text answers the question about sending with neither yes nor no. That
    // reopens the editor, where "More " is typed in front of "Text".
    Type("/local/talk\r\rMoved\rMF/net/z\r\rMKkeys\rMSshort\rEText\x1a\x1bMore \x1aY");
    Msg_Compose(ui, {});
    const AreaBasePtr entry = Entry(kTalk, 1);
    // Keywords, summary and body are joined into one string, so a field that took another's input
    // shows up as well.
    EXPECT_EQ(entry->GetKeywords() + entry->GetSummary() + Body(kTalk, 1), "keysshortMore Text\r\n");

    Type("\r\r\rE\x1aY");
    Msg_Compose(ui, {ComposeMode::PublicAnswer, {std::string(kTalk), 1}});
    EXPECT_TRUE(TookAllKeys());
    // The discussion area set in the first message receives the answer, not the area where the
    // message was read.
    EXPECT_THAT(Subjects("/NET/ZCONNECT"), ElementsAre("Re: Moved"));
}

TEST_F(ComposeTest, AnEchoMessageIsAnsweredInItsAreaOrByNetMail) {
    for (const std::string area : {"/FIDO/JAM", "/FIDO/SQUISH", "/FIDO/MSG", "/FIDO/HUDSON"}) {
        SCOPED_TRACE(area);
        Post(area, "Echo", "First\r\nSecond\r\n");
        // The number is read from the base and not taken to be 1; the public answer is expected
        // under the next one.
        const std::int32_t echo = Entry(area, 1)->CurNum();
        Type("\r\r\rE\x1aY");
        Msg_Compose(ui, {ComposeMode::PublicAnswer, {area, echo}});
        // Stops the test at once, because keys left over would steer the dialogue of the next
        // area.
        ASSERT_TRUE(TookAllKeys());
        ASSERT_THAT(Subjects(area), ElementsAre("Echo", "Re: Echo"));
        // The line feed is optional, since not every base gives it back after the carriage return.
        EXPECT_THAT(Body(area, echo + 1), testing::ContainsRegex("> First\r\n?> Second\r"));

        Type("\r\r\rE\x1aNY");
        Msg_Compose(ui, {ComposeMode::PrivateAnswer, {area, echo}});
        ASSERT_TRUE(TookAllKeys());
    }
    // One private answer from each of the four areas.
    EXPECT_EQ(Subjects("/FIDO/NETMAIL"), Texts(4, "Re: Echo"));
}

TEST_F(ComposeTest, OnlyPrivateMailIsHiddenFromTheConsole) {
    Timeline timeline{clock};
    // Mail to BERT is private and must stay hidden. The sysop's own mail and an area may be shown.
    for (const auto& [target, shown] : {std::pair{"BERT", false}, {"SYSOP", true}, {"/LOCAL/TALK", true}}) {
        Type("\r\rSubject\rEconfidential");
        // The keys above do not close the editor, so after two seconds it is still open and the
        // console can be looked at. The callback then types the keys that abandon the text.
        timeline.After(std::chrono::seconds(2), [&, shown = shown] {
            EXPECT_EQ(platform::TheConsole().RowText(2) == "confidential", shown);
            Type("\x0bQY");
        });
        Msg_Compose(ui, {.targets = ListOf({target})});
        // The abandoned text must not have been stored.
        EXPECT_THAT(Subjects(target), IsEmpty());
    }
    EXPECT_TRUE(TookAllKeys());
}

TEST_F(ComposeTest, AQuoteFitsTheEditorsRows) {
    // 78 characters and the "> " in front fill a row of 80 exactly.
    const std::string full(78, 'x');
    Post(kTalk, "Wide", full + "\r\n" + full + "yz\r\n\r\n" + full.substr(3) + " word and more\r\n");
    Msg_Quote(databases, ui.user(), {std::string(kTalk), 1}, "C:\\QUOTE");
    // The line of 80 characters leaves "yz" for a row of its own. In the last one 2 + 75 + 5 = 82
    // is too wide, so the break falls on the blank before "word", and that blank is dropped.
    EXPECT_THAT(GetFile("C:\\QUOTE"), testing::EndsWith("> " + full + "\r\n> " + full + "\r\n> yz\r\n> \r\n> " +
                                                        full.substr(3) + "\r\n> word and more\r\n"));
}

TEST_F(ComposeTest, OnlyReadableTextsAreQuoted) {
    Post("/SECRET", "Staff");
    Post("CARL", "Private");
    Post(kTalk, "Binary", "bytes", "A.BIN");
    // An area closed to her, another user's mailbox and a binary entry.
    for (const char* area : {"/SECRET", "CARL", "/LOCAL/TALK"}) {
        // The old file has to disappear, or its text would pass for the quote.
        PutFile("C:\\QUOTE", "old");
        Msg_Quote(databases, ui.user(), {area, 1}, "C:\\QUOTE");
        EXPECT_FALSE(Exists("C:\\QUOTE")) << area;
    }
    Post(kTalk, "Empty", "");
    PutFile(User_Dir(board, ui.user()) + "QUOTHEAD.ASC", "");
    Msg_Quote(databases, ui.user(), {std::string(kTalk), 2}, "C:\\QUOTE");
    // An empty QUOTHEAD.ASC still gives a heading line, and an empty message is quoted as one
    // empty line.
    EXPECT_EQ(GetFile("C:\\QUOTE"), "\r\n> \r\n");
}

TEST_F(ComposeTest, AnUploadedTextIsTranslatedAndLosesItsTabs) {
    CharTable table = Term_IdentityTable();
    table['{'] = '\x84';
    PutFile("C:\\IN", "a\tb\r\n12345678\t{\nlast");
    ASSERT_TRUE(Text_ConvertUpload(table, "C:\\IN", "C:\\OUT"));
    // Tabs fill up to the next multiple of eight: seven blanks after "a", eight after "12345678".
    // The last line gets the line end it lacked.
    EXPECT_EQ(GetFile("C:\\OUT"), "a       b\r\n12345678        \x84\r\nlast\r\n");
}

// A terminal program may end lines with CR alone, and a line may be longer than any buffer.
TEST_F(ComposeTest, AnUploadedTextKeepsEveryLineWhole) {
    const std::string line300(300, 'x');
    // The tab stands at column 29999, one short of a multiple of eight, and so becomes a single
    // blank.
    const std::string line60000 = std::string(29999, 'y') + "\t" + std::string(30000, 'z');
    const std::string tabbed60000 = std::string(29999, 'y') + " " + std::string(30000, 'z');
    // Lone CR, lone LF and CR LF all end up as CR LF, empty lines are kept, and an empty file
    // stays empty.
    const struct {
        std::string sent;
        std::string kept;
    } cases[] = {
        {"First line\r" + line300 + "\rLast line", "First line\r\n" + line300 + "\r\nLast line\r\n"},
        {"a\n\n" + line60000 + "\n", "a\r\n\r\n" + tabbed60000 + "\r\n"},
        {"a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n"},
        {"", ""},
    };
    for (const auto& [sent, kept] : cases) {
        PutFile("C:\\IN", sent);
        ASSERT_TRUE(Text_ConvertUpload(Term_IdentityTable(), "C:\\IN", "C:\\OUT"));
        EXPECT_EQ(GetFile("C:\\OUT"), kept) << sent.substr(0, 20);
    }
}

// Editing must not cut what the caller uploaded.
TEST_F(ComposeTest, LongLinesAreBrokenForTheEditorWhenItHoldsThem) {
    // The first line breaks at the blank after 75 characters, as the ten that follow would not fit
    // into 80. The double blank inside the rest is kept.
    const std::string words = std::string(75, 'a') + " " + std::string(10, 'b') + "  c";
    // Has no blank to break at and is cut into 80, 80 and 10.
    const std::string word(170, 'w');
    PutFile("C:\\TEXT", "short\r\n" + words + "\r\n" + word + "\r\n");
    ASSERT_TRUE(Text_FitsEditor("C:\\TEXT"));
    ASSERT_TRUE(Text_WriteForEditor("C:\\TEXT", Text_BreakForEditor("C:\\TEXT")));
    EXPECT_EQ(GetFile("C:\\TEXT"), "short\r\n" + std::string(75, 'a') + "\r\n" + std::string(10, 'b') + "  c\r\n" +
                                       std::string(80, 'w') + "\r\n" + std::string(80, 'w') + "\r\n" +
                                       std::string(10, 'w') + "\r\n");

    // 800 lines fit; one more line of 81 characters does not, and the text stays as it is.
    std::string full;
    // Adds one line less than the capacity, which leaves a single row for the last line.
    for (int number = 1; number < EditBuffer::kCapacity; ++number) full += "line\r\n";
    PutFile("C:\\TEXT", full + std::string(81, 'x') + "\r\n");
    EXPECT_FALSE(Text_FitsEditor("C:\\TEXT"));
    // Writing still succeeds, but with the long line unbroken.
    ASSERT_TRUE(Text_WriteForEditor("C:\\TEXT", Text_BreakForEditor("C:\\TEXT")));
    EXPECT_EQ(GetFile("C:\\TEXT"), full + std::string(81, 'x') + "\r\n");
    // With 80 characters the last line takes one row, and the text fills the editor exactly.
    PutFile("C:\\TEXT", full + std::string(80, 'x') + "\r\n");
    EXPECT_TRUE(Text_FitsEditor("C:\\TEXT"));
}

}  // namespace
}  // namespace vlm
