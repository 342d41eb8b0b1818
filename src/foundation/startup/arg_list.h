#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "foundation/io/text_file.h"

namespace vlm {

// A program's arguments, with "@name" standing for the first word of each line of that response file. Empty lines
// and lines that begin with ";" or "#" give none.
class ArgList {
public:
    explicit ArgList(std::vector<std::string> arguments);

    [[nodiscard]] bool More() const;
    // As typed. May be empty although More was true, as when a response file ends in comments.
    [[nodiscard]] std::string Next();

private:
    std::string NextFromFile();

    std::vector<std::string> arguments_;
    std::size_t next_ = 0;
    TextReader responseFile_;
};

}  // namespace vlm
