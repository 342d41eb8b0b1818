#include "session/login/login.h"

#include <optional>
#include <utility>

#include "comm/modem/line_port.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/port_status.h"
#include "foundation/io/text_file.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/account.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "session/login/guest.h"
#include "session/script/script.h"
#include "session/session.h"

namespace vlm {
namespace {

constexpr auto kLogAttempt = TextId{24000};
constexpr auto kLogName = TextId{24001};
constexpr auto kLogWrongPassword = TextId{24005};
constexpr auto kLogUnknownName = TextId{24006};
constexpr auto kLogNotOnList = TextId{24011};
constexpr auto kLogNotAdmitted = TextId{24012};
constexpr auto kLogNoTime = TextId{24013};
constexpr auto kLogTimeCut = TextId{24014};
constexpr auto kUnknownName = TextId{24100};
constexpr auto kWrongPassword = TextId{24101};
constexpr auto kAlreadyOnline = TextId{24104};
constexpr auto kLoggingIn = TextId{29904};

constexpr int kMaxName = 40;
constexpr int kMaxPassword = 20;
constexpr int kMaxNamePrompts = 6;
constexpr int kReadingPauseMs = 3000;

bool IsNetcallName(std::string_view name) { return name == "ZERBERUS" || name.starts_with("JANUS"); }

// The first line that names the user decides.
bool OnAllowList(const Board& board, const std::string& name) {
    const std::string path =
        board.portData.configDir.str() + "PORTUSER." + Str_LongToZeroText(board.portData.portNumber, 2);
    if (!board.portData.useAllowList || !Dos_FileExists(path)) return true;
    TextReader list = OpenTextFile(path);
    while (const auto line = list.ReadLine()) {
        const std::string entry = Str_Trim(*line);
        if (Str_EqualNoCase(entry, "-" + name)) break;
        if (Str_EqualNoCase(entry, name) || Str_EqualNoCase(entry, "+" + name)) return !name.empty();
    }
    return false;
}

class Login {
public:
    Login(Session& session, LoginPresets presets) : session_(session), presets_(std::move(presets)) {}

    bool Run() {
        if (!Session_Open(session_, {})) return false;
        Session_DeleteGuest(session_);
        PortStat_Set(board_, kOwnPort, PortCommand::Connect, "Init");
        PortStat_SetActivityMsg(board_, kLoggingIn);
        do {
            const std::optional<std::string> name = Identify();
            if (!terminal_.Online()) return false;
            if (!name || !OpenFor(*name)) return HangUp();
        } while (!Admitted());
        if (!HasTime()) return HangUp();

        Account_Charge(users(), session_.user(), session_.prices(), {booking::kLogin});
        Session_RunLoginMacro(session_);
        Script_Run(session_, "LOGIN.VBB");
        return !terminal_.sessionEnded();
    }

private:
    UserDb& users() { return *session_.databases().users; }

    void Log(TextId text, std::string_view name, int level) { Lang_LogText(text, {name}, level, LogCategory::Login); }

    // The name of the account that the caller has proved to be his.
    std::optional<std::string> Identify() {
        ShowLoginScreen();
        passwordTries_ = 0;
        for (int prompt = 1; prompt <= kMaxNamePrompts && passwordTries_ <= board_.globData.maxPasswordTries;
             ++prompt) {
            std::string name = AskName();
            if (!terminal_.Online()) break;
            Log(kLogName, name, 2);
            if (name == "LOGOFF" || name == "HANGUP") break;
            if (name == Guest_Name(board_) || name == "GAST") {
                return AllowedOnPort(Guest_Name(board_)) ? Session_Guest(session_) : std::nullopt;
            }
            if (IsNetcallName(name)) {
                Swap_RunCommandFlags(board_, &session_.line(), CommandLine("%E2"), true, true);
                break;
            }
            const bool proved = CheckUser(name);
            if (!AllowedOnPort(name)) break;
            if (proved) return name;
        }
        return std::nullopt;
    }

    void ShowLoginScreen() {
        Log(kLogAttempt, {}, 2);
        terminal_.SetEmulation(Emulation::Ansi);
        terminal_.SetColor(kColorWhite, kColorBlack);
        terminal_.ClearScreen();
        terminal_.NewLine();
        terminal_.ShowFile("LOGIN");
        terminal_.settings().inactivityLimit = board_.globData.loginTimeout;
        terminal_.settings().timingOff = true;
    }

    std::string AskName() {
        terminal_.NewLine();
        terminal_.NewLine();
        terminal_.Write("Username:");
        if (presets_.name.empty()) return terminal_.InputMasked(kMaxName, ' ', LetterCase::Upper);
        std::string name = Str_Upper(Str_Left(std::exchange(presets_.name, {}), kMaxName));
        terminal_.Write(name);
        return name;
    }

    std::string AskPassword() {
        ++passwordTries_;
        terminal_.NewLine();
        terminal_.Write("Passwort:");
        if (presets_.password.empty()) return terminal_.InputMasked(kMaxPassword, '.', LetterCase::Upper);
        terminal_.Write(std::string(presets_.password.size(), '.'));
        return Str_Upper(Str_Left(std::exchange(presets_.password, {}), kMaxPassword));
    }

    // A real name is replaced by its user's name.
    bool CheckUser(std::string& name) {
        const std::optional<UserRec> user = User_Find(users(), name);
        terminal_.NewLine();
        if (!user || !user->active || Guest_IsAccountName(board_, user->name)) {
            Log(kLogUnknownName, name, 1);
            terminal_.NewLine();
            terminal_.Write(Lang_Text(kUnknownName, {name}));
            return false;
        }
        name = user->name.str();
        if (board_.globData.refuseSecondLogin && !user->sysop && !PortStat_NotOnline(board_, name)) {
            terminal_.WriteMsg(kAlreadyOnline);
            return false;
        }
        const std::string password = AskPassword();
        if (!terminal_.Online()) return false;
        if (User_PasswordOk(*user, password)) return true;
        Log(kLogWrongPassword, name, 1);
        terminal_.NewLine();
        terminal_.WriteMsg(kWrongPassword);
        return false;
    }

    bool AllowedOnPort(const std::string& name) {
        if (OnAllowList(board_, name)) return true;
        Log(kLogNotOnList, name, 1);
        terminal_.ShowFile("PORTUSER");
        return false;
    }

    bool OpenFor(const std::string& name) {
        const GlobDataRec& global = board_.globData;
        terminal_.settings().inactivityLimit = terminal_.isLocal() ? global.localTimeout : global.remoteTimeout;
        terminal_.settings().timingOff = false;
        if (!Session_Open(session_, name)) {
            Log_Write("Error by init userdata for: " + name, 3, LogCategory::Login);
            return false;
        }
        const std::int32_t perCall = session_.timeLimits().minutesPerCall;
        if (!session_.user().sysop && presets_.minutes > 0 && (perCall <= 0 || presets_.minutes < perCall)) {
            session_.record().sessionLimit = presets_.minutes * kSecsPerMinute;
        }
        PortStat_SetOnline(board_, session_.portSession(), "Init");
        terminal_.ExpireUserLine();
        return true;
    }

    bool Admitted() {
        const UserRec& user = session_.user();
        if (user.active && (!user.applicant || board_.globData.admitApplicants)) return true;
        Log(kLogNotAdmitted, user.name, 1);
        terminal_.ShowFile(user.active ? "USRAPPLI" : "USRACTIV");
        // The next attempt clears the screen at once.
        Timer_Delay(kReadingPauseMs);
        if (!Session_Open(session_, {})) terminal_.EndSession();
        return false;
    }

    bool HasTime() {
        const TimeLeft left = User_SecsLeft(session_);
        if (left.seconds <= 0) {
            Log(kLogNoTime, session_.user().name, 2);
            terminal_.ShowFile("USRNTIME");
            return false;
        }
        if (left.cutBySession && session_.record().sessionLimit < kSecsPerDay) {
            Log(kLogTimeCut, session_.user().name, 3);
            terminal_.ShowFile("USRTRUNC");
        }
        return true;
    }

    bool HangUp() {
        Timer_Delay(kReadingPauseMs);
        session_.line().HangUp();
        terminal_.EndSession();
        return false;
    }

    Session& session_;
    Board& board_ = session_.board();
    Terminal& terminal_ = session_.terminal();
    LoginPresets presets_;
    int passwordTries_ = 0;
};

}  // namespace

bool Session_Login(Session& session, LoginPresets presets) { return Login(session, std::move(presets)).Run(); }

}  // namespace vlm
