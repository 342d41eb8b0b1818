#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "mailer/inbox.h"
#include "mailer/mailer.h"
#include "mailer/outbox.h"
#include "platform/process.h"

namespace vlm {

// The files of one netcall, from the emptying of the port's two directories to the clean-up. The system's semaphore
// must be held all the while.
class Exchange {
public:
    Exchange(const Mailer& mailer, const SystemRec& system, Side side);

    // Nothing else may be called unless this succeeds.
    [[nodiscard]] bool ClearDirs();
    [[nodiscard]] bool ChooseBuffers(PollKind poll) { return outbox_.ChooseBuffers(poll); }

    // Runs the protocol in both directions. The calling side may try again on a new connection. Once it has gone
    // well, the call is complete: from then on a hang-up or a signal waits until this exchange ends, so that the
    // call is booked and its after-command run as for any call that ended well.
    [[nodiscard]] bool Transfer(std::int32_t protocol);
    // The sysop's own program has made the call. What it leaves in the receive directory, the next netcall moves on.
    void NoteExternalSuccess();

    // The clean-up, by the outcome so far. False if a received file did not reach the spooler.
    [[nodiscard]] bool AfterSession();

    std::int32_t BytesToSend() const;
    std::int32_t BytesReceived() const;

private:
    enum class Outcome { NoTransfer, Running, Failed, Succeeded };

    bool RunProtocol();
    bool Send();
    bool Receive();
    bool SentWhole() const;
    bool HasFlag(ProtocolFlag flag) const;
    const std::string& SendArgument();
    bool MayLookDoneToPeer() const;
    Transferred WhatWent(XferDirection direction) const;
    Transferred WhatWentByExitCode(XferDirection direction) const;
    void Log(TextId text, int level, std::string_view detail = {}) const;

    const Mailer& mailer_;
    const SystemRec& system_;
    Side side_;
    std::string sendMask_;
    Inbox inbox_;
    Outbox outbox_;
    Outcome outcome_ = Outcome::NoTransfer;
    std::int32_t protocol_ = 0;
    std::optional<std::string> sendArgument_;  // kept for further tries, as the send lists are gone by then
    bool allDelivered_ = true;
    bool ranToEnd_ = false;  // every run of the protocol in this try ended well
    bool hasLog_ = true;
    bool sentAll_ = false;  // the run that sends ended well
    bool receivedAll_ = false;
    std::optional<platform::TerminationHold> complete_;
};

}  // namespace vlm
