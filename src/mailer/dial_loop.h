#pragma once

#include <cstdint>

#include "mailer/mailer.h"

namespace vlm {

class Exchange;
struct NetcallOptions;

// The phone entry, from 1, that the mask selects after the current one, going round. The first if it selects none.
[[nodiscard]] int Netcall_NextPhoneEntry(std::uint8_t mask, int current);

// Dials, logs in and transfers until that succeeds, a limit is reached or the sysop gives up.
[[nodiscard]] bool Netcall_DialLoop(const Mailer& mailer, SystemRec& system, const NetcallOptions& options,
                                    Exchange& exchange);

}  // namespace vlm
