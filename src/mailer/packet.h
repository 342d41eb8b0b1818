// The mail that the mailer writes itself: Fido type-2 packets (FTS-0001, FSC-0039) and ZConnect messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "mailer/mailer.h"

namespace vlm {

struct OwnMessage {
    std::string sender;  // "name@address", as is the next
    std::string recipient;
    std::string subject;
    std::optional<std::string> text;  // nothing: a packet without a message
};

// A name for a new packet in the directory, from the time and from who makes it (a system and its port): a packet of
// the next call never bears the name of one that may still wait in the other side's inbound, and one that another
// system or port makes in the same second hardly ever.
[[nodiscard]] std::string Pkt_NewName(std::string_view directory, std::string_view maker);

// Adds the message to the packet, which is made if it is missing.
[[nodiscard]] bool Pkt_AppendMessage(const OwnMessage& message, std::string_view password, const std::string& name);

// The same from this mailer to the system's sysop, in a new packet in the port's send directory.
[[nodiscard]] bool Fido_WriteToSysop(const Mailer& mailer, const SystemRec& system, std::string subject,
                                     std::optional<std::string> text);
void Fido_MakeZeroPacket(const Mailer& mailer, const SystemRec& system);

[[nodiscard]] bool ZcMsg_Write(const Board& board, const OwnMessage& message, std::string_view fileName);

}  // namespace vlm
