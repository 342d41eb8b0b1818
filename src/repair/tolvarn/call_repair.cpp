#include "repair/tolvarn/call_repair.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

namespace vlm::repair {
namespace {

// A message's length is trusted only once a sound header that begins where it lands, or the end of
// the file, is seen behind it. Where it is not, the damaged stretch is read again as the chain of
// messages whose lengths explain its bytes best.
class CallRepair {
public:
    CallRepair(Source& input, Sink& output, const CallRepairOptions& options, CallRepairUser& user)
        : input_(input), output_(output), options_(options), user_(user) {}

    CallRepairCounts Run() {
        bool more = ReadFirst();
        while (more && !(counts_.aborted = user_.WantsAbort())) more = Advance();
        return counts_;
    }

private:
    bool ReadFirst() {
        if (IsPadding(0)) return CopyPadding(0);
        counts_.messages = 1;
        if (ReadCallHeader(input_, 0, next_) && next_.IsSound()) return Take();
        return Resynchronise(std::nullopt);
    }

    // Settles the current message. False when no other follows.
    bool Advance() {
        const auto length = current_.BodyLength();
        const std::int64_t end = length ? current_.bodyStart() + *length : input_.size() + 1;
        if (end <= input_.size() && IsPadding(end)) {
            Deliver(end);
            return CopyPadding(end);
        }
        if (end < input_.size() && ReadCallHeader(input_, end, next_) && next_.IsSound() &&
            BeginsItsLine(input_, current_.bodyStart(), next_)) {
            Deliver(end);
            ++counts_.messages;
            return Take();
        }
        return Resynchronise(end);
    }

    bool Take() {
        std::swap(current_, next_);
        if (current_.IsPersonal()) ++counts_.personal;
        user_.ShowHeader(current_, counts_);
        return true;
    }

    void Deliver(std::int64_t end) {
        if (options_.dropFaultySenders && !current_.HasSoundSender()) return Drop({current_.start(), end}, "Absender");
        if (options_.dropFaultyMessageIds && !current_.HasSoundMessageId()) {
            return Drop({current_.start(), end}, "Message-Id");
        }
        if (options_.personalOnly && !current_.IsPersonal()) return;
        for (const CallLine& line : current_.lines) {
            output_.Copy(input_, line.place);
            output_.Write("\r\n");
        }
        output_.Copy(input_, {current_.bodyStart(), end});
    }

    // The current message's length, landing at `end` (if it has one), met no sound header that
    // begins there. The next sound message is the first header behind the current one's whose
    // length lands exactly on a sound header or the end of the file: the chain from there explains
    // every byte up to the next damage. The current message stands where its own length lands on a
    // damaged message in front of that header, one whose header begins as a header does or whose
    // length lands on a sound header itself, which then tells exactly where that header begins.
    // Where no length fits, the first header that passes every check is taken.
    bool Resynchronise(std::optional<std::int64_t> end) {
        const std::int64_t from = end ? current_.bodyStart() : 0;
        const std::int64_t damageStart = end ? current_.start() : 0;
        const bool fits = from < noFitFrom_ && FindFittingHeader(input_, from, [this](const CallHeader& header) {
            const std::int64_t landing = header.bodyStart() + *header.BodyLength();
            return landing == input_.size() || (landing < input_.size() && IsSoundHeaderAt(input_, landing));
        }, next_);
        if (!fits) noFitFrom_ = std::min(noFitFrom_, from);
        const std::int64_t resumption = fits ? next_.start() : input_.size();
        // A length that lands in the first line of the next sound header is one that missed it.
        const bool inFirstLine = end && fits && *end <= resumption &&
                                 input_.Find(*end, [](char c) { return c == '\r' || c == '\n'; }) >= resumption;
        if (end && *end < input_.size() && *end <= resumption && !inFirstLine) {
            const auto damagedEnd = DamagedMessageEnd(input_, *end);
            const bool exact = damagedEnd && (!fits || *damagedEnd <= next_.lines[CallHeader::kRecipient].place.end);
            if (exact || BeginsLikeHeader(input_, *end) || (!fits && !ReadCallHeader(input_, *end, next_))) {
                Deliver(*end);
                ++counts_.messages;
                return FollowDamagedMessage({*end, exact ? *damagedEnd : resumption});
            }
        }
        if (!fits && !FindCallHeader(input_, from, next_)) return DropRest(damageStart);
        Drop({damageStart, next_.start()}, "Neu aufsetzen...");
        ++counts_.messages;
        return Take();
    }

    // A faulty message whose own length is right, and the sound header behind it if there is one.
    bool FollowDamagedMessage(Stretch damaged) {
        Drop(damaged, damaged.end == input_.size() ? "Datei-Ende" : "Neu aufsetzen...");
        if (damaged.end == input_.size() || !ReadCallHeader(input_, damaged.end, next_)) return false;
        ++counts_.messages;
        return Take();
    }

    bool DropRest(std::int64_t start) {
        Drop({start, input_.size()}, "Datei-Ende");
        return false;
    }

    void Drop(Stretch damage, const char* reason) {
        ++counts_.errors;
        user_.ShowError("Fehler in Nachricht " + std::to_string(counts_.messages) + ". " + reason);
        user_.ErrorFile().Copy(input_, damage);
    }

    // Line ends and Ctrl-Z that DOS tools leave behind the last message are no message.
    bool IsPadding(std::int64_t offset) {
        return input_.Find(offset, [](char c) { return c != '\r' && c != '\n' && c != '\x1A'; }) == input_.size();
    }

    bool CopyPadding(std::int64_t offset) {
        output_.Copy(input_, {offset, input_.size()});
        return false;
    }

    Source& input_;
    Sink& output_;
    const CallRepairOptions& options_;
    CallRepairUser& user_;
    CallHeader current_;
    CallHeader next_;
    CallRepairCounts counts_;
    // No header from here on has a length that fits.
    std::int64_t noFitFrom_ = std::numeric_limits<std::int64_t>::max();
};

}  // namespace

CallRepairCounts RepairCallBuffer(Source& input, Sink& output, const CallRepairOptions& options, CallRepairUser& user) {
    return CallRepair(input, output, options, user).Run();
}

}  // namespace vlm::repair
