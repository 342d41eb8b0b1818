/*
 * Runs the whole setup program against a board on disk, with commands and keys queued beforehand,
 * and checks the last screen, the board in memory and the files. The application ends itself
 * through ScriptedApp when its input and idle passes are used up. Each Run builds a new
 * application on the same board, so what one run stores is there for the next. Two tests at the
 * end check the option reader and small helpers directly.
 */
#include "setup/setup_app.h"

#include <gmock/gmock.h>

#include <set>

#include "areas/factory.h"
#include "foundation/io/dos_files.h"
#include "foundation/records/db_file.h"
#include "foundation/records/defaults.h"
#include "foundation/records/table_recs.h"
#include "foundation/util/screen.h"
#include "install/board_fixture.h"
#include "platform/key_decoder.h"
#include "setup/commands.h"
#include "setup/helpers.h"
#include "setup/menus.h"

namespace vlm {
namespace {

using namespace ui;
using platform::TheConsole;
using testing::HasSubstr;
using testing::Not;

// The names give the keys that the decoder makes of these sequences; kOk is F2, which confirms a
// dialog.
constexpr std::string_view kOk = "\x1B[12~", kDown = "\x1B[B", kF1 = "\x1B[11~", kShiftF1 = "\x1B[1;2P";

// Ends when the keys have run out, and notes what is on the screen then.
class ScriptedApp : public SetupApp {
public:
    using SetupApp::SetupApp;

    // Mutable because InputEnded, which is const, fills it.
    mutable std::string screen;
    int idlePasses = 0;

private:
    bool InputEnded() const override {
        // The rows are gathered only when no idle passes are left. While some remain, the answer
        // is false and the session goes on through Idle, which uses them up one by one.
        for (int row = 1; idlePasses == 0 && row <= Scr_Rows(); ++row) screen += TheConsole().RowText(row) + '\n';
        return idlePasses == 0;
    }
    void Idle() override {
        --idlePasses;
        SetupApp::Idle();
    }
};

class SetupAppTest : public BoardTest {
protected:
    // The disc and the area share the number 7, which ties them together for the CD-ROM test. The
    // fixture's databases are closed because the application works on the same files.
    SetupAppTest()
        : BoardTest(
              "[cdrom 1]\nname = Disc\nnumber = 7\n[area /FILES/DISC]\nnumber = 03090000\ntype = Bin-FILES.BBS\n"
              "onCdRom = yes\ncdNumber = 7\n") {
        databases.CloseAll();
    }

    std::string Run(const std::vector<CommandCode>& commands, std::initializer_list<std::string_view> keys = {},
                    int idlePasses = 0) {
        platform::KeyDecoder decoder;
        for (const std::string_view part : keys) decoder.Feed(part);
        while (const auto input = decoder.Next(true)) TheConsole().PushKey(std::get<platform::Key>(*input));
        ScriptedApp app(board, {});
        app.idlePasses = idlePasses;
        for (const CommandCode command : commands) app.PutCommand(command);
        app.RunSession();
        return app.screen;
    }
};

void Collect(const std::vector<MenuItem>& items, std::set<CommandCode>& commands) {
    // Hot letters need to differ only within one menu, so each level has a set of its own.
    // `commands` is shared by all levels, which makes a command offered in two menus fail.
    std::set<char> letters;
    for (const MenuItem& item : items) {
        EXPECT_TRUE(HotLetter(item.label) == 0 || letters.insert(HotLetter(item.label)).second) << item.label;
        EXPECT_TRUE(item.command == cmd::kNone || commands.insert(item.command).second) << item.label;
        Collect(item.items, commands);
    }
}

TEST_F(SetupAppTest, EveryTableAndTextIsInTheMenusOnceAndOpens) {
    std::set<CommandCode> offered;
    Collect(Setup_Menus(1), offered);
    for (const TextCommand& text : Commands_Texts()) {
        EXPECT_TRUE(offered.contains(text.command));
        EXPECT_THAT(Run({text.command}), HasSubstr('\\' + std::string(text.fileName)));
    }
    for (const TableCommands& table : Commands_Tables()) {
        const std::string path = DbFile_Locate(board, table.file, table.owner == TableOwner::EditedPort ? 1 : 0)->path;
        const int count = DbFile_RecCount(board, table.file, table.owner == TableOwner::EditedPort ? 1 : 0);
        const std::string before = GetFile(path);
        Run({table.add}, {kOk});
        EXPECT_THAT(Run({table.edit}, {"\r"}), HasSubstr("F2 OK")) << path;
        Run({table.copy}, {"\r", kOk});
        // One record was added and one copied: a file that held 3 records must now have the size
        // of 5.
        EXPECT_EQ(GetFile(path).size(), (count + 2) * DbFile_Locate(board, table.file)->recordSize) << path;
        // Removing a CD-ROM has its own test below, since its areas go with it.
        if (table.file == DbFileId::CdRom) continue;
        // End goes to the last record, and Enter with 'y' deletes it. Doing this twice takes away
        // both new records, and the file must equal the old one byte for byte.
        Run({table.remove}, {"\x1B[F\ry\ry"});
        EXPECT_EQ(GetFile(path), before) << path;
    }
}

// A freed place must read as a record without a name and with the lowest level, and a deleted
// character table must read as the initial one, not as blank bytes.
TEST_F(SetupAppTest, ThePlaceOfADeletedRecordGrantsNothingAndGarblesNothing) {
    Run({1653}, {"\r", kOk});
    Run({1652}, {"\ry"});
    const auto system = DbFile_Read<SystemRec>(board).value();
    EXPECT_EQ(system.netName, "");
    EXPECT_EQ(system.readLevel, kLowestLevel);

    Run({cmd::kCharsets}, {"dy"});
    EXPECT_EQ(RecordFile(board, DbFileId::Charset).Read(), Record_Bytes(InitCharsetRec()));
}

TEST_F(SetupAppTest, SaysWhatCannotBeOpenedOrWritten) {
    // A directory under the file's name keeps the file from being written. The result of the
    // deletion is dropped, as the file need not exist; only MakeDir's counts.
    const auto block = [](const std::string& path) { return Dos_Del(path), MakeDir(path); };
    ASSERT_TRUE(block(ProgramFile("DSK")) && block(RecordFile(board, DbFileId::AreaFlags).path()));
    EXPECT_THAT(Run({cmd::kSaveDesktop}), HasSubstr("cannot be saved"));
    EXPECT_THAT(Run({cmd::kLowAreaFlags}, {"Crew", kOk}), HasSubstr("cannot be written"));

    // Changed in the board's memory, so it holds for both runs that follow.
    board.portData.areaDbDir = "Q:\\";
    EXPECT_THAT(Run({cmd::kAreaList}), HasSubstr("database is not available"));
    EXPECT_THAT(Run({cmd::kActivateCd}, {"\r"}), HasSubstr("could not be changed"));
}

TEST_F(SetupAppTest, SettingsAndFlagNamesAreStored) {
    Run({cmd::kGlobalSettings}, {"Harbour", kOk});
    EXPECT_EQ(board.globData.boxName, "Harbour");
    EXPECT_EQ(DbFile_Read<GlobDataRec>(board)->boxName, "Harbour");

    Run({cmd::kHighUserFlags}, {"Crew", kOk});
    // The names count from 0 and the screen from 1: names[64] is shown as flag 65, the first of
    // the high flags.
    EXPECT_EQ(Record_As<FlagNamesRec>(RecordFile(board, DbFileId::UserFlags).Read().value()).names[64], "Crew");
    const auto screen = Run({cmd::kEditUser}, {"guest\r\x1B[C\x1B[F\x1B[A\r"});
    EXPECT_THAT(screen, HasSubstr("[ ] 65 Crew"));
}

TEST_F(SetupAppTest, ACdRomGetsItsSignatureAndTakesItsAreasAlong) {
    PutFile("C:\\DISC\\A.TXT", "12345");
    Run({1752}, {"\r", kDown, "C:\\DISC", kOk});
    const auto volume = DbFile_Read<CdRomRec>(board).value();
    // The disc holds one file with five characters, hence size 5 and one file.
    EXPECT_EQ(volume.signatureSize, 5);
    EXPECT_EQ(volume.signatureFiles, 1);

    Run({cmd::kActivateCd}, {"\r"});
    // The area is reached through its CD number alone; no key typed here names it.
    EXPECT_TRUE(Area("/FILES/DISC").cdActive);
    Run({cmd::kDeactivateCd}, {"\r"});
    EXPECT_FALSE(Area("/FILES/DISC").cdActive);
    Run({1753}, {"\ry"});
    EXPECT_FALSE(Area_ReadAny(databases, "/FILES/DISC"));
}

TEST_F(SetupAppTest, AFileGoesToARecipientTypedInSmallLetters) {
    PutFile("C:\\BOX\\NOTE.BIN", "abc");
    // The name is typed as "sysop" and the mail is looked up under "SYSOP" below, so the search
    // for the recipient must ignore case.
    EXPECT_THAT(Run({cmd::kUploadFile}, {"sysop\rBOX\rNOTE.BIN\rFor you\t\t\x1B[C \r"}), HasSubstr("has been sent"));
    EXPECT_THAT(Run({cmd::kUploadText}, {"nobody\rBOX\\NOTE.BIN\r\r"}), HasSubstr("could not be sent"));

    ASSERT_TRUE(User_Open(databases));
    const auto mail = Base_OpenUserPM(databases, User("SYSOP"), OpenMode::Single);
    // A count of exactly 1 also shows that the failed second upload left nothing in this mailbox.
    ASSERT_TRUE(mail && mail->Count() == 1 && mail->Seek(1));
    mail->OpenText();
    EXPECT_EQ(mail->GetWholeSubject(), "For you");
    EXPECT_EQ(GetFile(mail->GetFullFileName()), "abc");
}

TEST_F(SetupAppTest, TheNinthListStartsInTheCornerAgain) {
    const auto rowOf = [&](int lists) {
        const std::string screen = Run(std::vector(lists, cmd::kUserList));
        // Counts the line ends before the window's corner, which gives the number of rows above
        // it. Eight lists step down to 8, and the ninth is back at 1.
        return std::count(screen.begin(), screen.begin() + static_cast<int>(screen.find("\xC9\xCD[")), '\n');
    };
    EXPECT_EQ(rowOf(8), 8);
    EXPECT_EQ(rowOf(9), 1);
}

TEST_F(SetupAppTest, TheDesktopReturnsAtTheThirdEventUnlessItsFileIsFaulty) {
    Run({cmd::kAreaList, cmd::kSaveDesktop});
    // Two idle passes are one event short of the restore; three reach it.
    EXPECT_THAT(Run({}, {}, 2), Not(HasSubstr("Areas (")));
    EXPECT_THAT(Run({}, {}, 3), HasSubstr("Areas ("));

    const std::string saved = GetFile(ProgramFile("DSK"));
    ASSERT_TRUE(saved.starts_with("VLMSetup-Desktop File\x1A"));
    // The first file fails at its opening signature. The second keeps all 22 characters of it but
    // breaks off after 40 bytes, so the fault shows later. In both cases the open user list must
    // survive the failed load.
    for (const auto& [bytes, text] : {std::pair{'X' + saved, "not a desktop file"}, {saved.substr(0, 40), "damaged"}}) {
        PutFile(ProgramFile("DSK"), bytes);
        EXPECT_THAT(Run({cmd::kUserList, cmd::kLoadDesktop}), testing::AllOf(HasSubstr(text), HasSubstr("Users (")));
    }
}

TEST_F(SetupAppTest, HelpKnowsWhereItWasAskedFor) {
    PutFile(ProgramFile("HLP"), GetFile("C:\\BIN\\VLMSETUP.HLP"));
    EXPECT_THAT(Run({cmd::kGlobalSettings}, {kF1}), HasSubstr("turn the page"));
    EXPECT_THAT(Run({}, {kShiftF1, kF1}), HasSubstr("Backspace leads to the index"));
    EXPECT_THAT(Run({}, {kShiftF1, kDown, "\r"}), HasSubstr("Each line is a port"));
    // The second Shift+F1 must reuse the window that is already open; had it opened another, one
    // Esc would leave a help window on the screen.
    EXPECT_THAT(Run({}, {kShiftF1, kDown, "\r", kShiftF1, "\x1B"}), Not(HasSubstr("Velmora Help")));
    PutFile(ProgramFile("HLP"), "no topic");
    EXPECT_THAT(Run({}, {kF1}), HasSubstr("holds no topics"));
}

TEST_F(SetupAppTest, TheScreenIsBlankedAfterTheBoardsIdleTime) {
    board.globData.screenSaverMinutes = 1;
    // One minute gives the blanker 60 seconds, and the 1330 idle passes have to last longer than
    // that. "F10" belongs to the normal screen, so its absence shows the blanking.
    EXPECT_THAT(Run({}, {}, 70 * 19), Not(HasSubstr("F10")));
}

TEST(SetupOptionsTest, ReadsValuesAtTheirFixedPlaces) {
    const std::vector<std::string> arguments{"/pwd:Key", "/bps:1152009", "/COM:23",  "/LINES:99", "/VMODE:-3",
                                             "/FISH",    "/vlmlogo",     "/INSTALL", "/UPDTICS:5"};
    const SetupOptions options = Setup_ReadOptions(arguments);
    EXPECT_EQ(options.password, "KEY");
    // Each value shows a limit: six digits of 1152009, one digit of 23, 99 lowered to 60, and -3
    // raised to 0.
    EXPECT_EQ(std::tie(options.bps, options.com, options.lines, options.videoMode, options.updateTicks),
              std::tuple(115200, 2, 60, 0, 5));
    // The later of two patterns wins, and "/INSTALL" is ignored because it does not come first.
    EXPECT_EQ(options.pattern, PatternKind::Logo);
    EXPECT_FALSE(options.installMode);
    EXPECT_THAT(options.commandLine, HasSubstr(".EXE /PWD:*** /bps:1152009"));
}

TEST(SetupHelpersTest, EdgesOfPathsAndNumbers) {
    EXPECT_EQ(Str_NamePart("C:DATA.DAT"), "DATA.DAT");
    // "C:" means the current directory of the drive; with a backslash it would become the root.
    EXPECT_EQ(Str_AddBackslash("C:"), "C:");
    EXPECT_EQ(Str_LeadNumber("  12 :30"), 12);
    // A number with nothing after it does not count as a leading one.
    EXPECT_EQ(Str_LeadNumber("12"), 0);
}

}  // namespace
}  // namespace vlm
