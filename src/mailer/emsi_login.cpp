/*
 * Runs the EMSI handshake over a Dialogue for either side. The caller waits for a request, sends
 * its packet until it is acknowledged, then receives the other's and picks a protocol. The
 * answering side asks first, receives the caller's packet, checks who it is and prepares a reply,
 * which goes out later through Emsi_Reply; a refusal, or a reply without a common protocol, is
 * sent at once. Both share the same send and receive loops, which are bounded by a number of tries
 * and by a timer over the whole exchange.
 */
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "comm/port/async_port.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "foundation/util/timer.h"
#include "mailer/dialogue.h"
#include "mailer/emsi_dat.h"
#include "mailer/login.h"

namespace vlm {
namespace {

constexpr auto kTextNotEmsi = TextId{36003};
constexpr auto kTextBadCrc = TextId{36006};
constexpr auto kTextDataTimeout = TextId{36009};
constexpr auto kTextBadLength = TextId{36012};
constexpr auto kTextNoLength = TextId{36015};
constexpr auto kTextSending = TextId{36018};
constexpr auto kTextNotAcknowledged = TextId{36021};
constexpr auto kTextReceiving = TextId{36024};
constexpr auto kTextReceived = TextId{36027};
constexpr auto kTextBadPacket = TextId{36030};
constexpr auto kTextCalling = TextId{36033};
constexpr auto kTextCallerNoProtocol = TextId{36036};
constexpr auto kTextNoRequest = TextId{36039};
constexpr auto kTextAnswering = TextId{36045};
constexpr auto kTextAnswerNoProtocol = TextId{36048};
constexpr auto kTextWrongPassword = TextId{36051};
constexpr auto kTextUnknownCaller = TextId{36054};
constexpr auto kTextNoInquiry = TextId{36057};
constexpr auto kTextPacketRefused = TextId{36060};
constexpr auto kTextMayNotCall = TextId{35775};
constexpr auto kTextHoldsAll = TextId{36072};
constexpr auto kTextCarrierLost = TextId{36075};

using Sequence = std::string_view;
// In the short sequences the last four digits are what Emsi_Crc16 gives for the text between the
// asterisks and them, so another name needs other digits.
constexpr Sequence kReq = "**EMSI_REQA77E";
constexpr Sequence kInq = "**EMSI_INQC816";
constexpr Sequence kAck = "**EMSI_ACKA490";
constexpr Sequence kNak = "**EMSI_NAKEEC3";
constexpr Sequence kCli = "**EMSI_CLIF8AC";
constexpr Sequence kHeartbeat = "**EMSI_HBTEAEE";
// No CRC stands here, as the length, the data and then their CRC follow; ReadDat takes those.
constexpr Sequence kDat = "**EMSI_DAT";
constexpr Sequence kTwoEscapes = "\x1B\x1B";
constexpr Sequence kCancel = "\x18";
// An answering side that has refused our packet goes on to ask for a log-in by name.
constexpr Sequence kUserNamePrompt = "SERNAME:";
// One that turns us away for now says so, and hangs up.
constexpr Sequence kNotNowPrompt = kRefusalPrompts.substr(kRefusalPrompts.find('|') + 1);

// Three tries of 20 seconds use up the 60 of the exchange, so all six are reached only when tries
// end sooner.
constexpr int kDatTries = 6;
constexpr int kExchangeSeconds = 60;
constexpr int kTrySeconds = 20;
constexpr int kRequestWaits = 3;
constexpr int kInquiryWaits = 4;
constexpr int kInquirySeconds = 5;
constexpr int kRepeatPauseMs = 100;
constexpr std::size_t kHexDigits = 4;
// "EMSI_DAT" and the length.
constexpr std::string_view kDatHead = "EMSI_DAT0000";
constexpr std::int32_t kLengthTicks = 9;
constexpr std::int32_t kDataTicks = 72;
constexpr std::int32_t kShortestData = 31;
constexpr std::int32_t kLongestData = 2047;

void Emsi_SendSequence(Dialogue& dialogue, Sequence sequence) {
    Log_WriteVerbatim("Send: " + std::string(sequence), 3, LogCategory::Netcall);
    dialogue.Send(std::string(sequence) + '\r');
}

// The receiver may see both copies; Emsi_ReceiveDat for its part passes over a surplus ACK.
void SendTwice(Dialogue& dialogue, Sequence sequence) {
    Emsi_SendSequence(dialogue, sequence);
    Timer_Delay(kRepeatPauseMs);
    Emsi_SendSequence(dialogue, sequence);
}

// The one that came; empty for none.
Sequence Emsi_WaitSequence(Dialogue& dialogue, std::initializer_list<Sequence> sequences, std::int32_t ticks) {
    if (ticks <= 0 || !dialogue.Alive()) return {};
    // The number counts from 1 in the order of the list: 2 for {kReq, kAck, kNak} means kAck. A
    // sequence must not contain "|" itself, or the numbers would shift.
    const int number =
        dialogue.WaitFor(Str_Join(std::vector<std::string>(sequences.begin(), sequences.end()), "|"), ticks);
    return number > 0 ? std::data(sequences)[number - 1] : Sequence{};
}

TimerRec Started(int seconds) {
    TimerRec timer;
    Timer_StartSeconds(timer, seconds);
    return timer;
}

// The length in front counts the password: the copy gets the length of what it shows.
void LogPacket(std::string_view direction, std::string_view packet) {
    // ReadDat passes an empty packet for a damaged one. Without min, substr would then throw, as
    // the head's 12 characters lie beyond the end.
    const std::string shown = Emsi_WithoutPassword(packet.substr(std::min(kDatHead.size(), packet.size())));
    const std::string head = shown.empty() ? "" : Str_HexWord(static_cast<std::uint16_t>(shown.size()));
    Log_WriteVerbatim(std::string(direction) + ": **EMSI_DAT" + head + Mailer_Printable(shown), 2,
                      LogCategory::Netcall);
}

void Emsi_SendDat(Dialogue& dialogue, const std::string& packet) {
    dialogue.Send("**" + packet);
    // Drops what came in before the packet was complete, so that an old NAK is not taken for the
    // answer to this one. After the CRC it would be too late, as a quick ACK could be lost.
    dialogue.port().FlushInput();
    dialogue.Send(Str_HexWord(Emsi_Crc16(packet)) + '\r');
    LogPacket("Send", packet);
}

bool Emsi_SendDatUntilAck(Dialogue& dialogue, const std::string& packet) {
    Mailer_Note(kTextSending);
    const TimerRec overall = Started(kExchangeSeconds);
    for (int tries = 0; tries < kDatTries && !Timer_Expired(overall) && dialogue.Alive(); ++tries) {
        Timer_Delay(1000);
        const TimerRec thisTry = Started(kTrySeconds);
        Emsi_SendDat(dialogue, packet);
        // Starts as kReq only to enter the loop. A peer may still be repeating its request, which
        // is no answer to the packet, so the wait goes on with the time that is left. A NAK or
        // silence leads to the next try.
        Sequence answer = kReq;
        while (answer == kReq) {
            answer = Emsi_WaitSequence(dialogue, {kReq, kAck, kNak},
                                       std::min(Timer_TicksLeft(thisTry), Timer_TicksLeft(overall)));
        }
        if (answer == kAck) return true;
    }
    Mailer_Note(kTextNotAcknowledged);
    return false;
}

// Returning nullopt_t lets one helper end functions with different optional results, such as
// ReadDat and Emsi_Answer.
std::nullopt_t Failed(TextId reason, std::string_view detail = {}) {
    Mailer_Note(reason, detail);
    return std::nullopt;
}

// What follows "**EMSI_DAT".
std::optional<EmsiRemoteRec> ReadDat(Dialogue& dialogue, Side side) {
    const auto digits = dialogue.Read(kHexDigits, {}, kLengthTicks);
    if (!digits) return Failed(kTextNoLength);
    const std::int32_t length = Str_HexToLong(*digits);
    // The length comes from the other side and sets how much is read next, so it is checked before
    // that.
    if (length < kShortestData || length > kLongestData) return Failed(kTextBadLength);
    const auto size = static_cast<std::size_t>(length);
    // The four digits of the CRC follow the data directly: a length of 002A means 42 bytes of
    // data, and 46 are read.
    const auto rest = dialogue.Read(size + kHexDigits, {}, kDataTicks);
    if (!rest) return Failed(kTextDataTimeout);

    const std::string data = rest->substr(0, size);
    // The CRC also covers "EMSI_DAT" and the length digits, which are put back just as they came.
    const std::string packet = "EMSI_DAT" + *digits + data;
    const bool intact = Str_HexWord(Emsi_Crc16(packet)) == rest->substr(size);
    auto remote = intact ? Emsi_ParseDat(data, side) : std::nullopt;
    // In a damaged packet there is no telling where the password is, nor how long it is.
    LogPacket("Receive", remote ? packet : "");
    if (!remote) return Failed(intact ? kTextNotEmsi : kTextBadCrc);
    return remote;
}

// A handshake that the line's end cut short is logged as that, not as something that the other side failed to send.
bool NoteLostCarrier(Dialogue& dialogue) {
    // True only when the loss was noted, so that callers can log another reason otherwise. A
    // handshake aborted on this side is not put down to the line.
    if (dialogue.aborted() || dialogue.port().Carrier()) return false;
    Mailer_Note(kTextCarrierLost);
    return true;
}

std::optional<EmsiRemoteRec> Emsi_ReceiveDat(Dialogue& dialogue, Side side, bool* refused = nullptr) {
    Mailer_Note(kTextReceiving);
    const TimerRec overall = Started(kExchangeSeconds);
    for (int tries = 1; tries <= kDatTries && !Timer_Expired(overall) && dialogue.Alive(); ++tries) {
        // From the second try on, a NAK asks the other side to send its packet again.
        if (tries > 1) Emsi_SendSequence(dialogue, kNak);
        Sequence came = kHeartbeat;
        // Heartbeats and the second copy of an ACK say nothing about the packet and do not use up
        // a try. Each starts a new wait, but the overall timer still bounds them.
        while (came == kHeartbeat || came == kAck) {
            const std::int32_t ticks = std::min(kTrySeconds * kTicksPerSecond, Timer_TicksLeft(overall));
            // Only a caller can meet the prompts of an answering system, so only that side listens
            // for them.
            came =
                side == Side::Calling
                    ? Emsi_WaitSequence(dialogue, {kAck, kNak, kHeartbeat, kDat, kUserNamePrompt, kNotNowPrompt}, ticks)
                    : Emsi_WaitSequence(dialogue, {kAck, kNak, kHeartbeat, kDat}, ticks);
        }
        // `refused` stays false here, so Emsi_Caller reports a failed call and not a refusal.
        if (came == kNotNowPrompt) {
            Netcall_LogRefusal(2);
            return std::nullopt;
        }
        if (came == kUserNamePrompt) {
            Mailer_Log(kTextPacketRefused, 0, LogCategory::Caller);
            if (refused != nullptr) *refused = true;
            return std::nullopt;
        }
        // A NAK or silence uses up this try.
        if (came != kDat) continue;
        if (auto remote = ReadDat(dialogue, side)) {
            Mailer_Note(kTextReceived);
            Log_WriteVerbatim(Mailer_Printable(remote->systemName + ", " + remote->sysop + ", " + remote->mailer), 2,
                              LogCategory::Netcall);
            Timer_Delay(kRepeatPauseMs);
            // The sender repeats its packet until it sees an ACK.
            SendTwice(dialogue, kAck);
            return remote;
        }
        Mailer_Note(kTextBadPacket, Str_LongToText(tries));
    }
    NoteLostCarrier(dialogue);
    return std::nullopt;
}

bool AwaitRequest(Dialogue& dialogue) {
    // Clearing the input first means that CharReady, after the pause, tells only of what came
    // since. The carriage return is for a side that has stayed silent.
    dialogue.port().FlushInput();
    Timer_Delay(2000);
    if (!dialogue.port().CharReady()) dialogue.Send("\r");
    for (int waits = 0; waits < kRequestWaits && dialogue.Alive(); ++waits) {
        const Sequence came = Emsi_WaitSequence(dialogue, {kReq, kCli}, kTrySeconds * kTicksPerSecond);
        if (came == kCli) return false;
        if (came == kReq) {
            Emsi_SendSequence(dialogue, kInq);
            return true;
        }
        // After 20 seconds without a request the inquiry goes out unasked, and then the wait
        // starts again.
        SendTwice(dialogue, kInq);
    }
    return false;
}

bool AwaitInquiry(Dialogue& dialogue) {
    Mailer_Note(kTextAnswering);
    for (int waits = 0; waits < kInquiryWaits && dialogue.Alive(); ++waits) {
        // The request is repeated for each wait, so a silent caller gets four of them within about
        // 20 seconds.
        Emsi_SendSequence(dialogue, kReq);
        const Sequence came =
            Emsi_WaitSequence(dialogue, {kInq, kCli, kTwoEscapes, kCancel}, kInquirySeconds * kTicksPerSecond);
        // The line end sent after the sequence would otherwise be left for whatever reads from the
        // line next.
        if (came == kCli) dialogue.SkipLineEnd();
        // Anything but an inquiry means the caller does not want EMSI, which ends the wait without
        // the note below.
        if (!came.empty()) return came == kInq;
    }
    if (!NoteLostCarrier(dialogue)) Mailer_Note(kTextNoInquiry);
    return false;
}

// Letter case counts. A caller of our own kind sends the password in capitals, so that spelling of it is the
// system's password too.
bool IsLinkPassword(std::string_view received, const SystemRec& system) {
    return received == system.password.view() || received == Str_Upper(system.password.view());
}

}  // namespace

EmsiCall Emsi_Caller(const Mailer& mailer, Dialogue& dialogue, SystemRec& system, PollKind poll) {
    Mailer_Note(kTextCalling);
    // The log blames a missing request only if the line is still up.
    if (!AwaitRequest(dialogue)) {
        if (!NoteLostCarrier(dialogue)) Mailer_Log(kTextNoRequest, 3, LogCategory::Netcall);
        return EmsiCall::Failed;
    }
    const std::string protocols = Emsi_ProtocolList(mailer.board, system);
    if (!Emsi_SendDatUntilAck(dialogue, Emsi_BuildDat(mailer, system, poll, protocols, Side::Calling))) {
        return EmsiCall::Failed;
    }
    bool refused = false;
    const auto remote = Emsi_ReceiveDat(dialogue, Side::Calling, &refused);
    if (!remote) return refused ? EmsiCall::Refused : EmsiCall::Failed;
    // Has to come before the choice of protocol: a refusal names "NCP" too, and would otherwise be
    // reported as a failed call.
    if (remote->holdsAll) {
        Mailer_Log(kTextHoldsAll, 0, LogCategory::Caller);
        return EmsiCall::Refused;
    }
    // The choice also stores the protocol number in `system`, which is the caller's record.
    if (Emsi_ChooseProtocol(mailer.board, system, remote->compatibility) != kNoCommonProtocol) return EmsiCall::Agreed;
    Mailer_Note(kTextCallerNoProtocol);
    return EmsiCall::Failed;
}

std::optional<EmsiAnswer> Emsi_Answer(const Mailer& mailer, Dialogue& dialogue, std::string_view loginName) {
    // A caller who logged in under the EMSI name has already shown that it wants EMSI, so the
    // inquiry is not awaited.
    if (loginName != kEmsiLoginName && !AwaitInquiry(dialogue)) return std::nullopt;
    Emsi_SendSequence(dialogue, kReq);
    const auto remote = Emsi_ReceiveDat(dialogue, Side::Answering);
    if (!remote) return std::nullopt;

    auto system = Emsi_IdentifyRemote(mailer, *remote);
    if (!system) return Failed(kTextUnknownCaller, remote->addresses);
    // A record made from the template has had its password cleared, so there is nothing to compare
    // for an unlisted system.
    if (!system->unlisted) {
        // Told at once, a caller need not wait for a packet that will not come.
        const auto refuse = [&](TextId reason) {
            Mailer_Note(reason, system->shortName);
            // Whether the refusal is acknowledged makes no difference, as the answer is given up
            // either way.
            static_cast<void>(Emsi_SendDatUntilAck(dialogue, Emsi_BuildRefusal(mailer, *system)));
            return std::nullopt;
        };
        if (!system->netcallsAllowed) return refuse(kTextMayNotCall);
        if (!IsLinkPassword(remote->password, *system)) return refuse(kTextWrongPassword);
    }
    // Must run before the record is copied into the answer, as it writes the chosen protocol
    // number into it. The reply then names just that one code.
    const std::string protocol = Emsi_ChooseProtocol(mailer.board, *system, remote->compatibility);
    EmsiAnswer answer{{*system, remote->pickUp},
                      Emsi_BuildDat(mailer, *system, remote->pickUp, protocol, Side::Answering)};
    // The reply is not sent yet; that is left to Emsi_Reply.
    if (protocol != kNoCommonProtocol) return answer;
    // Without a common protocol the reply is sent right here, so that the caller learns of it from
    // the "NCP". The note is written only if the caller acknowledged.
    if (Emsi_Reply(dialogue, answer)) Mailer_Note(kTextAnswerNoProtocol);
    return std::nullopt;
}

bool Emsi_Reply(Dialogue& dialogue, const EmsiAnswer& answer) { return Emsi_SendDatUntilAck(dialogue, answer.reply); }

}  // namespace vlm
