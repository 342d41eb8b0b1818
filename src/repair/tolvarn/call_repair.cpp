#include "repair/tolvarn/call_repair.h"

#include <utility>

namespace vlm::repair {
namespace {

// A message's length is trusted only once a sound header, or the end of the file, is seen behind it.
class CallRepair {
public:
    CallRepair(Source& input, Sink& output, const CallRepairOptions& options, CallRepairUser& user)
        : input_(input), output_(output), options_(options), user_(user) {}

    CallRepairCounts Run() {
        bool more = input_.size() > 0 && ReadFirst();
        while (more && !(counts_.aborted = user_.WantsAbort())) more = Advance();
        return counts_;
    }

private:
    bool ReadFirst() {
        counts_.messages = 1;
        if (!ReadCallHeader(input_, 0, next_)) return DropRest(0);
        return next_.IsSound() ? Take() : Resynchronise(0, 0);
    }

    // Settles the current message. False when no other follows.
    bool Advance() {
        const auto length = current_.BodyLength();
        if (!length) return Resynchronise(current_.start(), current_.bodyStart());
        const std::int64_t end = current_.bodyStart() + *length;
        if (end > input_.size()) return DropRest(current_.start());

        const bool whole = end < input_.size() && ReadCallHeader(input_, end, next_);
        if (whole && !next_.IsSound()) return Resynchronise(current_.start(), current_.bodyStart());
        Deliver(end);
        if (end == input_.size()) return false;
        ++counts_.messages;
        return whole ? Take() : DropRest(end);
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

    bool Resynchronise(std::int64_t damageStart, std::int64_t searchStart) {
        const bool found = FindCallHeader(input_, searchStart, next_);
        Drop({damageStart, found ? next_.start() : input_.size()}, "Neu aufsetzen...");
        if (found) ++counts_.messages;
        return found && Take();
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

    Source& input_;
    Sink& output_;
    const CallRepairOptions& options_;
    CallRepairUser& user_;
    CallHeader current_;
    CallHeader next_;
    CallRepairCounts counts_;
};

}  // namespace

CallRepairCounts RepairCallBuffer(Source& input, Sink& output, const CallRepairOptions& options, CallRepairUser& user) {
    return CallRepair(input, output, options, user).Run();
}

}  // namespace vlm::repair
