// The files that go out besides the mail: those that the other side requests, and those on the sysop's send lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "mailer/mailer.h"

namespace vlm {

// What the send directory and its send lists hold, before Freq_Serve resolves the lists.
[[nodiscard]] std::int32_t Freq_BytesToSend(const Board& board);

// Resolves the send lists (*.TRA) of the send directory. The answering side first serves the request file (*.REQ) that
// has just been received, and writes the report. Gives the name of a list of all that is to be sent if the protocol
// takes one and there is more than the send directory; for other protocols the files are copied there.
[[nodiscard]] std::optional<std::string> Freq_Serve(const Mailer& mailer, const SystemRec& system,
                                                    std::int32_t protocol, Side side);

}  // namespace vlm
