// The repair of a Netcall 3.8 buffer. A length that lands on a sound header whose recipient begins there, or on the end
// of the buffer, is trusted; elsewhere the places in the stretch behind where a header could begin are collected, and
// the chain chooser (repair/resync.h) takes the chain of messages that explains the most bytes.
#pragma once

#include <string>

#include "repair/buffer_files.h"
#include "repair/tolvarn/call_header.h"

namespace vlm::repair {

struct CallRepairOptions {
    bool dropFaultySenders = false;
    bool dropFaultyMessageIds = false;
    bool personalOnly = false;
};

struct CallRepairCounts {
    long messages = 0;
    long personal = 0;
    long errors = 0;
    bool aborted = false;
};

// What the repair needs of the program around it.
class CallRepairUser {
public:
    virtual ~CallRepairUser() = default;
    virtual void ShowHeader(const CallHeader& header, const CallRepairCounts& counts) = 0;
    virtual void ShowError(const std::string& text) = 0;
    virtual bool WantsAbort() = 0;
    // Asked for only when there is damage.
    virtual Sink& ErrorFile() = 0;
};

// Each message goes whole to the output or whole to the error file, but for one that `personalOnly` leaves out.
// Throws IoFailure.
CallRepairCounts RepairCallBuffer(Source& input, Sink& output, const CallRepairOptions& options, CallRepairUser& user);

}  // namespace vlm::repair
