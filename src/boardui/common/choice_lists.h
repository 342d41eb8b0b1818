// The lists from which a caller picks a record of a configuration table with one key. They begin on
// the given row and give the record's number, or nothing after Esc or the end of the session.
#pragma once

#include <cstdint>
#include <optional>

namespace vlm {

class Terminal;

// Off for a caller who is changing his own choice: the list is then always shown.
enum class OwnChoice : bool { Ignore, TakeIfFit };

struct ProtocolNeeds {
    bool namesFiles = false;
    bool bothWays = false;
};

[[nodiscard]] std::optional<std::int32_t> Choose_Packer(Terminal& terminal, int row,
                                                        OwnChoice own = OwnChoice::TakeIfFit);
[[nodiscard]] std::optional<std::int32_t> Choose_Protocol(Terminal& terminal, ProtocolNeeds needs, int row,
                                                          OwnChoice own = OwnChoice::TakeIfFit);
[[nodiscard]] std::optional<std::int32_t> Choose_Language(Terminal& terminal, int row);
[[nodiscard]] std::optional<std::int32_t> Choose_Charset(Terminal& terminal, int row);
// 1 to 5.
[[nodiscard]] std::optional<std::int32_t> Choose_Emulation(Terminal& terminal, int row);

}  // namespace vlm
