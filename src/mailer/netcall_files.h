// What sent and received files have in common.
#pragma once

#include <string>
#include <string_view>

#include "comm/modem/transfer.h"

namespace vlm {

struct SystemRec;

enum class WithLists : bool { No, Yes };  // send lists and requests

// Whether a name in capitals is that of mail, as the system's netcall format has it.
[[nodiscard]] bool Netcall_IsNetcallFile(const SystemRec& system, std::string_view name, WithLists lists);

// Copies mail to the port's directory for copies, if the system's record asks for that.
void Netcall_KeepCopy(const Board& board, const SystemRec& system, const std::string& name, XferDirection direction);

// Which files of one direction went through.
struct Transferred {
    bool all = false;
    bool complete = false;  // the call went well, and the send lists are done with
    XferLogList named;
    bool doubtful = false;  // no telling whether the others are whole: they are set aside, not deleted
    XferLogList uncounted;  // came whole but do not count, and the other side may have deleted them: set aside

    // A protocol's log names the files in capitals.
    [[nodiscard]] bool Has(std::string_view name) const;
};

}  // namespace vlm
