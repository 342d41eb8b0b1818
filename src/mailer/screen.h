// The mailer's screen: the log, the state of the netcall, and what passes on the line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "mailer/mailer.h"

namespace vlm {

struct NetcallStatus {
    std::string system;
    std::string number;
    int dialCount = 0;
    int failedLogins = 0;
    int failedTransfers = 0;
    int phoneEntry = 0;
    std::int32_t bytesToSend = 0;
    std::int32_t packer = 0;
    std::int32_t protocol = 0;
};

// Also sends the log's output to its panel.
void Mailer_Banner(Side side);
void Mailer_ShowStatus(const NetcallStatus& status);
// On the bottom edge of the line panel.
void Mailer_ShowPartner(Side side, std::string_view name);

// Hides the password field of every EMSI_DAT in a stream of characters, whatever the field holds.
class EmsiPasswordMask {
public:
    // What to show for the character: itself, "*" in its place, or nothing yet. A "}" within the first fields
    // waits for the next character, which tells whether it ends the field or belongs to it.
    [[nodiscard]] std::string Filter(char character);

private:
    std::string recent_;
    int fieldsToPassword_ = 0;  // 1 within the password
    bool braceWaiting_ = false;
};

// The port's character hook, which writes into the line panel.
class LineEcho {
public:
    void operator()(char character);

private:
    EmsiPasswordMask mask_;
};

}  // namespace vlm
