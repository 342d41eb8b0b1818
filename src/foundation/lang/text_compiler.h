// Turns the text sources that board/texts/README.md describes into .REZ files.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/lang/resource_file.h"

namespace vlm {

class TextCompiler {
public:
    // Takes in one UTF-8 source. The result is its first fault as "file:line: reason", if it has one.
    [[nodiscard]] std::optional<std::string> Add(std::string_view fileName, std::string_view source);

    // The bytes of VELMORA.REZ.
    std::string SystemFile() const;

    // The bytes of the language's own .REZ file.
    std::string CallerFile() const;

private:
    std::optional<std::string> AddLine(std::string_view line, const std::string& place);

    TextList systemTexts_;
    TextList callerTexts_;
    std::map<TextId, std::string> places_;
};

}  // namespace vlm
