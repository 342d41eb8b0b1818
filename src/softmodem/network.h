// TCP addresses and sockets. What fails at start-up throws std::runtime_error with the reason.
#pragma once

#include <sys/socket.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace vlm::softmodem {

struct Address {
    sockaddr_storage storage{};
    socklen_t length = 0;
    std::string text;
};

// "HOST:PORT", "[V6]:PORT", ":PORT" or "PORT"; without a host, loopback.
Address Resolve(const std::string& text);

// All sockets are non-blocking. Accept and StartConnect give an empty descriptor when they fail.
platform::Descriptor Listen(const Address& address);
platform::Descriptor Accept(const platform::Descriptor& listener);
platform::Descriptor StartConnect(const Address& address);

// Lines of "NUMBER HOST:PORT"; "#" and ";" begin a comment. Names are resolved once, when it is read,
// since a slow look-up would stall every line.
class PhoneBook {
public:
    PhoneBook() = default;
    explicit PhoneBook(const std::string& file);

    // Only the digits of a number count.
    std::optional<Address> Find(std::string_view dialled) const;

private:
    std::map<std::string, Address> entries_;
};

}  // namespace vlm::softmodem
