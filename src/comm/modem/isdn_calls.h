#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "comm/port/fossil_port.h"
#include "foundation/util/timer.h"

namespace vlm {

class LinePort;

// Sorts the calls of an ISDN adapter by the port's ISDNEXT rules.
class IsdnCalls {
public:
    using Source = std::function<std::optional<CapiCallInfo>()>;

    explicit IsdnCalls(Source ringingCall) : ringingCall_(std::move(ringingCall)) {}

    // False when a rule claims the call that is ringing. If the rule also takes it, the call has been
    // served and ended by then. The line must have its modem.
    [[nodiscard]] bool IsForTheBox(LinePort& line);

private:
    Source ringingCall_;
    int callsInSeries_ = 0;
    TimerRec seriesTimer_;
};

// Whether a line of the file contains the number. An empty number is in no file.
[[nodiscard]] bool Isdn_NumberInFile(std::string_view path, std::string_view number);

}  // namespace vlm
