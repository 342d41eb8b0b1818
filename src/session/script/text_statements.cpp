// Functions on texts, numbers and points in time.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "foundation/util/dates.h"
#include "foundation/util/flags.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "session/script/statement_table.h"

namespace vlm {
namespace {

using std::int16_t;
using std::int32_t;
using std::string;
using std::uint8_t;
using Place = Cut<0, ScriptValue::kMaxText>;

string Insert(const string& part, string text, int16_t position) {
    return text.insert(std::clamp(position - 1, 0, static_cast<int>(text.size())), part);
}

string Delete(string text, Place position, Place count) {
    if (position < 1 || position > std::ssize(text)) return text;
    return text.erase(position - 1, count);
}

int32_t RandomBelow(Cut<0, UINT16_MAX> bound) {
    static std::minstd_rand generator(std::random_device{}());
    return bound == 0 ? 0 : std::uniform_int_distribution<int32_t>(0, bound - 1)(generator);
}

}  // namespace

void Script_AddTextStatements(StatementTable<ScriptFile>& table) {
    table.Add(6060, "WORDCOUNT", [](const string& text, char delimiter) {
        return Str_WordCount(text, {&delimiter, 1});
    });
    table.Add(6070, "WORD", [](Cut<1, 255> n, const string& text, char delimiter) {
        return Str_ExtractWord(n, text, {&delimiter, 1});
    });
    table.Add(7000, "COPY",
              [](const string& text, Place position, Place count) { return Str_Copy(text, position, count); });
    table.Add(7010, "LENGTH", [](const string& text) { return text.size(); });
    table.Add(7020, "POS", [](const string& part, const string& text) { return Str_Pos(part, text); });
    table.Add(7030, "INSERT", Insert);
    table.Add(7040, "DELETE", Delete);
    table.Add(7045, "CONCAT", [](const string& left, const string& right) { return left + right; });
    table.Add(7050, "VAL", [](const string& text) { return Str_TextToLong(text); });
    table.Add(7060, "STR", [](int32_t number) { return Str_LongToText(number); });
    table.Add(7070, "TRIM", [](const string& text) { return Str_Trim(text); });
    table.Add(7080, "PAD", [](const string& text, uint8_t width) { return Str_PadRight(text, width); });
    table.Add(7085, "PADRIGHT",
              [](const string& text, char fill, uint8_t width) { return Str_PadRightChar(text, fill, width); });
    table.Add(7087, "PADLEFT",
              [](const string& text, char fill, uint8_t width) { return Str_PadLeftChar(text, fill, width); });
    table.Add(7090, "CHR", [](Cut<0, 255> code) { return string(1, static_cast<char>(code)); });
    table.Add(7100, "ORD", [](char character) { return static_cast<uint8_t>(character); });
    table.Add(7110, "UPPER", [](const string& text) { return Str_Upper(text); });
    table.Add(7120, "LOWER", [](const string& text) { return Str_Lower(text); });
    table.Add(7130, "LEFT", [](const string& text, int16_t count) { return Str_Left(text, count); });
    table.Add(7140, "RIGHT", [](const string& text, int16_t count) { return Str_Right(text, count); });
    table.Add(7150, "ABS", [](int32_t number) { return std::abs(std::int64_t{number}); });
    table.Add(7160, "RANDOM", RandomBelow);
    table.Add(7200, "MONEYTOTEXT", [](int32_t amount) { return Str_FixedToText(amount); });
    table.Add(7210, "TEXTTOMONEY", [](const string& text) { return Str_TextToFixed(text); });
    table.Add(7220, "FLAGSTOTEXT", [](int32_t mask) { return Flags_ToText(static_cast<std::uint32_t>(mask)); });
    table.Add(7230, "TEXTTOFLAGS", [](const string& text) { return static_cast<int32_t>(Flags_FromText(text)); });
    table.Add(7240, "TIMETOTEXT", [](int32_t time) { return Date_SecsToTimeText(time); });
    table.Add(7250, "TEXTTOTIME", [](const string& time) { return Date_TimeTextToSecs(time); });
    table.Add(7260, "DATETOTEXT", [](int32_t time) { return Date_SecsToDateText(time); });
    table.Add(7270, "TEXTTODATE", [](const string& date, const string& time) { return Date_TextToSecs(date, time); });
    table.Add(7280, "ODD", [](int32_t number) { return number % 2 != 0; });
}

}  // namespace vlm
