#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "mailer/mailer.h"
#include "mailer/netcall_files.h"

namespace vlm {

enum class BufferClass : std::uint8_t;

// What one netcall sends. The send directory gets only copies: an original leaves the system's directory when its copy
// has been sent, and not before. The system's semaphore must be held all the while.
class Outbox {
public:
    Outbox(const Mailer& mailer, const SystemRec& system, Side side);

    // Fills the send directory with what the poll asks for, or else with an empty buffer. False, after a log line, when
    // there is to be no netcall.
    [[nodiscard]] bool ChooseBuffers(PollKind poll);

    // Deletes the originals of what was sent.
    void Settle(const Transferred& sent);

private:
    struct Choice;

    void Collect(const Choice& choice);
    void CollectBuffers(BufferClass mail);
    void CollectMatching(const std::string& mask);
    void CollectFile(const std::string& original, const std::string& sendName);
    void WriteEmptyBuffer() const;
    void DeleteSent(const std::string& original) const;
    void PutAway(const std::string& name) const;
    std::string SingleName() const;

    const Mailer& mailer_;
    const SystemRec& system_;
    Side side_;
    std::string systemDir_;
    std::string sendDir_;
    std::map<std::string, std::string> originals_;  // by the name of the copy
    std::set<std::string> sysopFiles_;              // which the sysop's command put into the send directory
    BufferClass singleClass_{};
};

}  // namespace vlm
