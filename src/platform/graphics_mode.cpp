/*
 * Puts a picture on the console and keeps a PNG file in step with it, comparing revision numbers
 * to see what is out of date. Serve refreshes the console, PrepareWait the file, and the
 * destructor writes a last stale picture. Mouse events of the console are turned into places on
 * the picture.
 */
#include "platform/graphics_mode.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/console.h"
#include "platform/file.h"
#include "platform/process.h"

namespace vlm::platform {
namespace {

constexpr Millis kWriteInterval{200};

}  // namespace

GraphicsMode::GraphicsMode(const Picture& picture) : picture_(picture) {
    if (const char* path = std::getenv("VLM_SCREEN_PNG")) pngPath_ = path;
    TheConsole().ShowPicture(&picture_);
}

GraphicsMode::~GraphicsMode() {
    if (FileIsStale()) WriteFile();
    TheConsole().ShowPicture(nullptr);
}

bool GraphicsMode::FileIsStale() const { return !pngPath_.empty() && writtenRevision_ != picture_.revision(); }

void GraphicsMode::WriteFile() {
    // Noted before the attempt, so a failed write is not tried again until the picture changes.
    writtenRevision_ = picture_.revision();
    lastWrite_ = std::chrono::steady_clock::now();
    // The draft is renamed over the target only once complete, so readers never see half a file.
    const std::string draft = pngPath_ + "." + std::to_string(ProcessId());
    auto file = File::OpenHost(draft, OpenMode::Create);
    if (!file) return;
    if (file->Write(EncodePng(picture_)) != DosError::None || std::rename(draft.c_str(), pngPath_.c_str()) != 0) {
        std::remove(draft.c_str());
    }
}

bool GraphicsMode::Serve() {
    if (std::exchange(shownRevision_, picture_.revision()) != picture_.revision()) TheConsole().ShowPicture(&picture_);
    return false;
}

Millis GraphicsMode::PrepareWait(std::vector<Watch>& /*watches*/) {
    if (FileIsStale() && std::chrono::steady_clock::now() - lastWrite_ >= kWriteInterval) WriteFile();
    // A picture that changed too soon after the last write needs a wake-up, or its file would stay
    // old while the program idles.
    return FileIsStale() ? kWriteInterval : Millis::max();
}

std::optional<MouseState> TakeMouseState() {
    Console& console = TheConsole();
    while (const auto event = console.TakeMouseEvent()) {
        using enum MouseEvent::Kind;
        // Moves are reported only while a button is held.
        if (event->button != 0 || event->kind == WheelUp || event->kind == WheelDown) continue;
        const Point grid = console.TerminalSize();
        // Events count cells from 1, PictureTile from 0; clamping keeps places outside the
        // terminal on its edge.
        return MouseState{event->kind != Release,
                          PictureTile(std::clamp(event->column, 1, grid.column) - 1,
                                      std::clamp(event->row, 1, grid.row) - 1, grid.column, grid.row)};
    }
    return std::nullopt;
}

}  // namespace vlm::platform
