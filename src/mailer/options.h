// The mailer's command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "comm/modem/line_port.h"
#include "mailer/mailer.h"

namespace vlm {

struct NetcallOptions {
    std::string system;
    PollKind pollKind = PollKind::Mail;
    std::uint8_t phoneMask = 1;  // the lowest bit is the first phone entry
    std::int32_t delaySeconds = 10;
    std::int32_t tries = 10;
    std::int32_t mostFailures = 3;  // of log-ins, and as many of transfers
};

struct MailerOptions {
    bool calling = false;
    bool answering = false;
    std::string loginName;  // what the caller has typed already
    NetcallOptions netcall;
    LineOverrides line;
    std::string commandLine;  // for the log
};

[[nodiscard]] MailerOptions Mailer_ReadOptions(const std::vector<std::string>& arguments);
void Mailer_ShowHelp();

}  // namespace vlm
