// The settings that take a value, and the password.
#include <algorithm>
#include <string>
#include <utility>

#include "areas/address.h"
#include "areas/archiver.h"
#include "boardui/common/choice_lists.h"
#include "boardui/common/dialog.h"
#include "boardui/context.h"
#include "boardui/settings/user_settings.h"
#include "comm/modem/transfer.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/port_status.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/databases.h"
#include "foundation/records/db_file.h"
#include "foundation/records/defaults.h"
#include "foundation/records/user_db.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kUnchanged = TextId{20003};
constexpr auto kAskPort = TextId{24408};
constexpr auto kPortDropped = TextId{24409};
constexpr auto kAskScreenLines = TextId{24425};
constexpr auto kAskNewPassword = TextId{24426};
constexpr auto kAskPasswordAgain = TextId{24427};
constexpr auto kPasswordTooShort = TextId{24428};
constexpr auto kPasswordsDiffer = TextId{24429};
constexpr auto kAskOldPassword = TextId{24430};
constexpr auto kWrongPassword = TextId{24431};
constexpr auto kAskRedirect = TextId{24432};
constexpr auto kInvalidRedirect = TextId{24433};
constexpr auto kAskFreeText = TextId{24434};
constexpr auto kAskNewSince = TextId{24435};
constexpr auto kSaved = TextId{24436};
constexpr auto kAskKeepPassword = TextId{24445};
constexpr auto kNoSuchChoice = TextId{24447};
constexpr auto kActivity = TextId{24924};

constexpr int kListRow = 5;
constexpr int kNewPasswordLength = 20;
constexpr int kOldPasswordLength = 25;
constexpr int kDateLength = 10;

enum class Setting : std::int32_t {
    DropPort = 450,
    Packer = 480,
    Protocol = 490,
    Emulation = 500,
    ScreenLines = 510,
    Charset = 520,
    Password = 540,
    Redirect = 560,
    FreeText = 570,
    NewSince = 590,
    Language = 950,
};

using Chosen = std::optional<std::int32_t>;

// A setting that is the number of a table's record.
struct ListSetting {
    Le32 UserRec::*field;
    TextId title;
    TextId explanation;
    TextId askClear;  // after Esc, where "ask me each time" is a choice too
    bool (*isValid)(const Board&, std::int32_t);
    Chosen (*choose)(Terminal&, int);
};

template <DbFileId kFile>
bool HasRecord(const Board& board, std::int32_t number) {
    return number <= DbFile_RecCount(board, kFile);
}

constexpr ListSetting kPacker{
    &UserRec::packer,
    TextId{24410},
    TextId{24411},
    TextId{24412},
    [](const Board& board, std::int32_t number) { return Packer_ForCallers(board, number); },
    [](Terminal& terminal, int row) { return Choose_Packer(terminal, row, OwnChoice::Ignore); }};
constexpr ListSetting kProtocol{
    &UserRec::protocol,
    TextId{24413},
    TextId{24414},
    TextId{24415},
    [](const Board& board, std::int32_t number) { return Xfer_ProtocolAllowed(board, number, ProtocolFile::Port); },
    [](Terminal& terminal, int row) { return Choose_Protocol(terminal, {}, row, OwnChoice::Ignore); }};
constexpr ListSetting kEmulation{
    &UserRec::emulation,
    TextId{24424},
    TextId{24423},
    {},
    [](const Board&, std::int32_t number) { return number <= static_cast<int>(Emulation::Rip); },
    Choose_Emulation};
constexpr ListSetting kCharset{&UserRec::charset, TextId{24416}, TextId{24417}, {}, HasRecord<DbFileId::Charset>,
                               Choose_Charset};
constexpr ListSetting kLanguage{&UserRec::language, TextId{24437}, TextId{24438}, {}, HasRecord<DbFileId::Language>,
                                Choose_Language};

// The log-in takes passwords in capitals.
std::string AskPassword(Terminal& terminal, TextId question, int length, int row) {
    terminal.ShowMsgNum(MessageKind::Question, question, {}, row);
    return terminal.InputMasked(length, '.', LetterCase::Upper);
}

bool KnowsOldPassword(Terminal& terminal, const UserRec& user, int row) {
    return user.passwordCheck == 0U ||
           User_PasswordOk(user, AskPassword(terminal, kAskOldPassword, kOldPasswordLength, row));
}

bool IsLongEnough(const Board& board, std::string_view password) {
    return std::ssize(password) >= board.globData.minPasswordLength;
}

void StorePassword(UserRec& user, std::string_view password) {
    user.passwordSet = Date_Now();
    user.passwordCheck = User_PasswordValue(password);
}

// One run of a command.
class ValueCommand {
public:
    ValueCommand(UiContext& ui, std::string_view value, int row)
        : ui_(ui), terminal_(ui.terminal), value_(value), row_(row) {}

    bool Run(Setting setting) {
        const bool changed = Change(setting);
        if (message_.empty()) message_ = Lang_Text(changed ? kSaved : kUnchanged);
        Dialog_ShowResult(terminal_, message_, std::min(row_, terminal_.callerRows()));
        return changed || listShown_;
    }

private:
    bool Change(Setting setting) {
        switch (setting) {
            case Setting::DropPort:
                return DropPort();
            case Setting::Packer:
                return SetFromList(kPacker);
            case Setting::Protocol:
                return SetFromList(kProtocol);
            case Setting::Emulation:
                return SetEmulation();
            case Setting::ScreenLines:
                return SetScreenLines();
            case Setting::Charset:
                return SetFromList(kCharset);
            case Setting::Password:
                return SetPassword();
            case Setting::Redirect:
                return SetRedirect();
            case Setting::FreeText:
                return SetFreeText();
            case Setting::NewSince:
                return SetNewSince();
            case Setting::Language:
                return SetFromList(kLanguage) && Lang_Open(ui_.board, ui_.user().language);
        }
        return false;
    }

    // A lost caller's fields come back empty, which is no answer.
    bool Store(const std::function<void(UserRec&)>& change) {
        return terminal_.Online() && User_ChangeOwn(ui_, change);
    }

    bool Refuse(TextId reason, std::string_view argument = {}) {
        message_ = Lang_Text(reason, argument);
        return false;
    }

    std::int32_t Number(TextId question, std::int32_t preset) {
        constexpr int kDigits = 2;
        return value_.empty() ? terminal_.AskNumberMsg(question, {}, kDigits, preset, row_) : Str_TextToLong(value_);
    }

    template <std::size_t N>
    std::string Text(TextId question, const PString<N>& preset) {
        return Str_Trim(value_.empty() ? terminal_.AskTextMsg(question, {}, preset, N, LetterCase::AsTyped, row_)
                                       : value_);
    }

    bool DropPort() {
        const std::int32_t port = Number(kAskPort, 0);
        if (port < 1 || port > PortStat_Count(ui_.board)) return false;
        PortStat_Set(ui_.board, port, PortCommand::Drop);
        message_ = Lang_Text(kPortDropped, Str_LongToText(port));
        return true;
    }

    Chosen ChooseFrom(const ListSetting& setting) {
        listShown_ = true;
        Dialog_NewScreen(terminal_, setting.title);
        terminal_.WriteMsgAt(1, kFirstDialogRow, setting.explanation);
        const Chosen chosen = setting.choose(terminal_, kListRow);
        if (chosen || setting.askClear == TextId{}) return chosen;
        const int row = row_ > 0 ? row_ : terminal_.callerRows();
        return terminal_.AskChoice3Msg(setting.askClear, {}, Answer::Cancel, row) == Answer::Yes ? Chosen(0) : Chosen();
    }

    bool SetFromList(const ListSetting& setting) {
        const Chosen number = value_.empty() ? ChooseFrom(setting) : Str_ParseLong(value_);
        if (!value_.empty() && (!number || *number < 1 || !setting.isValid(ui_.board, *number))) {
            return Refuse(kNoSuchChoice, terminal_.Harmless(value_));
        }
        if (!number) return false;
        return Store([&](UserRec& user) { user.*setting.field = *number; });
    }

    bool SetEmulation() {
        if (!SetFromList(kEmulation)) return false;
        terminal_.SetEmulation(static_cast<Emulation>(ui_.user().emulation.get()));
        return true;
    }

    bool SetScreenLines() {
        std::int32_t lines = Number(kAskScreenLines, ui_.user().screenLines);
        if (lines < kFewestScreenLines || lines > kMostScreenLines) return false;
        if (terminal_.emulation() == Emulation::Rip) lines = std::min(lines, kMostRipScreenLines);
        if (!Store([&](UserRec& user) { user.screenLines = lines; })) return false;
        terminal_.settings().PlaceFixedRows(lines);
        terminal_.SetScreenCleared(true);
        return true;
    }

    bool SetPassword() {
        const std::string password = value_.empty() ? AskPassword(terminal_, kAskNewPassword, kNewPasswordLength, row_)
                                                    : Str_Upper(Str_Left(value_, kNewPasswordLength));
        if (!IsLongEnough(ui_.board, password)) {
            return Refuse(kPasswordTooShort, Str_LongToText(ui_.board.globData.minPasswordLength));
        }
        if (AskPassword(terminal_, kAskPasswordAgain, kNewPasswordLength, row_) != password) {
            return Refuse(kPasswordsDiffer);
        }
        const auto stored = User_Read(*ui_.databases.users, ui_.user().name);
        if (!stored || !KnowsOldPassword(terminal_, *stored, row_)) return Refuse(kWrongPassword);
        return Store([&](UserRec& user) { StorePassword(user, password); });
    }

    // Mail that is sent on to an area would not meet its access check.
    bool SetRedirect() {
        const std::string address = Text(kAskRedirect, ui_.user().redirect);
        if (!address.empty() && !(Addr_IsAddress(address) && Addr_IsValid(address))) return Refuse(kInvalidRedirect);
        return Store([&](UserRec& user) { user.redirect = address; });
    }

    bool SetFreeText() {
        const std::string text = Text(kAskFreeText, ui_.user().freeText);
        return !text.empty() && Store([&](UserRec& user) { user.freeText = text; });
    }

    bool SetNewSince() {
        const std::string date = Date_IsValidText(value_) ? value_
                                                          : terminal_.AskTextMsg(kAskNewSince, {}, {}, kDateLength,
                                                                                 LetterCase::AsTyped, row_);
        if (!Date_IsValidText(date) || !Store([&](UserRec& user) { user.newSince = Date_TextToSecs(date); })) {
            return false;
        }
        // The cached menus show what was new.
        Temp_ClearDir(ui_.board);
        return true;
    }

    UiContext& ui_;
    Terminal& terminal_;
    std::string value_;
    int row_;
    std::string message_;
    bool listShown_ = false;
};

}  // namespace

bool UserCmd_SetValue(UiContext& ui, std::int32_t id, std::string_view value, int row) {
    PortStat_SetActivityMsg(ui.board, kActivity);
    const auto user = User_Read(*ui.databases.users, ui.user().name);
    if (!user) return false;
    ui.user() = *user;
    return ValueCommand(ui, value, row).Run(Setting{id});
}

void UserCmd_MendRecord(const Board& board, UserRec& user) {
    const UserRec fresh = InitUserRec(board);
    const auto mend = [&](Le32& value, std::int32_t mended, std::string_view what) {
        User_LogMended(user, what, value, mended);
        value = mended;
    };
    for (const auto& [setting, what] :
         {std::pair{&kEmulation, "terminal"}, {&kLanguage, "language"}, {&kCharset, "character set"}}) {
        Le32& value = user.*setting->field;
        if (value < 1 || !setting->isValid(board, value)) mend(value, fresh.*setting->field, what);
    }
    if (user.screenLines < kFewestScreenLines || user.screenLines > kMostScreenLines) {
        mend(user.screenLines, fresh.screenLines, "screen lines");
    }
    if (user.emulation == static_cast<int>(Emulation::Rip) && user.screenLines > kMostRipScreenLines) {
        mend(user.screenLines, kMostRipScreenLines, "screen lines");
    }
    // A table number below 1 names the first table.
    for (const auto& [number, what] : {std::pair{&user.timeTable, "time table"},
                                       {&user.ratioTable, "ratio table"},
                                       {&user.costTable, "cost table"},
                                       {&user.crunchTable, "crunch table"}}) {
        if (*number < 1) mend(*number, 1, what);
    }
    static_cast<void>(User_GiveNewsRow(board, user));
}

bool UserCmd_ChangePassword(Terminal& terminal, UserRec& user, int row) {
    const Board& board = terminal.board();
    while (terminal.Online()) {
        const std::string password = AskPassword(terminal, kAskNewPassword, kNewPasswordLength, row);
        if (!IsLongEnough(board, password)) {
            if (!password.empty()) {
                const std::string minimum = Str_LongToText(board.globData.minPasswordLength);
                Dialog_ShowError(terminal, kPasswordTooShort, {std::string_view(minimum)}, row);
            } else if (terminal.AskChoice3Msg(kAskKeepPassword, {}, Answer::No, row) == Answer::Yes) {
                return false;
            }
        } else if (AskPassword(terminal, kAskPasswordAgain, kNewPasswordLength, row + 1) != password) {
            Dialog_ShowError(terminal, kPasswordsDiffer, {}, row + 1);
        } else if (!KnowsOldPassword(terminal, user, row + 2)) {
            Dialog_ShowError(terminal, kWrongPassword, {}, row + 2);
            return false;
        } else if (terminal.Online()) {
            StorePassword(user, password);
            return true;
        }
    }
    return false;
}

}  // namespace vlm
