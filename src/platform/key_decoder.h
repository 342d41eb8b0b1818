#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/keys.h"

namespace vlm::platform {

// Turns what a terminal sends into PC keys and mouse events.
class KeyDecoder {
public:
    // The empty state stands for a sequence that means nothing here.
    using Input = std::variant<std::monostate, Key, MouseEvent>;

    void Feed(std::string_view bytes) { pending_ += bytes; }
    bool hasPending() const { return !pending_.empty(); }

    // Nothing while the bytes may still become a longer sequence. Only time tells a lone Esc from
    // the start of one: pass `noMoreComing` when the terminal has been quiet for a moment.
    std::optional<Input> Next(bool noMoreComing);

private:
    std::size_t SequenceLength() const;

    std::string pending_;
};

}  // namespace vlm::platform
