// The values of the script language.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace vlm {

enum class ScriptType : std::uint8_t { None, Bool, Integer, String };

// A BOOL, an INTEGER, a STRING of up to 128 characters, or no value.
class ScriptValue {
public:
    static constexpr std::size_t kMaxText = 128;

    ScriptValue() = default;
    explicit ScriptValue(bool value) : value_(value) {}
    explicit ScriptValue(std::int32_t value) : value_(value) {}
    explicit ScriptValue(std::string_view text) : value_(std::string(text.substr(0, kMaxText))) {}
    explicit ScriptValue(const char* text) : ScriptValue(std::string_view(text)) {}

    // False, 0 or the empty text.
    static ScriptValue Empty(ScriptType type);

    ScriptType type() const { return static_cast<ScriptType>(value_.index()); }

    // Each gives the empty value of its type when the value is of another one.
    bool boolean() const { return type() == ScriptType::Bool && std::get<bool>(value_); }
    std::int32_t integer() const { return type() == ScriptType::Integer ? std::get<std::int32_t>(value_) : 0; }
    std::string_view text() const {
        return type() == ScriptType::String ? std::string_view(std::get<std::string>(value_)) : std::string_view();
    }

    // "TRUE" or "FALSE", the decimal digits, or the text.
    std::string ToText() const;

    // Texts compare by character codes, and FALSE lies below TRUE.
    std::strong_ordering operator<=>(const ScriptValue& other) const { return value_ <=> other.value_; }
    bool operator==(const ScriptValue&) const = default;

private:
    std::variant<std::monostate, bool, std::int32_t, std::string> value_;
};

// The type that "BOOL", "INTEGER" or "STRING" names; None for any other word.
ScriptType Script_TypeOfWord(std::string_view word);

}  // namespace vlm
