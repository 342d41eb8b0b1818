/*
 * Checks the text compiler, the .REZ encoding and the choice between a board's texts and the
 * program's own. Most cases write a file with Resource_Encode, open it through Lang_OpenSystem or
 * Lang_Open, and compare both the returned text and the log. The steps within a test build on one
 * another, so their order matters.
 */
#include "foundation/lang/lang.h"

#include "foundation/foundation_fixture.h"
#include "foundation/records/db_file.h"

namespace vlm {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

using LangTest = FoundationTest;

TEST(TextCompiler, SortsTextsByNumberAndConvertsThem) {
    TextCompiler compiler;
    ASSERT_EQ(compiler.Add("a.txt", "# note\r\n\n29999 \" ä═ \\\"%S\\\" \\e\\xFF\\\\\"\r\n30000 \"System\""),
              std::nullopt);
    EXPECT_EQ(Resource_Decode(compiler.CallerFile()).texts, (TextList{{TextId{29999}, " \x84\xCD \"%S\" \x1B\xFF\\"}}));
    EXPECT_EQ(Resource_Decode(compiler.SystemFile()).texts, (TextList{{TextId{30000}, "System"}}));
    EXPECT_EQ(compiler.Add("b.txt", "\n30000 \"Again\""), "b.txt:2: text 30000 is already defined at a.txt:4");
}

TEST(TextCompiler, RefusesFaultyLines) {
    // Each line gets a fresh compiler, so no refusal can come from a number that an earlier line
    // defined. 65536 is one above the 16-bit limit, and the euro sign has no byte in code page
    // 437.
    for (const char* line : {"1 bare", "1 \"", "1 \"open", "\"no number\"", "0 \"a\"", "65536 \"a\"", "1 \"\"",
                             "1 \"€\"", R"(1 "a"b")", R"(1 "\q")", R"(1 "\x4G")", R"(1 "a\")", "30000 \"%s\""}) {
        EXPECT_THAT(TextCompiler().Add("a.txt", line), testing::Optional(testing::StartsWith("a.txt:1: "))) << line;
    }
}

TEST_F(LangTest, SystemTextsAreSoughtInTheDataDirectoryThenBesideTheProgram) {
    platform::SetEnv("MB_DATA", "C:\\EMPTY\\");
    EXPECT_FALSE(Lang_OpenSystem());
    EXPECT_THAT(LogText(), HasSubstr("Language-File: \"C:\\EMPTY\\VELMORA.REZ\" not found [Language]"));
    EXPECT_EQ(Lang_SysText(TextId{30001}), "VELMORA.REZ not init 30001");
    EXPECT_THAT(Lang_SysText(TextId{35263}), HasSubstr("No data directory: set MB_DATA"));
    // The lookups above have already compiled the built-in texts, so this also proves that a later
    // addition is picked up.
    Lang_AddBuiltInTexts("30004 \"The program's own help.\"\n");
    EXPECT_EQ(Lang_SysText(TextId{30004}), "The program's own help.");

    PutFile("C:\\BIN\\VELMORA.REZ", Resource_Encode({{TextId{30001}, "a%Sb%S"}}));
    EXPECT_TRUE(Lang_OpenSystem());
    Lang_Close();
    EXPECT_EQ(Lang_SysText(TextId{30001}), "ab%S");
    EXPECT_EQ(Lang_SysText(TextId{30004}), "The program's own help.") << "a number that an older file lacks";
    // Neither the file nor the program has this number, so the text is empty and the gap is
    // logged.
    EXPECT_EQ(Lang_SysText(TextId{30007}), "");
    EXPECT_THAT(LogText(), HasSubstr("Msg-Nr.:30007 not avaible"));
    EXPECT_EQ(Lang_Text(TextId{7}), "Lang-DB not init 7");
}

TEST_F(LangTest, ALanguageIsChosenByNumberOrByDefault) {
    LanguageRec german;
    german.resourceName = "GERMAN";
    german.resourceDir = "N:\\BOX\\";
    board.portData.driveMap.at('N' - 'A') = 'C';
    ASSERT_TRUE(DbFile_Write(board, german, 2));
    // The record exists but its .REZ file does not yet, and that alone must make the call fail.
    EXPECT_FALSE(Lang_Open(board, 2));

    PutFile("C:\\BOX\\ENGLISH.REZ", Resource_Encode({{TextId{7}, "%S and %S"}}));
    PutFile("C:\\BOX\\GERMAN.REZ", Resource_Encode({{TextId{7}, "%S und %S"}}));
    for (const auto& [number, expected] : {std::pair{0, "a and b"}, {3, "a and b"}, {2, "a und b"}}) {
        ASSERT_TRUE(Lang_Open(board, number));
        EXPECT_EQ(Lang_Text(TextId{7}, "a b"), expected);
    }
    EXPECT_EQ(Lang_Record().resourceDir, "C:\\BOX\\");
    EXPECT_EQ(Lang_Text(TextId{7}, kKeepPlaceholders), "%S und %S");
    // Values given as a list are neither split at blanks nor searched for placeholders, unlike the
    // "a b" above, which fills two.
    Lang_LogText(TextId{7}, {"a ]$ b", "5%S"}, 1, LogCategory::Msg);
    EXPECT_THAT(LogText(), HasSubstr("01 a ]$ b und 5%S [Msg]"));
}

// An older release's file lacks the numbers that came later; what it has stays the board's own wording.
TEST_F(LangTest, ACallerTextThatTheFileLacksIsTheProgramsOwn) {
    Lang_AddBuiltInTexts("11 \"Release's %S\"\n12 \"Release's twelve\"\n");
    PutFile("C:\\BOX\\ENGLISH.REZ", Resource_Encode({{TextId{12}, "Board's twelve"}}));
    ASSERT_TRUE(Lang_Open(board, 1));
    EXPECT_EQ(Lang_Text(TextId{11}, "eleven"), "Release's eleven");
    EXPECT_EQ(Lang_Text(TextId{12}), "Board's twelve");
    EXPECT_EQ(Lang_Text(TextId{13}), "");
    // A number served by the program's own text is no error, so 11 must not appear in the log.
    EXPECT_THAT(LogText(), AllOf(HasSubstr("Msg-Nr.:13 not avaible"), Not(HasSubstr("Msg-Nr.:11"))));
}

TEST_F(LangTest, ADamagedFileGivesWhatItStillHolds) {
    const std::string whole = Resource_Encode({{TextId{1}, "one"}, {TextId{2}, "two"}});
    // The head takes 24 bytes and the first text 4 + 3, so the second text's head ends at 35. Two
    // of its three bytes are left, hence Info:35.
    PutFile("C:\\BOX\\ENGLISH.REZ", whole.substr(0, whole.size() - 1));
    ASSERT_TRUE(Lang_Open(board, 1));
    EXPECT_EQ(Lang_Text(TextId{1}) + "|" + Lang_Text(TextId{2}), "one|");
    EXPECT_THAT(LogText(), HasSubstr("Error in Ressource-File C:\\BOX\\ENGLISH.REZ, Code:-3, Info:35"));
    EXPECT_THAT(LogText(), HasSubstr("ENGLISH.REZ, Msg-Nr.:2 not avaible [Language]"));

    // Without the signature nothing can be used, so here the open itself fails.
    PutFile("C:\\BOX\\ENGLISH.REZ", std::string(100, 'x'));
    EXPECT_FALSE(Lang_Open(board, 1));
}

}  // namespace
}  // namespace vlm
