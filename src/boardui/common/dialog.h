// Small steps that many dialogues take.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/lang/text_id.h"

namespace vlm {

class Terminal;
struct Board;
struct UiContext;
struct UserRec;
enum class Answer : std::uint8_t;

// The first row below the head line that a dialogue with a screen of its own uses.
inline constexpr int kFirstDialogRow = 3;
inline constexpr int kKeyPromptColumn = 70;

// Clears the screen and shows the head line.
void Dialog_NewScreen(Terminal& terminal, TextId title);
// Waits for a key, and then empties the row.
void Dialog_ShowError(Terminal& terminal, TextId text, std::initializer_list<std::string_view> values, int row);
// Waits for a key. Row 0 shows nothing.
void Dialog_ShowResult(Terminal& terminal, std::string_view text, int row);
// Nothing when the caller cancels.
[[nodiscard]] std::optional<bool> Dialog_AskYesNo(Terminal& terminal, TextId question, std::string_view arguments,
                                                  Answer preset, int row);
// Money as callers see it: "0.5000".
[[nodiscard]] std::string Dialog_AmountText(std::int32_t amount);
void Dialog_ClearRows(Terminal& terminal, int firstRow, int lastRow);

// Changes the caller's stored record under its lock, and makes the session's copy of the result.
bool User_ChangeOwn(UiContext& ui, const std::function<void(UserRec&)>& change);

// Deletes all files there but the buffer of mail that could not be queued yet, which is its only copy.
void Temp_ClearDir(const Board& board);

}  // namespace vlm
