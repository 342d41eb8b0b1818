/*
 * Wraps the port for a log-in, so that its steps need not check carrier and abort themselves.
 * Sends are dropped and waits shrink to zero ticks once either has ended the talk. After each
 * operation the port's status is noted, and an abort seen once stays set for the life of the
 * object.
 */
#include "mailer/dialogue.h"

#include "comm/port/async_port.h"
#include "comm/port/timed_io.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr std::int32_t kLineEndTicks = 9;

// For its lifetime, the port's character hook gets stars in place of a secret.
class Masking {
public:
    Masking(AsyncPort& port, Secrecy secrecy) : port_(port), hook_(port.charHook()) {
        if (secrecy == Secrecy::Shown || !hook_) return;
        // Carriage returns pass unchanged, so the display still sees the end of the line. The
        // lambda holds this object's address, which is one reason why it cannot be copied.
        port.SetCharHook([this](char character) { hook_(character == '\r' ? character : '*'); });
        masked_ = true;
    }
    Masking(const Masking&) = delete;
    Masking& operator=(const Masking&) = delete;
    ~Masking() {
        if (masked_) port_.SetCharHook(hook_);
    }

private:
    AsyncPort& port_;
    AsyncPort::CharHook hook_;
    bool masked_ = false;
};

}  // namespace

bool Dialogue::Alive() { return !aborted_ && port_.Carrier(); }

bool Dialogue::Noted() {
    // The or keeps an earlier abort when a later operation ends well.
    aborted_ |= Async_Status() == PortStatus::Aborted;
    return Async_Ok();
}

void Dialogue::Send(std::string_view text, Secrecy secrecy) {
    if (!Alive()) return;
    const Masking masking(port_, secrecy);
    Async_SendStringWait(port_, text, kAnswerTicks);
    Noted();
}

int Dialogue::WaitFor(std::string_view list, std::int32_t ticks) {
    // With zero ticks, text that has already arrived can still be matched.
    const int number = Async_WaitForOneOf(port_, list, '|', Alive() ? ticks : 0).number;
    Noted();
    return number;
}

std::optional<std::string> Dialogue::Read(std::size_t most, std::string_view terminators, std::int32_t ticks) {
    std::string text = Async_ReceiveUntil(port_, most, TerminatorSet(terminators), Alive() ? ticks : 0);
    // After a failure the part that did arrive is dropped.
    return Noted() ? std::optional(std::move(text)) : std::nullopt;
}

std::optional<std::string> Dialogue::ReadLine(std::size_t most, Secrecy secrecy) {
    const Masking masking(port_, secrecy);
    // A line feed left over from the previous line's ending would otherwise open this one.
    if (port_.CharReady() && port_.PeekChar(1) == '\n') port_.GetChar();
    auto line = Read(most, "\r", kAnswerTicks);
    if (!line) return std::nullopt;
    // A full line ended by its length, before its carriage return was read: with most at 8 and
    // eight characters typed, the return is still to come.
    if (line->size() == most) SkipLineEnd();
    Str_RemoveChars("\r\n", *line);
    return line;
}

void Dialogue::SkipLineEnd() {
    if (port_.WaitChars(1, kLineEndTicks) == '\r') port_.GetChar();
    Noted();
}

}  // namespace vlm
