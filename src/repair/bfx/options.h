#pragma once

#include <optional>
#include <span>
#include <string>

namespace vlm::repair {

// Ends the run with exit code 2. The text is UTF-8.
struct BfxFatal {
    std::string text;
};

inline std::string Quoted(const std::string& text) { return '"' + text + '"'; }

struct BfxOptions {
    std::string source;
    std::string target;  // empty: repair in place
    std::string errorFile;
    bool keepLog = false;
    bool strict = false;
    bool dropFaulty = false;
    bool repair = false;
    bool noWarnings = false;
    bool showLines = false;
};

// Nothing after the help or a complaint about a switch.
std::optional<BfxOptions> Bfx_ParseOptions(std::span<const std::string> parameters);

}  // namespace vlm::repair
