// What may be typed into an input field, and when the field may be left.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vlm {

class Terminal;

// Gets the text before the insertion and the position, from 1, that the character would take.
using CharFilter = std::function<bool(std::string_view text, char c, int position)>;
using FinalCheck = std::function<bool(std::string_view text)>;

[[nodiscard]] bool Inp_PrintableFilter(std::string_view text, char c, int position);
[[nodiscard]] bool Inp_DigitFilter(std::string_view text, char c, int position);
// DOS names of 8 + 3 capitals.
[[nodiscard]] bool Inp_FileNameFilter(std::string_view text, char c, int position);
[[nodiscard]] bool Inp_AcceptAll(std::string_view text);

// The rules of an @INPUTVALIDATOR section. An empty list of characters demands nothing.
struct InputValidator {
    std::string charsSingle;  // may not follow themselves
    std::string charsMust;    // one of them must occur
    std::string charsNotAllow;
    std::string charsAllow;
    std::string char2Nd;
    std::string startChar;
    std::size_t minLen = 0;
    std::size_t maxLen = 0;
    std::set<std::string> notAllowed;  // words and masks
};

[[nodiscard]] bool Inp_ValidatorFilter(const InputValidator& rules, std::string_view text, char c, int position);
[[nodiscard]] bool Inp_ValidatorCheck(const InputValidator& rules, std::string_view text);

// Replaces the terminal's validator. False, and the terminal has none, when the file or its section is missing.
[[nodiscard]] bool Inp_LoadValidator(Terminal& terminal, const std::string& path);
void Inp_FreeValidator(Terminal& terminal);
// Makes the next fields obey whichever validator is loaded at the time; without one they are plain.
void Inp_UseValidator(Terminal& terminal);
void Inp_UsePlainFilter(Terminal& terminal);

// What a terminal's field editor asks.
struct FieldRules {
    CharFilter filter = Inp_PrintableFilter;
    FinalCheck finalCheck = Inp_AcceptAll;
    std::optional<InputValidator> validator;
};

}  // namespace vlm
