// One netcall, from either side.
#pragma once

#include <string_view>

#include "mailer/mailer.h"

namespace vlm {

struct NetcallOptions;

// The mailer's exit codes.
enum class NetcallResult {
    Done = 0,
    Failed = 1,     // also when received mail could not be handed to the spooler
    NoNetcall = 2,  // the caller gave no netcall's log-in name
};

[[nodiscard]] NetcallResult Netcall_DialPoll(const Mailer& mailer, const NetcallOptions& options);
// The line is connected. `loginName` is what the caller has typed already, if anything.
[[nodiscard]] NetcallResult Netcall_IncomingPoll(const Mailer& mailer, std::string_view loginName);

}  // namespace vlm
