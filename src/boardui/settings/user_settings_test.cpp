#include "boardui/settings/user_settings.h"

#include "boardui/dialog_fixture.h"
#include "foundation/io/port_status.h"

namespace vlm {
namespace {

using testing::HasSubstr;

class SettingsTest : public MemberTest {
protected:
    bool Set(std::int32_t id, std::string_view value) { return UserCmd_SetValue(ui, id, value, 0); }
    bool Answering(std::int32_t id, const std::string& keys) {
        Type(keys + " ");
        const bool result = UserCmd_SetValue(ui, id, "", 24);
        EXPECT_TRUE(TookAllKeys()) << id;
        return result;
    }
};

TEST_F(SettingsTest, YesMeansWhatTheQuestionSays) {
    Type("N ");
    EXPECT_TRUE(UserCmd_SetFlag(ui, 440, std::nullopt, 24));
    EXPECT_TRUE(User("ANNA").hidden && PortStat_Read(board, kOwnPort)->hidden);
    EXPECT_TRUE(UserCmd_SetFlag(ui, 440, true, 0));
    EXPECT_FALSE(User("ANNA").hidden || PortStat_Read(board, kOwnPort)->hidden);

    EXPECT_TRUE(UserCmd_SetFlag(ui, 460, false, 0));
    EXPECT_TRUE(!ui.user().acceptsChat && PortStat_Read(board, kOwnPort)->refusesChat);
    EXPECT_TRUE(UserCmd_SetFlag(ui, 610, true, 0) && ui.user().allowBlink);
    EXPECT_TRUE(UserCmd_SetFlag(ui, 1020, true, 0) && !ui.user().allowBlink);

    Type("\r");
    EXPECT_FALSE(UserCmd_SetFlag(ui, 610, std::nullopt, 24));
    EXPECT_FALSE(UserCmd_SetFlag(ui, 610, std::nullopt, 0));
    EXPECT_FALSE(User("ANNA").allowBlink);
}

TEST_F(SettingsTest, OnlyValidValuesAreStored) {
    const struct {
        std::int32_t id;
        const char* value;
    } refused[] = {{510, "21"}, {510, "51"}, {500, "6"},           {500, "0"},        {480, "99"}, {490, "99"},
                   {520, "99"}, {950, "99"}, {560, "/LOCAL/TALK"}, {560, "01010000"}, {450, "99"}};
    const UserRec before = User("ANNA");
    for (const auto& [id, value] : refused) EXPECT_FALSE(Set(id, value)) << id << " " << value;
    const UserRec after = User("ANNA");
    EXPECT_TRUE(std::ranges::equal(BytesOf(before), BytesOf(after)));

    // A choice that is not there says so.
    Type(" ");
    EXPECT_FALSE(UserCmd_SetValue(ui, 490, "XYZ", 24));
    EXPECT_THAT(Sent(), HasSubstr("XYZ is not one of the choices; the command alone lists them."));

    EXPECT_TRUE(Set(510, "50") && Set(500, "3") && Set(560, "anna@box.de") && Set(450, "2"));
    EXPECT_EQ(terminal.settings().messageRow, 48);
    EXPECT_EQ(terminal.emulation(), Emulation::Avatar);
    EXPECT_TRUE(PortStat_Read(board, 2)->drop);
}

TEST_F(SettingsTest, EscKeepsOrClearsTheProtocol) {
    for (const auto& [keys, protocol] : {std::pair{"A", 2}, {"\x1bN", 2}, {"\x1bY", 0}}) {
        EXPECT_TRUE(Answering(490, keys));
        EXPECT_EQ(User("ANNA").protocol, protocol);
    }
}

TEST_F(SettingsTest, WhatAnotherPortBooksDuringTheQuestionStays) {
    Timeline timeline{clock};
    timeline.After(std::chrono::seconds(1), [&] {
        UserRec copy = User("ANNA");
        User_AddAccount(*databases.users, copy, {.credit = 77});
        Type("Hello\r ");
    });
    EXPECT_TRUE(UserCmd_SetValue(ui, 570, "", 24));
    EXPECT_EQ(User("ANNA").freeText, "Hello");
    EXPECT_EQ(User("ANNA").credit, 77);
}

TEST_F(SettingsTest, ANewDateDropsTheCachesButNotUnsentMail) {
    PutFile(ui.TempFile("MENU.TMP"), "cache");
    PutFile(Post_LocalBufferName(board), "mail");
    EXPECT_FALSE(Answering(590, "31.02.1994\r"));
    EXPECT_TRUE(Set(590, "24.12.1994"));
    EXPECT_EQ(User("ANNA").newSince, Date_TextToSecs("24.12.1994"));
    EXPECT_FALSE(Exists(ui.TempFile("MENU.TMP")));
    EXPECT_TRUE(Exists(Post_LocalBufferName(board)));
}

TEST_F(SettingsTest, ThePasswordChangesOnlyWithTheOldOne) {
    board.globData.minPasswordLength = 4;
    for (const char* keys : {"abc\r", "fresh\rflesh\r", "fresh\rfresh\rguess\r"}) EXPECT_FALSE(Answering(540, keys));
    EXPECT_TRUE(User_PasswordOk(User("ANNA"), "SECRET"));
    EXPECT_TRUE(Answering(540, "fresh\rFresh\rsecret\r"));
    EXPECT_TRUE(User_PasswordOk(User("ANNA"), "FRESH"));
    EXPECT_THAT(Sent(), Not(HasSubstr("FRESH")));

    UserRec applicant;
    Type("\rY");
    EXPECT_FALSE(UserCmd_ChangePassword(terminal, applicant, 5));
    Type("\rNabc\r first\rother\r first\rfirst\r");
    EXPECT_TRUE(UserCmd_ChangePassword(terminal, applicant, 5));
    EXPECT_TRUE(User_PasswordOk(applicant, "FIRST") && TookAllKeys());
}

}  // namespace
}  // namespace vlm
