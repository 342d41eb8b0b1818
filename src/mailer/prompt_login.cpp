/*
 * Logs in to a netcall by plain prompts, from either side. The caller's side, CallerLogin, waits
 * for one of the known prompts, answers it and counts, until it is admitted, refused or past a
 * limit. The answering side asks for a log-in name, a system name and a password in
 * Zer_LoginAnswer. It then announces that it is packing, and later calls Zer_AnswerHandshake when
 * its buffers are ready. Its NAK ends the caller's wait, the caller sends a serial number, and an
 * ACK completes the log-in.
 */
#include "comm/modem/line_port.h"
#include "foundation/io/text_file.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/util/strings.h"
#include "foundation/util/timer.h"
#include "mailer/dialogue.h"
#include "mailer/login.h"

namespace vlm {
namespace {

constexpr auto kTextSendingName = TextId{35718};
constexpr auto kTextSendingSystem = TextId{35721};
constexpr auto kTextSendingPassword = TextId{35724};
constexpr auto kTextAdmitted = TextId{35727};
constexpr auto kTextWaitingForBuffers = TextId{35730};
constexpr auto kTextBuffersReady = TextId{35733};
constexpr auto kTextSendingSerial = TextId{35736};
constexpr auto kTextSerialRefused = TextId{35739};
constexpr auto kTextSerialAccepted = TextId{35742};
constexpr auto kTextNeverReady = TextId{35745};
constexpr auto kTextDecliningEmsi = TextId{35748};
constexpr auto kTextNoPrompt = TextId{35751};
constexpr auto kTextLoginFailed = TextId{35754};
constexpr auto kTextAskingName = TextId{35757};
constexpr auto kTextAskingSystem = TextId{35760};
constexpr auto kTextSystemGiven = TextId{35763};
constexpr auto kTextAskingPassword = TextId{35766};
constexpr auto kTextPasswordGiven = TextId{35769};
constexpr auto kTextPasswordRight = TextId{35772};
constexpr auto kTextMayNotCall = TextId{35775};
constexpr auto kTextMayNotCallLine = TextId{35778};
constexpr auto kTextRefused = TextId{35781};
constexpr auto kTextAskingSerial = TextId{35784};
constexpr auto kTextSerialGiven = TextId{35787};
constexpr auto kTextTurnedAway = TextId{35790};

constexpr std::string_view kAck = "\x06";
constexpr std::string_view kNak = "\x15";
constexpr std::string_view kCancel = "\x18";
// Four digits and their sum.
constexpr std::string_view kSerialNumber = "0000\xC0";
constexpr int kAnswerPauseMs = 500;
constexpr int kRefusalMs = 5000;

// WaitFor gives the place of the text that came, counted from 1, or 0 for none, and React takes it
// as a Prompt. A text added here needs its enumerator at the same place. SERNAME: and OGIN: still
// match when the first letter of the prompt is lost.
constexpr std::string_view kPrompts =
    "SERNAME:|SYSTEMNAME:|PASSWORD:|PASSWORT:|RUNNING ARC|NETZZUGRIFF VERWEIGERT|"
    "NETZZUGRIFF ZUR ZEIT NICHT MOEGLICH|**EMSI_REQA77E|OGIN:";
// In the order of kPrompts.
enum class Prompt { None, UserName, SystemName, Password, Passwort, RunningArc, Refused, NotNow, EmsiRequest, Login };

// The log-in name also tells the other side which mail is wanted. JANUS2P asks for private mail,
// JANUS2N for news, and JANUS2H says that the caller only delivers.
std::string_view LoginName(const SystemRec& system, PollKind poll) {
    using enum EventKind;
    switch (system.format) {
        case NetcallFormat::Netcall:
            return "ZERBERUS";
        case NetcallFormat::Janus:
            return "JANUS";
        case NetcallFormat::JanusPlus:
            return "JANUS2";
        case NetcallFormat::JanusExt:
            if (poll == Private || poll == ReceivePrivate) return "JANUS2P";
            if (poll == News || poll == ReceiveNews) return "JANUS2N";
            return poll >= SendMail && poll <= SendNews ? "JANUS2H" : "JANUS2";
        default:
            return "";
    }
}

// The other half of LoginName, seen from the answering side, so directions are reversed. A caller
// who polls with ReceivePrivate types JANUS2P, which here becomes SendPrivate.
std::optional<PollKind> PollOfName(std::string_view typed) {
    const std::string name = Str_Upper(typed);
    if (name == "JANUS" || name == "JANUS2" || name == "ZERBERUS") return PollKind::Mail;
    if (name == "JANUS2P") return PollKind::SendPrivate;
    if (name == "JANUS2N") return PollKind::SendNews;
    if (name == "JANUS2H") return PollKind::ReceiveMail;
    return std::nullopt;
}

// The caller's log-in as a small state machine. React moves state_ away from Talking, and Run
// stops when that happens.
class CallerLogin {
public:
    CallerLogin(const Board& board, Dialogue& dialogue, const SystemRec& system, PollKind poll)
        : board_(board), dialogue_(dialogue), system_(system), poll_(poll) {}

    bool Run() {
        dialogue_.port().FlushOutput();
        Timer_Delay(2000);
        dialogue_.Send(kCancel);
        // If this read brings nothing, a carriage return prods the other side into showing its
        // prompt.
        if (!dialogue_.Read(20, "LUlu", kAnswerTicks)) {
            dialogue_.port().FlushInput();
            dialogue_.Send("\r");
        }
        // If a limit or a lost line ends the loop, state_ is still Talking, and the result is
        // false.
        while (state_ == State::Talking && WithinLimits() && dialogue_.Alive()) {
            React(static_cast<Prompt>(dialogue_.WaitFor(kPrompts, kAnswerTicks)));
        }
        return state_ == State::Admitted;
    }

private:
    enum class State { Talking, Admitted, Refused };
    static constexpr int kMostSerials = 10;

    static void Note(TextId text, int level = 2) { Mailer_Log(text, level, LogCategory::Caller); }

    // The counts rise after each answer and are tested before the next wait. With a limit of 3 a
    // fourth password still goes out, and then the loop ends.
    bool WithinLimits() const {
        return names_ <= 10 && systemNames_ <= 3 && passwords_ <= 3 && timeouts_ <= 4 && serials_ <= kMostSerials &&
               emsiRequests_ <= 10;
    }

    void Answer(TextId note, std::string_view text, int& count, Secrecy secrecy = Secrecy::Shown) {
        Note(note);
        dialogue_.Send(std::string(text) + '\r', secrecy);
        Timer_Delay(kAnswerPauseMs);
        ++count;
    }

    void React(Prompt prompt) {
        switch (prompt) {
            case Prompt::UserName:
            case Prompt::Login:
                // Drops what has already come in, such as a repeat of the prompt, which would
                // otherwise be answered a second time.
                dialogue_.port().FlushInput();
                return Answer(kTextSendingName, LoginName(system_, poll_), names_);
            case Prompt::SystemName:
                return Answer(kTextSendingSystem, Str_Upper(board_.globData.boxName), systemNames_);
            case Prompt::Password:
            case Prompt::Passwort:
                return Answer(kTextSendingPassword, system_.password, passwords_, Secrecy::Masked);
            case Prompt::RunningArc:
                return Handshake();
            case Prompt::Refused:
            case Prompt::NotNow:
                // The numbers are those of Netcall_LogRefusal: 1 for refused, anything else for
                // not now.
                Netcall_LogRefusal(prompt == Prompt::Refused ? 1 : 2);
                state_ = State::Refused;
                return;
            case Prompt::EmsiRequest:
                Note(kTextDecliningEmsi, 5);
                dialogue_.Send("**EMSI_CLIF8AC\r");
                Timer_Delay(200);
                // Requests have a count of their own, so a side that keeps repeating them cannot
                // hold the loop for ever.
                ++emsiRequests_;
                return;
            case Prompt::None:
                // Silence is no failure at once; the fifth wait without a known prompt ends the
                // log-in.
                Note(kTextNoPrompt);
                dialogue_.port().FlushInput();
                ++timeouts_;
                return;
        }
    }

    // The other side packs its buffers meanwhile, or finds them busy and says so.
    bool AwaitReady() {
        // NAK comes first in the list, so 1 means ready. The refusal texts follow from 2, and
        // taking off 1 gives the number that Netcall_LogRefusal expects.
        const std::string awaited = std::string(kNak) + '|' + std::string(kRefusalPrompts);
        // Each round waits a second at most, so arcWaitCount is roughly the patience in seconds:
        // 120 allows about two minutes.
        for (int waits = 0; waits < system_.arcWaitCount && dialogue_.Alive(); ++waits) {
            const int came = dialogue_.WaitFor(awaited, kTicksPerSecond);
            if (came == 1) return dialogue_.Alive();
            if (came > 1) {
                Netcall_LogRefusal(came - 1);
                return false;
            }
        }
        Note(kTextNeverReady, 0);
        return false;
    }

    void Handshake() {
        Note(kTextAdmitted);
        Note(kTextWaitingForBuffers);
        if (!AwaitReady()) {
            state_ = State::Refused;
            return;
        }
        Note(kTextBuffersReady);
        // The serial number goes out at least once. Both a NAK and silence count as a refusal and
        // lead to another try.
        do {
            Note(kTextSendingSerial);
            dialogue_.Send(kSerialNumber);
            if (dialogue_.WaitFor(std::string(kAck) + '|' + std::string(kNak), kAnswerTicks) == 1) {
                Note(kTextSerialAccepted);
                state_ = State::Admitted;
                return;
            }
            // When the tries run out, state_ stays Talking, and Run decides by its limits whether
            // to wait for more prompts.
            Note(kTextSerialRefused);
        } while (++serials_ < kMostSerials && dialogue_.Alive());
    }

    const Board& board_;
    Dialogue& dialogue_;
    const SystemRec& system_;
    PollKind poll_;
    State state_ = State::Talking;
    int names_ = 0;
    int systemNames_ = 0;
    int passwords_ = 0;
    int timeouts_ = 0;
    int serials_ = 0;
    int emsiRequests_ = 0;
};

// On the answering side, the answer to the last prompt of each kind no longer counts.
constexpr int kNamePrompts = 6;
// Ten system names may be asked for, but the tenth answer is dropped, so nine can lead to a
// log-in.
constexpr int kSystemPrompts = 10;
constexpr int kPasswordPrompts = 3;
constexpr int kSerialPrompts = 5;

void Say(Dialogue& dialogue, std::string_view text) {
    dialogue.Send(text);
    Log_ShowLine(Str_Trim(text));
}

std::optional<std::string> Ask(Dialogue& dialogue, TextId note, std::string_view prompt, std::size_t most,
                               Secrecy secrecy = Secrecy::Shown) {
    Mailer_Log(note, 1, LogCategory::Called);
    Say(dialogue, prompt);
    return dialogue.ReadLine(most, secrecy);
}

// Asks for a system and its password until both fit. Nothing is returned when the tries run out,
// the line is lost or the system may not call.
std::optional<SystemRec> AskSystem(const Mailer& mailer, Dialogue& dialogue) {
    int passwordPrompts = 0;
    for (int prompts = 1; dialogue.Alive(); ++prompts) {
        const auto name = Ask(dialogue, kTextAskingSystem, "\r\nSystemname:", 64);
        if (prompts == kSystemPrompts) break;
        // An empty-handed read still uses up one of the prompts, because the loop counts before it
        // asks again.
        if (!name) continue;
        Mailer_Log(kTextSystemGiven, 0, LogCategory::Called, *name);
        // The alias is applied before the lookup, so a system may call under a name that its
        // record does not have.
        auto system = Sys_ReadAny(*mailer.databases.systems, Zer_ReadAlias(mailer.board, *name));
        if (!system) continue;
        if (!system->netcallsAllowed) {
            Mailer_Log(kTextMayNotCall, 0, LogCategory::Called, system->shortName);
            Say(dialogue, "\r\n" + Lang_SysText(kTextMayNotCallLine));
            break;
        }
        const auto password = Ask(dialogue, kTextAskingPassword, "\r\nPasswort:", 10, Secrecy::Masked);
        // The count runs on across different system names. It is tested before the password is
        // compared, so only the first two passwords can admit a caller.
        if (++passwordPrompts == kPasswordPrompts) break;
        Log_ShowLine("*******");
        Mailer_Log(kTextPasswordGiven, 0, LogCategory::Called);
        if (password && Str_EqualNoCase(*password, system->password)) return system;
    }
    return std::nullopt;
}

}  // namespace

bool Zer_LoginCaller(const Board& board, Dialogue& dialogue, const SystemRec& system, PollKind poll) {
    if (CallerLogin(board, dialogue, system, poll).Run()) return true;
    Mailer_Log(kTextLoginFailed, 0, LogCategory::Caller);
    return false;
}

ZerLogin Zer_LoginAnswer(const Mailer& mailer, Dialogue& dialogue, std::string_view loginName) {
    // A name that was typed before the mailer started saves the first question. If it is unknown,
    // the caller is asked as usual.
    auto poll = PollOfName(loginName);
    int prompts = 0;
    while (!poll && prompts < kNamePrompts && dialogue.Alive()) {
        ++prompts;
        poll = PollOfName(Ask(dialogue, kTextAskingName, "\r\nUsername:", 40).value_or(""));
    }
    // A right name at the sixth prompt leaves prompts at 6 and is turned down here, although poll
    // is set.
    if (const auto system = poll && prompts < kNamePrompts ? AskSystem(mailer, dialogue) : std::nullopt) {
        Mailer_Log(kTextPasswordRight, 1, LogCategory::Called);
        dialogue.Send("\r\n\r\n");
        // The caller's side waits for RUNNING ARC as the sign that it has been admitted.
        for (int line = 0; line < 4; ++line) Say(dialogue, "Running ARC....\r\n");
        // The lines must have left the port before the caller of this function goes on with the
        // packing.
        mailer.line.DrainOutput();
        return {.caller = NetCaller{*system, *poll}};
    }
    if (dialogue.Alive()) {
        Mailer_Log(kTextRefused, 0, LogCategory::Called);
        Zer_Refuse(mailer.line, dialogue, "\r\n" + std::string(kRefusedLine));
    }
    // Tells a caller without any netcall name from one who gave a name but failed later.
    return {.noNetcall = !poll};
}

bool Zer_AnswerHandshake(LinePort& line, Dialogue& dialogue) {
    for (int prompts = 1;; ++prompts) {
        Mailer_Log(kTextAskingSerial, 1, LogCategory::Called);
        dialogue.Send(kNak);
        // Any five bytes count as an answer; their value is not compared. CallerLogin sends four
        // times the digit 0 and their sum, 4 * 0x30 = 0xC0.
        const bool answered = dialogue.Read(kSerialNumber.size(), {}, kAnswerTicks).has_value();
        // This test comes before the one for an answer, so a reply to the fifth NAK is too late
        // and the line is hung up.
        if (prompts == kSerialPrompts || !dialogue.Alive()) {
            line.HangUp();
            return false;
        }
        if (answered) break;
    }
    Mailer_Log(kTextSerialGiven, 1, LogCategory::Called);
    dialogue.Send(kAck);
    return true;
}

void Netcall_LogRefusal(int which) {
    Mailer_Log(kTextTurnedAway, 0, LogCategory::Caller, which == 1 ? kRefusedLine : kNotNowLine);
}

// The pause gives the text time to get through the modems; hanging up at once could cut it off.
void Zer_Refuse(LinePort& line, Dialogue& dialogue, std::string_view text) {
    Say(dialogue, text);
    Timer_Delay(kRefusalMs);
    line.HangUp();
}

// With a line "OLDBOX = NewBox", a caller named oldbox is looked up as NEWBOX. A name without an
// entry comes back as it was received.
std::string Zer_ReadAlias(const Board& board, std::string_view received) {
    std::string name(received);
    for (std::string line : ReadAllLines(board.portData.configDir.str() + "SYSALIAS.CFG")) {
        Str_RemoveChars(" \t", line);
        const std::size_t equals = line.find('=');
        // The comparison is with the name received, not with an alias already found, so aliases do
        // not chain. The loop goes on after a match, and the last matching line wins.
        if (line.starts_with('#') || equals == std::string::npos ||
            !Str_EqualNoCase(line.substr(0, equals), received)) {
            continue;
        }
        name = Str_Left(Str_Upper(line.substr(equals + 1)), 64);
        Log_WriteVerbatim("Alias: " + name + " for Systemname: " + std::string(received) + " used", 1,
                          LogCategory::Netcall);
    }
    return name;
}

}  // namespace vlm
