// EMSI_DAT, the packet in which each side of an EMSI handshake introduces itself, and what is chosen from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/records/system_rec.h"
#include "mailer/mailer.h"

namespace vlm {

inline constexpr std::string_view kNoCommonProtocol = "NCP";

struct EmsiRemoteRec {
    std::string addresses;
    std::string password;
    PollKind pickUp = PollKind::Mail;  // what the other side wants to be sent
    bool takesRequestsNow = true;
    bool holdsAll = false;  // the answering side holds all traffic (HAT), as peers do for a caller that they refuse
    bool allowsRequests = true;
    std::string compatibility;
    std::string mailer;
    std::string systemName;
    std::string location;
    std::string sysop;
    std::string phone;
};

[[nodiscard]] std::uint16_t Emsi_Crc16(std::string_view bytes);

// From "EMSI_DAT" up to the CRC.
[[nodiscard]] std::string Emsi_BuildDat(const Mailer& mailer, const SystemRec& system, PollKind poll,
                                        std::string_view protocols, Side side);
// What the answering side sends a caller that it refuses: no password, no protocol, and all traffic held.
[[nodiscard]] std::string Emsi_BuildRefusal(const Mailer& mailer, const SystemRec& system);
// Takes the fields in braces. Nothing unless the first is "EMSI". `side` is this system's.
[[nodiscard]] std::optional<EmsiRemoteRec> Emsi_ParseDat(std::string_view data, Side side);
// The packet with nothing of its password field, whatever that holds.
[[nodiscard]] std::string Emsi_WithoutPassword(std::string_view packet);

// Text on the line: "}" doubled, within an IDENT item "]" too, and the backslash and every byte outside 20h to 7Eh
// as a backslash and two hexadecimal digits. A "]" outside the items stays single, as peers take it so either way.
// Unescaping reads both doubled marks, and a doubled backslash, anywhere.
enum class EmsiPart { Field, IdentItem };
[[nodiscard]] std::string Emsi_Escape(std::string_view text, EmsiPart part);
[[nodiscard]] std::string Emsi_Unescape(std::string_view text);

// The caller's record, or one made from the template for unlisted systems.
[[nodiscard]] std::optional<SystemRec> Emsi_IdentifyRemote(const Mailer& mailer, const EmsiRemoteRec& remote);

// The protocols that this side offers, the preferred first, each by its EMSI code where it has one (ZMO for a record
// named ZMODEM). A protocol for text alone carries no mail, and is left out.
[[nodiscard]] std::string Emsi_ProtocolList(const Board& board, const SystemRec& system);
// The code of the system's own protocol when the other side offers it, else of the one of ours that the other side
// names first, which the record then keeps. Codes are compared whole. "NCP" when the other side names none of ours,
// or "NCP" itself.
[[nodiscard]] std::string Emsi_ChooseProtocol(const Board& board, SystemRec& system, std::string_view compatibility);

}  // namespace vlm
