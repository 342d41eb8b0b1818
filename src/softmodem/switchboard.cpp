#include "softmodem/switchboard.h"

#include <algorithm>

namespace vlm::softmodem {
namespace {

// Nothing signals a change of DTR, so the modems look this often.
constexpr int kTickMilliseconds = 25;
constexpr std::size_t kMostEndingCalls = 256;

}  // namespace

Switchboard::Switchboard(const Options& options) {
    exchange_.telnet = options.telnet;
    if (!options.phoneBook.empty()) exchange_.phoneBook = PhoneBook(options.phoneBook);
    if (!options.listen.empty()) listener_ = Listen(Resolve(options.listen));
    for (const std::string& device : options.devices) modems_.emplace_back(device, exchange_);
}

void Switchboard::Step() {
    watches_ = {{listener_.get(), POLLIN, 0}};
    for (const Call& call : exchange_.endingCalls) watches_.push_back(call.Watch());
    for (const Modem& modem : modems_) watches_.insert(watches_.end(), {modem.WatchComputer(), modem.WatchCall()});
    ::poll(watches_.data(), watches_.size(), kTickMilliseconds);

    const Moment now = std::chrono::steady_clock::now();
    auto watch = watches_.begin() + 1;
    for (Call& call : exchange_.endingCalls) call.Serve(watch++->revents);
    for (Modem& modem : modems_) {
        modem.Serve(watch[0].revents, watch[1].revents, now);
        watch += 2;
    }
    if (watches_.front().revents != 0) PutThrough(Accept(listener_), now);

    exchange_.endingCalls.remove_if([&](const Call& call) { return call.IsOver(now); });
    while (exchange_.endingCalls.size() > kMostEndingCalls) exchange_.endingCalls.pop_front();
}

void Switchboard::PutThrough(platform::Descriptor socket, Moment now) {
    if (!socket) return;
    // A line whose program is just restarting rings only when no other is free.
    auto modem = std::ranges::find_if(modems_, [](const Modem& m) { return m.isFree() && m.isAttended(); });
    if (modem == modems_.end()) modem = std::ranges::find_if(modems_, &Modem::isFree);
    if (modem != modems_.end())
        return modem->Ring(Call(std::move(socket), Call::Side::Answering, exchange_.telnet), now);

    Call& refused = exchange_.endingCalls.emplace_back(std::move(socket), Call::Side::Answering, false);
    refused.Send("All lines are busy. Please call again later.\r\n");
    refused.HangUp(now);
}

}  // namespace vlm::softmodem
