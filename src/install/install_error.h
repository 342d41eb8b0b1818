#pragma once

#include <stdexcept>
#include <string>

namespace vlm {

// Ends the making of a board. It never leaves the library: Install_MakeBoard gives its text as the result.
class InstallError : public std::runtime_error {
public:
    // `place` is a file, or "file:line". Both texts are UTF-8.
    InstallError(const std::string& place, const std::string& reason) : runtime_error(place + ": " + reason) {}
};

}  // namespace vlm
