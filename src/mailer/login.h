// The two ways in which systems log in to each other: the EMSI handshake (FSC-0056), and the prompts of the Zerberus
// and Janus mailboxes. After each of these has succeeded, the transfer protocol is due.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/records/system_rec.h"
#include "mailer/mailer.h"

namespace vlm {

class Dialogue;

// The log-in name of a caller who has begun with EMSI already.
inline constexpr std::string_view kEmsiLoginName =
    "\x01"
    "EMSI";

struct NetCaller {
    SystemRec system;
    PollKind poll = PollKind::Mail;
};

// How a call's EMSI handshake ended. Refused: the called system asked for a log-in by name instead, for our password,
// our address or our right to call, which counts as a failed log-in.
enum class EmsiCall { Failed, Refused, Agreed };

// May choose the system's protocol.
[[nodiscard]] EmsiCall Emsi_Caller(const Mailer& mailer, Dialogue& dialogue, SystemRec& system, PollKind poll);

// A caller that has introduced itself, and our EMSI_DAT for it, which agrees on a protocol. It is sent once the
// caller's buffers are ours, so that a busy port can still turn the caller away with a line that it understands.
struct EmsiAnswer {
    NetCaller caller;
    std::string reply;
};
// Nothing for a caller that it refuses, or that offers none of our protocols; such a caller has been told.
[[nodiscard]] std::optional<EmsiAnswer> Emsi_Answer(const Mailer& mailer, Dialogue& dialogue,
                                                    std::string_view loginName);
// False when the caller does not acknowledge it.
[[nodiscard]] bool Emsi_Reply(Dialogue& dialogue, const EmsiAnswer& answer);

[[nodiscard]] bool Zer_LoginCaller(const Board& board, Dialogue& dialogue, const SystemRec& system, PollKind poll);

struct ZerLogin {
    std::optional<NetCaller> caller;
    bool noNetcall = false;  // the caller never gave a netcall's log-in name
};

// Hangs up on a caller that it refuses. For one that it admits, Zer_AnswerHandshake follows once the buffers are ready.
[[nodiscard]] ZerLogin Zer_LoginAnswer(const Mailer& mailer, Dialogue& dialogue, std::string_view loginName);
[[nodiscard]] bool Zer_AnswerHandshake(LinePort& line, Dialogue& dialogue);

// What the answering side says when it turns a caller away, for good or for now.
inline constexpr std::string_view kRefusedLine = "Netzzugriff Verweigert";
inline constexpr std::string_view kNotNowLine = "Netzzugriff zur Zeit nicht moeglich";
// The same as the calling side waits for them, and the log line that tells which came: 1 or 2.
inline constexpr std::string_view kRefusalPrompts = "NETZZUGRIFF VERWEIGERT|NETZZUGRIFF ZUR ZEIT NICHT MOEGLICH";
void Netcall_LogRefusal(int which);

// Sends the text, leaves the caller time to read it, and hangs up.
void Zer_Refuse(LinePort& line, Dialogue& dialogue, std::string_view text);

// What SYSALIAS.CFG makes of a system name.
[[nodiscard]] std::string Zer_ReadAlias(const Board& board, std::string_view received);

}  // namespace vlm
