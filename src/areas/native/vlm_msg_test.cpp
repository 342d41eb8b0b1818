#include "areas/areas_fixture.h"
#include "areas/entry_template.h"
#include "foundation/io/cached_file.h"
#include "foundation/io/dos_files.h"
#include "foundation/util/collections.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;

class VLMMsgTest : public AreasTest {
protected:
    // Stores the started entry and makes it current.
    static void Finish(AreaBase& target) {
        ASSERT_TRUE(target.WriteNew() && target.Seek(target.Count()));
        target.OpenText();
    }

    static Texts HeaderOf(AreaBase& message) {
        Texts lines = Str_Words(PartOf(message, TextPart::Header), "\r\n");
        std::erase_if(lines, [](const std::string& line) { return line.starts_with("MID: "); });
        return lines;
    }

    std::string Exported(const ExportOptions& options = {}) {
        CachedFile output;
        EXPECT_TRUE(output.Open("C:\\OUT.TXT", {.truncate = true}));
        base->Export(output, options);
        output.C_Close();
        return GetFile("C:\\OUT.TXT");
    }

    AreaRec area = AddArea("/AREA", AreaType::ZConnect);
    AreaBasePtr base = Open(area);
};

TEST_F(VLMMsgTest, WritesAndFindsHeaderLines) {
    base->SetTo("/TOO/EARLY");
    base->InitNew();
    base->SetSubject("");
    base->SetSubject("index only");
    base->SetTo("a@b.c (Name)");
    base->SetTo("/SECOND");
    base->SetFidoTo("Joe@1:2/3");
    base->SetOrganisation(" x\r\nEMP: forged ");
    base->SetPrio(0);
    base->SetReceiptReq(true);
    base->SetDate(Date_Now(), DateKind::OrigCreated);
    base->WriteLine("note", TextPart::Comment);
    Finish(*base);
    EXPECT_EQ(GetFile("C:\\AREA\\ENTRY.DAT"),
              "BET: <no subject>\r\nEMP: a@b.c\r\nEMP: /SECOND\r\nF-TO: Joe\r\nORG: x  EMP: forged\r\nEB: \r\n"
              "O-EDA: 19941224180500W+1\r\nKOM: 6\r\nLEN: 6\r\n\r\nnote\r\n");
    EXPECT_THAT((Texts{base->GetTo(), base->GetTo(), base->GetTo(), base->GetTo()}),
                ElementsAre("a@b.c", "/SECOND", "", "a@b.c"));
    EXPECT_EQ(base->GetSubject(true, 80, true), "index only");
    EXPECT_EQ(base->GetDate(DateKind::OrigCreated), Date_Now());
    EXPECT_TRUE(base->IsReceiptReq() && base->IsUnread());
    EXPECT_EQ(GetFile("C:\\BOX\\TEMP\\MSG_HEAD.TMP") + GetFile("C:\\BOX\\TEMP\\MSG_COM.TMP"), "");
}

TEST_F(VLMMsgTest, LinesBreakAtTheLimitAndEndWithTheirPart) {
    base->InitNew();
    base->WriteBlock(std::string_view("open"), TextPart::Comment);
    base->WriteBlock(std::string_view("1234567\r\n12345\r\n\r\nend"), TextPart::Body);
    ASSERT_TRUE(base->WriteNew() && Add(*base, "next") && base->Seek(1));
    base->OpenText();
    base->SetLineLimit(5);
    EXPECT_EQ(base->ReadLine(TextPart::Comment), "open");
    Texts lines;
    while (!base->EndOfPart(TextPart::Body)) lines.push_back(base->ReadLine(TextPart::Body));
    EXPECT_THAT(lines, ElementsAre("12345", "67", "12345", "", "end"));
    EXPECT_EQ(PartOf(*base, TextPart::Comment), "open");
}

TEST_F(VLMMsgTest, PrivateMailIsScrambledAndSurvivesAPack) {
    AreaBasePtr mail = Base_OpenUserPM(databases, alice, OpenMode::Single);
    ASSERT_TRUE(Add(*mail, "first", "odd") && Add(*mail, "second", "top secret"));
    const std::string dataFile = mail->GetPath() + "ENTRY.DAT";
    EXPECT_THAT(GetFile(dataFile), Not(HasSubstr("secret")));
    ASSERT_TRUE(Delete(*mail, 1) && Pack(*mail));
    EXPECT_THAT(GetFile(dataFile), Not(HasSubstr("secret")));

    mail = Base_OpenByName(databases, "-1", OpenMode::ReadMany, &alice);
    ASSERT_TRUE(mail->Seek(1));
    EXPECT_EQ(ContentOf(*mail), "top secret");
}

TEST_F(VLMMsgTest, APrivateAttachmentCannotBecomeTheRecipientsSettings) {
    const AreaBasePtr mail = Base_OpenUserPM(databases, alice, OpenMode::Single);
    for (const std::string name : {"origin.asc", "QUOTHEAD.ASC", "LOGIN.VLM", "RUN.VLM."}) {
        ASSERT_TRUE(Add(*mail, "gift", "payload", name) && mail->Seek(mail->Count()));
        EXPECT_THAT(mail->GetFileName(), EndsWith("_"));
        EXPECT_EQ(ContentOf(*mail), "payload");
    }
}

TEST_F(VLMMsgTest, TheRawExportAndTheBufferHoldAllThatLenCounts) {
    PutFile("C:\\DATA.BIN", "FILE");
    const AreaBasePtr buffer = Base_OpenBuffer(board, "C:\\BUFFER");
    for (AreaBase* target : {buffer.get(), base.get()}) {
        target->InitNew();
        target->SetContentType(ContentType::Binary);
        target->WriteLine("c", TextPart::Comment);
        target->WriteLine("b", TextPart::Body);
        target->SetFileName("DATA.BIN");
        target->SetTextFile("C:\\DATA.BIN", false);
        ASSERT_TRUE(target->WriteNew());
    }
    const std::string message = "TYP: BIN\r\nFILE: DATA.BIN\r\nKOM: 3\r\nLEN: 10\r\n\r\nc\r\nb\r\nFILE";
    EXPECT_EQ(GetFile("C:\\BUFFER"), message);
    ASSERT_TRUE(base->Seek(1));
    EXPECT_EQ(Exported({.raw = true}), message);
    PutFile("C:\\AREA\\DATA.BIN", "F");
    EXPECT_EQ(Exported({.raw = true}), "");
}

TEST_F(VLMMsgTest, ForwardingKeepsTheAuthorAndEachLineOnce) {
    const std::string longLine = "X-LONG: " + std::string(400, 'x');
    base->InitNew();
    base->SetFrom("joe@far.away");
    base->SetTo("/AREA");
    base->SetSubject("Hello");
    base->SetDate(Date_Now() - 60, DateKind::Created);
    base->SetRoute("far.away");
    base->SetCopyTo("kim@far.away");
    base->SetErrorLine("dropped");
    base->WriteLine(longLine, TextPart::Header);
    base->WriteLine("old note", TextPart::Comment);
    base->WriteLine("body", TextPart::Body);
    Finish(*base);
    PutFile("C:\\NOTE.TXT", "new note\r\n");
    PutFile("C:\\BOX\\TEXT\\FORWHEAD.ASC", "From %FROM\n");
    StrColl targets;
    for (const char* target : {"/COPY", "/OTHER", "bob@far.away"}) targets.Put(target);

    const AreaBasePtr copy = Open(AddArea("/COPY", AreaType::ZConnect));
    copy->InitNew();
    ASSERT_TRUE(copy->CopyFrom({*base, alice, &targets, 1, "C:\\NOTE.TXT", CopyKind::Forward, true}));
    Finish(*copy);
    EXPECT_THAT(HeaderOf(*copy), ElementsAre("ROT: ", "EDA: 19941224180500W+1", "BET: Hello", "KOP: kim@far.away",
                                             "EMP: /OTHER", "X-VLM-KOP: bob@far.away", "EMP: /COPY", "O-ROT: far.away",
                                             "O-EDA: 19941224180400W+1", "OEM: /AREA", longLine, "ABS: joe@far.away",
                                             "WAB: ALICE@test.example.org", "KOM: 20", "LEN: 45"));
    EXPECT_EQ(PartOf(*copy, TextPart::Comment), "new note\r\nold note\r\n");
    EXPECT_EQ(ContentOf(*copy), "From joe@far.away\r\nbody\r\n");

    copy->InitNew();
    ASSERT_TRUE(copy->CopyFrom({.source = *base, .user = alice, .kind = CopyKind::AsOwn}));
    Finish(*copy);
    EXPECT_EQ(copy->GetFrom(false), "ALICE@test.example.org (Alice Archer)");
    EXPECT_EQ(copy->GetOrigSender(), "joe@far.away");
}

TEST_F(VLMMsgTest, CopiesBetweenKindsOfBases) {
    const AreaBasePtr files = Open(AddArea("/FILES", AreaType::NativeFiles));
    ASSERT_TRUE(Add(*files, "TOOL") && files->Seek(1));
    base->InitNew();
    ASSERT_TRUE(base->CopyFrom({.source = *files, .user = sysop}));
    Finish(*base);
    EXPECT_THAT(PartOf(*base, TextPart::Header), AllOf(HasSubstr("ABS: ANONYMUS_FILE_OR_MSG-BASE@test.example.org\r\n"),
                                                       HasSubstr("X-VLM-OAB: ALICE\r\n")));

    ASSERT_TRUE(Dos_DelFile(files->GetFullFileName()) && base->InitNew());
    EXPECT_FALSE(base->CopyFrom({.source = *files, .user = sysop})) << "its file is missing";

    ASSERT_TRUE(Add(*base, "a text") && base->Seek(2) && files->InitNew());
    EXPECT_FALSE(files->CopyFrom({.source = *base, .user = sysop}));
    EXPECT_THAT(shown, HasSubstr("Base-Type not match"));
}

TEST_F(VLMMsgTest, FillsTemplates) {
    base->InitNew();
    base->SetTo("/AREA");
    base->SetSubject("100%DATE sure");
    base->WriteLine("body", TextPart::Body);
    Finish(*base);
    const std::pair<const char*, const char*> cases[] = {
        {"%NR!4 %TYP%NEW%UNREAD%ARCHIV|%KB %SIZE", "1    TXT$U |1 6"},
        {"%SUBJ$8 %DATE", "100%DATE 24.12.1994"},
        {"%TO %TO", "/AREA %TO"},
        {"%TO", "/AREA"},
        {"%MSGTIME %FILENAME 5%", "18:05:00 %FILENAME 5%"},
    };
    for (const auto& [line, filled] : cases) EXPECT_EQ(Entry_FillTemplate(*base, line), filled);

    EXPECT_EQ(Exported(), "body\r\n");
    PutFile("C:\\BOX\\TEXT\\MSGEXPO.ASC", "To %TO\r\n\r\n");
    EXPECT_EQ(Exported(), "To /AREA\r\n\r\nbody\r\n");
    base->MarkDeleted(true);
    EXPECT_EQ(Exported(), "");
}

TEST_F(VLMMsgTest, FindsTheLastEntryThatIsNotNew) {
    EXPECT_EQ(base->CrunchByDate(Date_Now()), 0);
    const Seconds start = Date_Now();
    for (int day = 0; day < 3; ++day) {
        ASSERT_TRUE(Add(*base, "daily"));
        clock.Advance(std::chrono::hours(24));
    }
    for (const auto& [since, old] : {std::pair{start - 1, 0}, {start, 1}, {start + kSecsPerDay, 2}, {Date_Now(), -1}}) {
        alice.newSince = since;
        EXPECT_EQ(Base_OldEntryCount(databases, area, alice), old);
    }
}

TEST_F(VLMMsgTest, Expires) {
    struct Case {
        const char* number;
        int ageDays, keepFrom, deleteInDays;
        bool locked, unread, expired;
    };
    const Case cases[] = {
        {"1", 30, 1, 0, false, true, false}, {"1", 31, 1, 0, false, true, true}, {"1", 0, 2, 0, false, true, true},
        {"1", 0, 1, -1, false, true, true},  {"1", 0, 1, 1, false, true, false}, {"1", 99, 2, -1, true, true, false},
        {"-1", 90, 2, 0, true, true, false}, {"-1", 91, 1, 0, true, true, true}, {"-1", 31, 1, 0, true, false, true},
    };
    ASSERT_TRUE(Add(*base, "old") && base->Seek(1));
    for (const Case& c : cases) {
        base->area().number = c.number;
        base->SetDate(Date_AddDays(Date_Now(), -c.ageDays), DateKind::Stored);
        base->SetDate(c.deleteInDays == 0 ? 0 : Date_AddDays(Date_Now(), c.deleteInDays), DateKind::Delete);
        base->SetLocked(c.locked);
        base->SetUnread(c.unread);
        EXPECT_EQ(base->IsExpired(c.keepFrom, 90), c.expired) << &c - cases;
    }
    base->area().neverExpire = true;
    EXPECT_FALSE(base->IsExpired(9, 0));
}

TEST_F(VLMMsgTest, ACutDataFileFailsThePackAndTheCopy) {
    ASSERT_TRUE(Add(*base, "cut", std::string(100, 'x')));
    PutFile("C:\\AREA\\ENTRY.DAT", Str_DropRight(GetFile("C:\\AREA\\ENTRY.DAT"), 50));
    const AreaBasePtr copy = Open(AddArea("/COPY", AreaType::ZConnect));
    ASSERT_TRUE(base->Seek(1) && copy->InitNew());
    EXPECT_FALSE(copy->CopyFrom({.source = *base, .user = sysop}));
    EXPECT_FALSE(Pack(*base));
    EXPECT_EQ(Base_EntryCount(databases, area), 1);
}

}  // namespace
}  // namespace vlm
