#include "routemap/messages.h"

#include <cerrno>
#include <cstring>

namespace vlm::routemap {

void Messages::RtWarn(const std::string& text) const {
    out << '"' + inputName + "\", line " + std::to_string(line) + ": " + text + '\n';
}

void Messages::CannotOpen(const std::string& file) const {
    const char* const reason = errno != 0 ? std::strerror(errno) : "Unknown error";
    out << program << ": " << file << ": " << reason << '\n';
}

}  // namespace vlm::routemap
