// How RIPscrip writes numbers and texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlm {

// The value is taken as an unsigned 16-bit one. Two digits hold 1295; above that they are two blanks.
[[nodiscard]] std::string RipTool_MegaNum2(int value);
[[nodiscard]] std::string RipTool_MegaNum4(int value);

// Of the first two or four characters, or as many as there are. What is no digit or letter counts as 0.
[[nodiscard]] int RipTool_MegaVal2(std::string_view text);
[[nodiscard]] int RipTool_MegaVal4(std::string_view text);

[[nodiscard]] std::string RipTool_IntToStr(std::int32_t value);
[[nodiscard]] std::int32_t RipTool_TextToInt(std::string_view text);

// Puts a backslash before each "!", "\" and "|".
[[nodiscard]] std::string RipTool_Escape(std::string_view text);
// The way back. A backslash before anything else joins the line to the next.
[[nodiscard]] std::string RipTool_Unescape(std::string_view text);

// The codes 1 to 26 as ^A to ^Z, 255 characters at most; and the way back, from letters of either case.
[[nodiscard]] std::string RipTool_CaretCodes(std::string_view text);
[[nodiscard]] std::string RipTool_ControlCodes(std::string_view text);

[[nodiscard]] std::string RipTool_AddBackslash(std::string_view directory);

}  // namespace vlm
