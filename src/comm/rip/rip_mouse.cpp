/*
 * Turns the console's mouse states into keys that can be read like typed ones. Poll takes the
 * states one by one, and Follow remembers the field of the press until the button is up, then
 * queues its command for GetKey. Reset must come first, since Poll and KeyReady do nothing without
 * the mouse.
 */
#include "comm/rip/rip_mouse.h"

#include <utility>

#include "comm/rip/rip_tools.h"
#include "foundation/util/strings.h"
#include "platform/canvas.h"
#include "platform/console.h"
#include "platform/graphics_mode.h"

namespace vlm {
namespace {

constexpr std::size_t kMaxFields = 128;
constexpr int kMaxHostCommand = 50;

// Doing this twice restores the picture. The area is clipped first, as a field may reach beyond
// the picture.
void Invert(platform::Canvas& canvas, const platform::PixelRect& area) {
    const platform::PixelRect visible = area.Intersection(platform::kWholePicture);
    if (const auto image = canvas.GetImage(visible)) {
        canvas.PutImage({visible.left, visible.top}, *image, platform::PutMode::Not);
    }
}

}  // namespace

void RipMouse::Reset() {
    platform::TheConsole().EnableMouse(true);
    present_ = true;
    buttonDown_ = false;
    keys_.clear();
    ClearFields();
}

void RipMouse::Release() {
    // The exchange lets a second call do nothing, so the destructor may follow an explicit
    // release.
    if (std::exchange(present_, false)) platform::TheConsole().EnableMouse(false);
}

void RipMouse::Define(MouseField field) {
    // The limit applies before caret codes are translated, so "^M" uses two of the 50 characters.
    field.hostCommand = Str_Left(field.hostCommand, kMaxHostCommand);
    if (fields_.size() < kMaxFields) fields_.push_back(std::move(field));
}

void RipMouse::ClearFields() {
    fields_.clear();
    // Must go with the fields, because it is used as an index into them.
    pressed_ = 0;
    highlighted_ = false;
}

int RipMouse::FieldTouching(const platform::PixelRect& area) const {
    // Searches from the newest field down; 0 falls out when none matches.
    std::size_t number = fields_.size();
    while (number > 0 && fields_[number - 1].area.Intersection(area).empty()) --number;
    return static_cast<int>(number);
}

void RipMouse::Poll(platform::Canvas& canvas) {
    // A click may bring other fields, so the next one waits until its keys are read.
    while (present_ && keys_.empty()) {
        const auto state = platform::TakeMouseState();
        if (!state) break;
        Follow(*state, canvas);
    }
}

void RipMouse::Follow(const platform::MouseState& state, platform::Canvas& canvas) {
    // A field may be smaller than the terminal's cell and miss its centre.
    const platform::PixelRect& cell = state.cell;
    int underPointer = FieldAt({(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    if (underPointer == 0) underPointer = FieldTouching(cell);

    const bool wasDown = std::exchange(buttonDown_, state.leftButton);
    // Set just when the button goes down, so dragging onto another field doesn't change the
    // choice.
    if (buttonDown_ && !wasDown) pressed_ = underPointer;
    if (pressed_ == 0) return;

    const MouseField& field = fields_[static_cast<std::size_t>(pressed_ - 1)];
    const bool over = underPointer == pressed_;
    const bool highlight = buttonDown_ && over && field.invert;
    // Inverting toggles, so it may run only when the state changes.
    if (std::exchange(highlighted_, highlight) != highlight) Invert(canvas, field.area);
    if (buttonDown_) return;

    pressed_ = 0;
    if (!over) return;
    for (const char key : RipTool_ControlCodes(field.hostCommand)) keys_.push_back(static_cast<KeyCode>(key));
}

KeyCode RipMouse::GetKey() {
    if (!KeyReady()) return 0;
    const KeyCode key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace vlm
