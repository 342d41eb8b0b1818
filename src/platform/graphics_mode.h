#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/picture.h"

namespace vlm::platform {

// Whether there is an adapter for 640 by 350 pixels. Ours is memory, which even a headless program has.
constexpr bool HasGraphicsAdapter() { return true; }

// While it lives, the console shows a picture in place of its cells, and the host file that VLM_SCREEN_PNG names
// follows the picture whenever the program waits. One at a time; the picture must outlive it.
class GraphicsMode final : public EventSource {
public:
    explicit GraphicsMode(const Picture& picture);
    ~GraphicsMode() override;

    bool Serve() override;
    Millis PrepareWait(std::vector<Watch>& watches) override;

private:
    bool FileIsStale() const;
    void WriteFile();

    const Picture& picture_;
    std::string pngPath_;
    std::uint64_t shownRevision_ = 0;
    std::uint64_t writtenRevision_ = 0;
    std::chrono::steady_clock::time_point lastWrite_;
};

// A terminal knows the pointer's place only to the cell.
struct MouseState {
    bool leftButton = false;
    PixelRect cell;
};

// The next state that the mouse has been in over the picture; nothing when it has not changed since.
std::optional<MouseState> TakeMouseState();

}  // namespace vlm::platform
