#pragma once

#include <ostream>
#include <string>

namespace vlm::routemap {

// Ends the run with exit code 255.
struct RtFatal {
    std::string text;
};

// The error output, and the place in the input that warnings name.
struct Messages {
    std::ostream& out;
    std::string program;
    std::string inputName;
    long line = 1;

    void RtWarn(const std::string& text) const;
    // With the system's message for the last error.
    void CannotOpen(const std::string& file) const;
};

}  // namespace vlm::routemap
