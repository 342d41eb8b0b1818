// The editor's framed windows. Those that wait for keys put back what they covered.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/lang/text_id.h"
#include "foundation/util/screen.h"
#include "platform/keys.h"

namespace vlm {

class ScreenSaver;
struct AreaRec;
struct SystemRec;

inline constexpr std::uint8_t kTextAttr = 0x03;

// `frame` includes the border. Rows count from 1 inside it; a line is cut at the right border.
void Window_Frame(const ScreenRect& frame, std::string_view title);
void Window_Line(const ScreenRect& frame, int row, std::string_view text);
// The system texts from `first` to `last` in steps of three, one on each row.
void Window_Texts(const ScreenRect& frame, int row, TextId first, TextId last);

// Esc when no key can ever come. The key that ends a running screen saver does nothing else. `idle` is called
// between the looks for a key.
[[nodiscard]] platform::Key Window_ReadKey(ScreenSaver* saver = nullptr, const std::function<void()>& idle = {});

// The answer in capitals; empty after Esc.
[[nodiscard]] std::string InputBox(std::string_view prompt, std::string answer = {});

// Any key closes these.
void Window_ShowHelp();
void Window_ShowArea(const AreaRec& area);
void Window_ShowSystem(const SystemRec& system);

}  // namespace vlm
