/*
 * Turns text into socket addresses, opens the TCP sockets for listening, answering and dialling,
 * and translates dialled numbers. PhoneBook calls Resolve for each entry while it reads its file,
 * so a later Find is a mere map search. The Address it gives goes to StartConnect, which returns
 * before the connection stands; a Call then watches for the outcome.
 */
#include "softmodem/network.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace vlm::softmodem {
namespace {

using platform::Descriptor;

// Also passed to accept4, because on Linux an accepted socket does not inherit these flags from
// its listener.
constexpr int kSocketFlags = SOCK_NONBLOCK | SOCK_CLOEXEC;

void SwitchOn(const Descriptor& socket, int level, int option) {
    const int on = 1;
    ::setsockopt(socket.get(), level, option, &on, sizeof on);
}

// Keys must not wait for one another, and a caller who vanished must free the line some day.
Descriptor ForCalls(Descriptor socket) {
    SwitchOn(socket, IPPROTO_TCP, TCP_NODELAY);
    SwitchOn(socket, SOL_SOCKET, SO_KEEPALIVE);
    return socket;
}

const sockaddr* Raw(const Address& address) { return reinterpret_cast<const sockaddr*>(&address.storage); }

// Both the entries and the look-ups go through here, so "555-12" and "555 12" share the key
// "55512".
std::string Digits(std::string_view number) {
    std::string digits;
    std::ranges::copy_if(number, std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    return digits;
}

}  // namespace

Address Resolve(const std::string& text) {
    // The last colon counts, as an IPv6 host has colons of its own: "[::1]:23" splits into "[::1]"
    // and "23". Without a colon, npos + 1 wraps round to 0 below and the whole text is the port.
    const std::size_t colon = text.rfind(':');
    std::string host = colon == std::string::npos || colon == 0 ? "127.0.0.1" : text.substr(0, colon);
    const std::string port = text.substr(colon + 1);
    // getaddrinfo takes an IPv6 address only without its brackets.
    if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);

    std::uint16_t number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    // from_chars reports 65536 as out of range for 16 bits and stops early in "23x", which the
    // comparison with the end catches.
    if (error != std::errc() || end != port.data() + port.size() || number == 0) {
        throw std::runtime_error("\"" + text + "\" is not HOST:PORT with a port from 1 to 65535");
    }
    const addrinfo hints{.ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (const int failure = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); failure != 0) {
        throw std::runtime_error("cannot find host \"" + host + "\": " + ::gai_strerror(failure));
    }
    // IPv4 wins, so that "localhost" reaches a modem that listens on its default address.
    const addrinfo* chosen = found;
    while (chosen != nullptr && chosen->ai_family != AF_INET) chosen = chosen->ai_next;
    // Success means at least one result, so chosen is not null from here on.
    if (chosen == nullptr) chosen = found;
    Address address{.length = chosen->ai_addrlen, .text = text};
    // Copied out before freeaddrinfo releases the list; sockaddr_storage has room for an address
    // of any family.
    std::memcpy(&address.storage, chosen->ai_addr, chosen->ai_addrlen);
    ::freeaddrinfo(found);
    return address;
}

Descriptor Listen(const Address& address) {
    Descriptor socket(::socket(address.storage.ss_family, SOCK_STREAM | kSocketFlags, 0));
    // Lets a restarted process bind its port while old connections on it are still in TIME_WAIT.
    SwitchOn(socket, SOL_SOCKET, SO_REUSEADDR);
    if (::bind(socket.get(), Raw(address), address.length) != 0 || ::listen(socket.get(), SOMAXCONN) != 0) {
        throw std::runtime_error("cannot listen on " + address.text + ": " + std::strerror(errno));
    }
    return socket;
}

Descriptor Accept(const Descriptor& listener) {
    return ForCalls(Descriptor(::accept4(listener.get(), nullptr, nullptr, kSocketFlags)));
}

Descriptor StartConnect(const Address& address) {
    Descriptor socket(::socket(address.storage.ss_family, SOCK_STREAM | kSocketFlags, 0));
    // EINPROGRESS is the usual answer of a non-blocking connect; whether it succeeds shows later
    // through poll.
    if (::connect(socket.get(), Raw(address), address.length) != 0 && errno != EINPROGRESS) return {};
    return ForCalls(std::move(socket));
}

PhoneBook::PhoneBook(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file + ": " + std::strerror(errno));
    std::string line;
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        // Without a comment sign, find_first_of gives npos and substr keeps the whole line. Blank
        // and comment-only lines yield no word and are skipped.
        std::istringstream words(line.substr(0, line.find_first_of("#;")));
        std::string number;
        std::string target;
        std::string extra;
        if (!(words >> number)) continue;
        try {
            // A number without digits would get the empty key, which every dialled text without
            // digits would then match.
            if (!(words >> target) || words >> extra || Digits(number).empty()) {
                throw std::runtime_error("expected NUMBER HOST:PORT");
            }
            // Duplicates are judged by digits alone, so "555-12" after "55512" is refused.
            if (!entries_.emplace(Digits(number), Resolve(target)).second) {
                throw std::runtime_error("the number " + number + " is listed twice");
            }
        } catch (const std::runtime_error& error) {
            // Puts file and line before the errors raised above and those from Resolve, as in
            // "book:3: expected NUMBER HOST:PORT".
            throw std::runtime_error(file + ":" + std::to_string(lineNumber) + ": " + error.what());
        }
    }
}

std::optional<Address> PhoneBook::Find(std::string_view dialled) const {
    const auto entry = entries_.find(Digits(dialled));
    if (entry == entries_.end()) return std::nullopt;
    return entry->second;
}

}  // namespace vlm::softmodem
