#include "mailer/exchange.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "comm/modem/line_port.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/text_file.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/records/system_rec.h"
#include "foundation/util/numbers.h"
#include "foundation/util/timer.h"
#include "mailer/requests.h"
#include "platform/directory.h"

namespace vlm {
namespace {

constexpr auto kTextStarting = TextId{35412};
constexpr auto kTextBothWays = TextId{35415};
constexpr auto kTextCallerSends = TextId{35418};
constexpr auto kTextCalledReceives = TextId{35421};
constexpr auto kTextCallerReceives = TextId{35424};
constexpr auto kTextCalledSends = TextId{35427};
constexpr auto kTextDone = TextId{35430};
constexpr auto kTextDoneEnd = TextId{35433};
constexpr auto kTextFailed = TextId{35436};
constexpr auto kTextSorting = TextId{35487};
constexpr auto kTextNothingWent = TextId{35490};
constexpr auto kTextDirsUnusable = TextId{35580};
constexpr auto kTextTextOnly = TextId{36063};
constexpr auto kTextNothingSentWhole = TextId{36066};
constexpr auto kTextNotSentWhole = TextId{36069};

constexpr int kAfterSuccessMs = 2000;
constexpr int kBeforeHangUpMs = 3000;

}  // namespace

Exchange::Exchange(const Mailer& mailer, const SystemRec& system, Side side)
    : mailer_(mailer),
      system_(system),
      side_(side),
      sendMask_(mailer.board.portData.sendDir.str() + "*.*"),
      inbox_(mailer),
      outbox_(mailer, system, side) {}

// A batch list names the sysop's attached files where they lie, and the send directory's files as well. Before the send
// lists are resolved, they count for what they name.
std::int32_t Exchange::BytesToSend() const {
    if (!sendArgument_) return Freq_BytesToSend(mailer_.board);
    if (!sendArgument_->starts_with('@')) return Dos_FilesSize(sendMask_);
    std::int64_t sum = 0;
    for (const std::string& path : ReadAllLines(sendArgument_->substr(1))) {
        if (const auto file = platform::Stat(path)) sum += file->size;
    }
    return Saturate32(sum);
}

std::int32_t Exchange::BytesReceived() const { return Dos_FilesSize(mailer_.board.portData.receiveDir.str() + "*.*"); }

bool Exchange::ClearDirs() {
    // What stayed in the send directory would go to the wrong system.
    if (Dos_Del(sendMask_) && MakeDir(Dos_ExtractDir(sendMask_)) && inbox_.Prepare()) return true;
    Mailer_Complain(kTextDirsUnusable);
    return false;
}

void Exchange::Log(TextId text, int level, std::string_view detail) const {
    Mailer_Log(text, level, side_ == Side::Calling ? LogCategory::Caller : LogCategory::Called, detail);
}

bool Exchange::HasFlag(ProtocolFlag flag) const {
    return Xfer_ProtocolFlag(mailer_.board, protocol_, ProtocolFile::Port, flag);
}

const std::string& Exchange::SendArgument() {
    if (!sendArgument_) {
        const auto list = Freq_Serve(mailer_, system_, protocol_, side_);
        sendArgument_ = list ? '@' + *list : sendMask_;
    }
    return *sendArgument_;
}

bool Exchange::Send() {
    const std::string& files = SendArgument();
    Log(side_ == Side::Calling ? kTextCallerSends : kTextCalledSends, 2);
    const XferKind kind = Netcall_UsesEmsi(system_) ? XferKind::FidoSend : XferKind::Send;
    return Xfer_Run(mailer_.line, protocol_, kind, ProtocolFile::Port, files, {});
}

bool Exchange::Receive() {
    Log(side_ == Side::Calling ? kTextCallerReceives : kTextCalledReceives, 2);
    const XferKind kind = Netcall_UsesEmsi(system_) ? XferKind::FidoReceive : XferKind::Receive;
    const std::string target =
        mailer_.board.portData.receiveDir.str() + (HasFlag(ProtocolFlag::NamesFiles) ? "" : "NOBATCH.XYZ");
    return Xfer_Run(mailer_.line, protocol_, kind, ProtocolFile::Port, target, {});
}

bool Exchange::RunProtocol() {
    if (!inbox_.NoteBegun(system_, protocol_)) return false;
    outcome_ = Outcome::Running;
    const Inbox::DurableLog log(inbox_);
    // A protocol that is started without a call would not be told when it ends.
    const auto connected = [this] { return mailer_.line.port().Carrier(); };
    if (!connected()) return false;
    if (HasFlag(ProtocolFlag::BothWays)) {
        Log(kTextBothWays, 2);
        sentAll_ = receivedAll_ = Xfer_Run(mailer_.line, protocol_, XferKind::FidoSend, ProtocolFile::Port,
                                           SendArgument(), mailer_.board.portData.receiveDir);
        return sentAll_;
    }
    const auto send = [this] { return sentAll_ = Send(); };
    const auto receive = [this] { return receivedAll_ = Receive(); };
    return side_ == Side::Calling ? send() && connected() && receive() : receive() && connected() && send();
}

// The protocol's exit code speaks for the whole run; only its log tells which files went through. A protocol that
// writes no log has only its exit code to tell it.
bool Exchange::SentWhole() const {
    if (!hasLog_) return sentAll_;
    const std::vector<std::string> names = platform::FindNames(sendMask_);
    const Inbox::DurableLog log(inbox_);
    const Transferred sent{.named = Xfer_ParseLog(mailer_.board, protocol_, XferDirection::Sent).list};
    const auto unsent = std::ranges::count_if(names, [&](const std::string& name) { return !sent.Has(name); });
    if (!names.empty() && std::cmp_equal(unsent, names.size())) {
        Log(kTextNothingSentWhole, 0);
        return false;
    }
    for (const std::string& name : names) {
        if (!sent.Has(name)) Log(kTextNotSentWhole, 0, name);
    }
    return true;
}

bool Exchange::Transfer(std::int32_t protocol) {
    // The files of a failed try would be in the way of those that come again.
    if (outcome_ == Outcome::Failed) allDelivered_ &= inbox_.Settle(system_, WhatWent(XferDirection::Received));
    outcome_ = Outcome::NoTransfer;
    ranToEnd_ = sentAll_ = receivedAll_ = false;
    protocol_ = protocol;
    hasLog_ = Xfer_HasLog(mailer_.board, protocol_);

    bool succeeded = false;
    if (Xfer_CarriesBinary(mailer_.board, protocol_, ProtocolFile::Port)) {
        if (side_ == Side::Calling) SendArgument();
        Log(kTextStarting, 0, Str_LongToText(BytesToSend()) + " bytes to send");
        ranToEnd_ = RunProtocol();
        succeeded = ranToEnd_ && SentWhole();
        outcome_ = succeeded ? Outcome::Succeeded : Outcome::Failed;
    } else {
        Log(kTextTextOnly, 0, Str_LongToText(protocol_));
    }
    if (succeeded) {
        complete_.emplace();
        inbox_.NoteCompleted(system_);
        Log(kTextDone, 0, Str_LongToText(BytesReceived()) + Lang_SysText(kTextDoneEnd));
        Timer_Delay(kAfterSuccessMs);
    } else {
        Log(kTextFailed, 0);
        const Inbox::DurableLog log(inbox_);
        Mailer_NoteFullDisk(mailer_.board.portData.receiveDir,
                            Xfer_ParseLog(mailer_.board, protocol_, XferDirection::Received).unfinished);
    }
    if (side_ == Side::Answering) {
        Timer_Delay(kBeforeHangUpMs);
        mailer_.line.HangUp();
    }
    return succeeded;
}

void Exchange::NoteExternalSuccess() {
    complete_.emplace();
    outcome_ = Outcome::Succeeded;
    inbox_.NoteCompleted(system_);
}

// A call can fail on one side alone, when its closing bytes are lost, or when the protocol ended well but logged
// nothing of ours as sent. The other side then deletes what it has sent.
bool Exchange::MayLookDoneToPeer() const {
    if (ranToEnd_) return true;
    const XferLog sent = Xfer_ParseLog(mailer_.board, protocol_, XferDirection::Sent);
    return !sent.brokenOff && sent.files > 0 &&
           std::ranges::all_of(platform::FindNames(sendMask_),
                               [&](const std::string& name) { return sent.list.contains(name); });
}

Transferred Exchange::WhatWent(XferDirection direction) const {
    if (outcome_ == Outcome::NoTransfer) return {};
    // The protocol leaves only whole files in the receive directory, but a buffer that is sent goes only by its line.
    if (outcome_ == Outcome::Succeeded && direction == XferDirection::Received) return {.all = true};
    if (!hasLog_) return WhatWentByExitCode(direction);
    const Inbox::DurableLog log(inbox_);
    if (outcome_ == Outcome::Succeeded) {
        return {.complete = true, .named = Xfer_ParseLog(mailer_.board, protocol_, XferDirection::Sent).list};
    }
    const bool byLog = (outcome_ == Outcome::Failed && system_.evaluateLog) ||
                       (direction == XferDirection::Received && MayLookDoneToPeer());
    if (byLog) return {.named = Xfer_ParseLog(mailer_.board, protocol_, direction).list};
    // A peer that deletes each file as it goes through has no other copy of what came whole.
    if (direction == XferDirection::Received) {
        return {.uncounted = Xfer_ParseLog(mailer_.board, protocol_, XferDirection::Received).list};
    }
    return {};
}

// A run that ended well moved all it was given. What a broken-off receiving run left may be whole or not; so it is
// kept, as it may be the only copy.
Transferred Exchange::WhatWentByExitCode(XferDirection direction) const {
    if (direction == XferDirection::Received) return {.all = receivedAll_, .doubtful = !receivedAll_};
    const bool counts = outcome_ == Outcome::Succeeded || (outcome_ == Outcome::Failed && system_.evaluateLog);
    return {.all = counts && sentAll_, .complete = outcome_ == Outcome::Succeeded};
}

bool Exchange::AfterSession() {
    const Transferred received = WhatWent(XferDirection::Received);
    const Transferred sent = WhatWent(XferDirection::Sent);
    const bool anyCounts = received.all || sent.all || !received.named.empty() || !sent.named.empty();
    Mailer_Note(anyCounts || outcome_ == Outcome::Succeeded ? kTextSorting : kTextNothingWent);
    outbox_.Settle(sent);
    allDelivered_ &= inbox_.Settle(system_, received);
    Dos_Del(sendMask_);
    if (sendArgument_ && sendArgument_->starts_with('@')) Dos_Del(sendArgument_->substr(1));
    return allDelivered_;
}

}  // namespace vlm
