#pragma once

#include <deque>
#include <string>
#include <vector>

#include "comm/terminal/keys.h"
#include "platform/picture.h"

namespace vlm {

namespace platform {
class Canvas;
struct MouseState;
}  // namespace platform

struct MouseField {
    platform::PixelRect area;
    bool invert = false;  // while it is pressed
    bool reset = false;   // asks the caller's terminal to clear its text window; nothing happens locally
    std::string hostCommand;
};

// The mouse fields of the local picture. A click on one types its host command. Fields count from 1; 0 is none.
class RipMouse {
public:
    RipMouse() = default;
    RipMouse(const RipMouse&) = delete;
    RipMouse& operator=(const RipMouse&) = delete;
    ~RipMouse() { Release(); }

    // Takes the console's mouse, and forgets all fields and clicks.
    void Reset();
    void Release();

    // Ignored when there are 128.
    void Define(MouseField field);
    void ClearFields();
    // The one that was defined last wins.
    [[nodiscard]] int FieldAt(platform::Pixel at) const { return FieldTouching({at.x, at.y, at.x, at.y}); }

    void Poll(platform::Canvas& canvas);
    [[nodiscard]] bool KeyReady() const { return present_ && !keys_.empty(); }
    // 0 when there is none.
    KeyCode GetKey();

private:
    [[nodiscard]] int FieldTouching(const platform::PixelRect& area) const;
    void Follow(const platform::MouseState& state, platform::Canvas& canvas);

    bool present_ = false;
    bool buttonDown_ = false;
    std::vector<MouseField> fields_;
    int pressed_ = 0;
    bool highlighted_ = false;  // the pressed field
    std::deque<KeyCode> keys_;
};

}  // namespace vlm
