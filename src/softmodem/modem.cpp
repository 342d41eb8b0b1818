#include "softmodem/modem.h"

#include <unistd.h>

#include <array>
#include <utility>

namespace vlm::softmodem {
namespace {

using namespace std::chrono_literals;
using Action = Request::Action;

constexpr auto kRingInterval = 2s;
constexpr auto kLongestRinging = 60s;
// Programs flush their input 100 ms after ATA: CONNECT must come well after that.
constexpr auto kTraining = 400ms;
// How long a computer that does not read may put off the loss of the carrier.
constexpr auto kLastWords = 1s;
// How long a call waits for the next program after the last one has closed the line: the box that hands
// a netcall over to the mailer, or a box that starts again after a run-time error.
constexpr auto kHandOver = 3s;
constexpr std::uint32_t kDefaultSpeed = 38400;
constexpr std::size_t kEscapeLength = 3;
constexpr int kFirstDisablingEscape = 128;

}  // namespace

Modem::Modem(std::string device, Exchange& exchange) : exchange_(exchange), pty_(std::move(device)) {}

void Modem::Enter(State state, Moment now) {
    state_ = state;
    since_ = lastDelivered_ = now;
    escapeCharacters_ = 0;
    pty_.lines().dcd = state == State::Online || state == State::Escaped;
}

void Modem::Report(ResultCode code, std::string_view detail) { responses_ += settings_.Render(code, detail); }

void Modem::Ring(Call call, Moment now) {
    call_ = std::move(call);
    dialled_ = false;
    nextRing_ = now;
    Enter(State::Ringing, now);
}

void Modem::Connect(Moment now) {
    const std::uint32_t speed = pty_.lines().speed;
    Enter(State::Online, now);
    Report(ResultCode::Connect, " " + std::to_string(speed != 0 ? speed : kDefaultSpeed));
}

void Modem::EndCall(Moment now) {
    if (call_) exchange_.endingCalls.emplace_back(std::move(*call_)).HangUp(now);
    call_.reset();
    settings_.registers[kRingCount] = 0;
    Enter(State::Idle, now);
}

pollfd Modem::WatchComputer() const {
    // A line that nobody has open always looks ready, so Serve looks at it on every tick instead.
    if (lineClosed_) return {-1, 0, 0};
    const bool online = state_ == State::Online;
    const bool reading = !online || call_->hasRoom();
    const bool writing = !responses_.empty() || (online && call_->hasReceived());
    return {pty_.master(), static_cast<short>((reading ? POLLIN : 0) | (writing ? POLLOUT : 0)), 0};
}

pollfd Modem::WatchCall() const { return call_ ? call_->Watch() : pollfd{-1, 0, 0}; }

void Modem::Serve(short computerEvents, short callEvents, Moment now) {
    if (call_) call_->Serve(callEvents);
    WatchLineClosed(computerEvents, now);
    WatchDtr(now);
    if ((computerEvents & POLLIN) != 0) ReadComputer(now);
    if (state_ == State::Ringing) KeepRinging(now);
    if (state_ == State::Dialling || state_ == State::Training) KeepConnecting(now);
    if (state_ == State::Online || state_ == State::Escaped) KeepOnline(now);
    WriteComputer(now);
}

void Modem::WatchDtr(Moment now) {
    const std::uint32_t drops = pty_.lines().dtrDrops;
    if (std::exchange(dtrDrops_, drops) == drops || !settings_.dtrHangsUp) return;
    if (state_ == State::Idle || state_ == State::Ringing) return;
    DropCall(now);
    Report(ResultCode::NoCarrier);
}

// A serial line lowers DTR when its last program closes it, and a modem then hangs up. Here DTR goes
// down only when no program has opened the line for a moment, so that a call outlives a hand-over.
void Modem::WatchLineClosed(short computerEvents, Moment now) {
    const bool closed = (computerEvents & POLLHUP) != 0 || (lineClosed_ && !pty_.IsOpen());
    if (!closed) {
        lineClosed_ = false;
        return dtrFallsAt_.reset();
    }
    if (!std::exchange(lineClosed_, true)) dtrFallsAt_ = now + kHandOver;
    if (!dtrFallsAt_ || now < *dtrFallsAt_) return;
    dtrFallsAt_.reset();
    pty_.lines().SetDtr(false);
    dtrDrops_ = pty_.lines().dtrDrops;
    // Nobody is there to be told NO CARRIER.
    if (state_ != State::Idle && state_ != State::Ringing) DropCall(now);
}

void Modem::DropCall(Moment now) {
    // What the computer wrote before it hung up still belongs to the caller, and what the caller
    // wrote must not reach the next program.
    constexpr int kMostReads = 64;
    for (int i = 0; i < kMostReads && state_ == State::Online && ReadComputer(now); ++i) {
    }
    pty_.DiscardUnreadInput();
    EndCall(now);
}

bool Modem::ReadComputer(Moment now) {
    static std::array<char, kBufferLimit> buffer;
    const ssize_t count = ::read(pty_.master(), buffer.data(), buffer.size());
    if (count <= 0) return false;
    const std::string_view bytes(buffer.data(), static_cast<std::size_t>(count));
    if (state_ == State::Online) {
        CountEscape(bytes, now);
        call_->Send(bytes);
    } else {
        for (const char c : bytes) Type(c, now);
    }
    lastTyped_ = now;
    return true;
}

void Modem::WriteComputer(Moment now) {
    std::string& pending = responses_.empty() && state_ == State::Online ? call_->received() : responses_;
    if (pending.empty()) return;
    const ssize_t count = ::write(pty_.master(), pending.data(), pending.size());
    if (count > 0) {
        pending.erase(0, static_cast<std::size_t>(count));
        lastDelivered_ = now;
    }
    if (responses_.size() > kBufferLimit) responses_.clear();
}

void Modem::Type(char c, Moment now) {
    if (state_ == State::Online) return call_->Send({&c, 1});
    if (state_ == State::Dialling || state_ == State::Training) {
        // Any key gives up dialling, but not the line end that follows the command.
        if (!dialled_ || c == '\r' || c == '\n') return;
        EndCall(now);
        return Report(ResultCode::NoCarrier);
    }
    if (settings_.echo) responses_ += c;
    if (const auto line = commandLine_.Feed(c, settings_)) Obey(Execute(*line, settings_), now);
}

void Modem::Obey(const Request& request, Moment now) {
    responses_ += request.report;
    switch (request.action) {
        case Action::Error:
            return Report(ResultCode::Error);
        case Action::Answer:
            if (state_ == State::Ringing) return Enter(State::Training, now);
            return Report(state_ == State::Idle ? ResultCode::NoCarrier : ResultCode::Error);
        case Action::Dial:
            return Dial(request.number, now);
        case Action::GoOnline:
            return state_ == State::Escaped ? Connect(now) : Report(ResultCode::NoCarrier);
        case Action::HangUp:
            if (state_ == State::Escaped) EndCall(now);
            [[fallthrough]];
        case Action::None:
            return Report(ResultCode::Ok);
    }
}

void Modem::Dial(std::string_view number, Moment now) {
    if (state_ == State::Escaped) return Report(ResultCode::Error);
    EndCall(now);
    const auto address = exchange_.phoneBook.Find(number);
    platform::Descriptor socket = address ? StartConnect(*address) : platform::Descriptor();
    if (!socket) return Report(address ? ResultCode::NoAnswer : ResultCode::NoCarrier);
    call_.emplace(std::move(socket), Call::Side::Dialling, exchange_.telnet);
    dialled_ = true;
    Enter(State::Dialling, now);
}

std::chrono::milliseconds Modem::GuardTime() const { return settings_.registers[kGuardFiftieths] * 20ms; }

void Modem::CountEscape(std::string_view bytes, Moment now) {
    const std::uint8_t escape = settings_.registers[kEscapeCharacter];
    const bool afterSilence = now - lastTyped_ >= GuardTime();
    if (afterSilence) escapeCharacters_ = 0;
    const bool counts = escape < kFirstDisablingEscape && (afterSilence || escapeCharacters_ > 0) &&
                        bytes.find_first_not_of(static_cast<char>(escape)) == std::string_view::npos;
    escapeCharacters_ = counts ? escapeCharacters_ + bytes.size() : 0;
}

void Modem::KeepRinging(Moment now) {
    if (call_->peerHasLeft() || now - since_ > kLongestRinging) return EndCall(now);
    // A RING in the middle of a command would be taken for its result.
    const bool inCommand = commandLine_.isTyping() && now - lastTyped_ < kRingInterval;
    if (now < nextRing_ || !isAttended() || inCommand) return;
    nextRing_ = now + kRingInterval;
    ++pty_.lines().rings;
    Report(ResultCode::Ring);
    const int answerOn = settings_.registers[kAnswerOnRing];
    if (++settings_.registers[kRingCount] >= answerOn && answerOn > 0) Enter(State::Training, now);
}

void Modem::KeepConnecting(Moment now) {
    const bool tooLong = now - since_ > settings_.registers[kCarrierWaitSeconds] * 1s + kTraining;
    if (call_->peerHasLeft() || (state_ == State::Dialling && tooLong)) {
        // An exchange whose lines are all busy takes the connection and closes it again.
        Report(!dialled_ ? ResultCode::NoCarrier : call_->isEstablished() ? ResultCode::Busy : ResultCode::NoAnswer);
        EndCall(now);
    } else if (state_ == State::Dialling) {
        if (call_->isEstablished()) Enter(State::Training, now);
    } else if (now - since_ >= kTraining) {
        Connect(now);
    }
}

void Modem::KeepOnline(Moment now) {
    if (call_->peerHasLeft()) {
        const bool delivered = call_->isDrained() && !call_->hasReceived() && !pty_.HasUnreadInput();
        if (!delivered && now - lastDelivered_ < kLastWords && state_ == State::Online) return;
        EndCall(now);
        return Report(ResultCode::NoCarrier);
    }
    if (!call_->hasReceived()) lastDelivered_ = now;
    if (escapeCharacters_ == kEscapeLength && now - lastTyped_ >= GuardTime()) {
        Enter(State::Escaped, now);
        Report(ResultCode::Ok);
    }
}

}  // namespace vlm::softmodem
