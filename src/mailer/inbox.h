#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "mailer/mailer.h"
#include "mailer/netcall_files.h"

namespace vlm {

// The port's receive directory. The other side deletes what it has sent, so a file that arrived whole is the only copy:
// it goes to the spooler, or waits in a subdirectory for the next netcall on this port. A note in the port directory
// tells that netcall what the files are, should this mailer be killed.
class Inbox {
public:
    explicit Inbox(const Mailer& mailer);

    // Moves on what earlier netcalls have left, and empties the directory. False when that would lose mail.
    [[nodiscard]] bool Prepare();

    // No transfer may begin unless this succeeds.
    [[nodiscard]] bool NoteBegun(const SystemRec& system, std::int32_t protocol);
    void NoteCompleted(const SystemRec& system);

    // Moves on the files that were received and deletes all others, or sets them aside if they may be whole. False if
    // any that counts did not reach the spooler.
    [[nodiscard]] bool Settle(const SystemRec& system, const Transferred& received);

    // For its lifetime the protocols write their DSZLOG to a file that no program's start empties.
    class DurableLog {
    public:
        explicit DurableLog(const Inbox& inbox);
        DurableLog(const DurableLog&) = delete;
        DurableLog& operator=(const DurableLog&) = delete;
        ~DurableLog();

    private:
        std::string usual_;
        std::string durable_;
    };

private:
    enum class Destination : bool { Spool, FidoInbound };

    bool Accepts(const SystemRec& system) const;
    bool WriteNote(const SystemRec& system, std::int32_t protocol, bool completed);
    void RecoverKilled();
    void SetAsideDoubtful();
    bool SetAside(const std::string& name, TextId why) const;
    std::string KeptDir(Destination destination) const;
    std::string DirectoryOf(Destination destination) const;
    bool Deliver(const std::string& file, const std::string& name, Destination destination);

    const Mailer& mailer_;
    std::string directory_;
    std::string noteName_;
    std::string logName_;
    std::set<Destination> busy_;  // not worth a second wait for the semaphore
};

}  // namespace vlm
