// Texts as the Fido-style formats keep them: fixed-width fields, words of control lines, and dates.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/util/dates.h"

namespace vlm {

// Knows "A" to "Z" only: the stored name hashes depend on that.
constexpr char MsgStr_LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// An empty path stays empty.
[[nodiscard]] std::string MsgStr_AddBackslash(std::string_view path);
// 0 when the text, without its outer blanks, is no decimal number of 16 bits.
[[nodiscard]] int MsgStr_TextToInt(std::string_view text);
// Word `n`, from 1. Blanks, tabs and ";" separate; a word right behind a ";" keeps it in front.
[[nodiscard]] std::string MsgStr_Word(std::string_view text, int n);
// Exactly `width` characters: a longer text keeps its first ones.
[[nodiscard]] std::string MsgStr_PadLeft(std::string_view text, char fill, int width);
[[nodiscard]] std::string MsgStr_PadRight(std::string_view text, char fill, int width);
[[nodiscard]] std::string MsgStr_TrimLeft(std::string_view text, char c);

// The field up to its first NUL.
[[nodiscard]] std::string MsgStr_FromAsciiz(std::span<const char> field);
// Cuts the text so that its NUL fits. The bytes behind the NUL stay.
void MsgStr_ToAsciiz(std::string_view text, std::span<char> field);

// "Jan" to "Dec", "???" for no month; and back in any case, 0 for no name.
[[nodiscard]] std::string_view MsgStr_MonthName(int month);
[[nodiscard]] int MsgStr_MonthNumber(std::string_view name);

// Fills the first DD, YY or YYYY, MM, HH, SS, II (the minute) and NNN (the month's name), written in any case. An
// hour below 10 gets a blank in front, not a zero.
[[nodiscard]] std::string MsgStr_ApplyTemplate(const DateTime& time, std::string_view form);

// "MM-DD-YY" and "hh:mm:ss", the form in which dates pass the drivers' interface.
[[nodiscard]] std::string MsgStr_DateText(const DateTime& time);
[[nodiscard]] std::string MsgStr_TimeText(const DateTime& time);
[[nodiscard]] inline std::string MsgStr_DosDateText(DosTime packed) { return MsgStr_DateText(DosTime_Unpack(packed)); }
[[nodiscard]] inline std::string MsgStr_DosTimeText(DosTime packed) { return MsgStr_TimeText(DosTime_Unpack(packed)); }
// Years below 80 are 20YY. What is missing or no number is 0.
[[nodiscard]] DateTime MsgStr_ParseDate(std::string_view date, std::string_view time);
// "21 Dec 94  18:05:00", the date field of a stored Fido message.
[[nodiscard]] std::string MsgStr_FidoDateText(std::string_view date, std::string_view time);

}  // namespace vlm
