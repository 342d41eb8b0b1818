#include "areas/fido/msg_strings.h"

#include <algorithm>
#include <array>
#include <utility>

#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr std::array kMonthNames = std::to_array<std::string_view>(
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"});
constexpr int kFirstYearOf1900s = 80;

std::string TwoDigits(int value) { return Str_LongToZeroText(value, 2); }

}  // namespace

std::string MsgStr_AddBackslash(std::string_view path) {
    return std::string(path) + (path.empty() || path.ends_with('\\') ? "" : "\\");
}

int MsgStr_TextToInt(std::string_view text) {
    const auto number = Str_ParseLong(MsgStr_TrimChar(text, ' '));
    return number && std::in_range<std::int16_t>(*number) ? *number : 0;
}

std::string MsgStr_Word(std::string_view text, int n) {
    constexpr std::string_view kSeparators = " \t;";
    for (std::size_t start = text.find_first_not_of(kSeparators); start != std::string_view::npos;) {
        const std::size_t end = std::min(text.find_first_of(kSeparators, start), text.size());
        if (--n == 0) {
            if (start > 0 && text[start - 1] == ';') --start;
            return std::string(text.substr(start, end - start));
        }
        start = text.find_first_not_of(kSeparators, end);
    }
    return {};
}

std::string MsgStr_PadLeft(std::string_view text, char fill, int width) {
    return Str_PadLeftChar(Str_Left(text, width), fill, width);
}

std::string MsgStr_PadRight(std::string_view text, char fill, int width) {
    return Str_PadRightChar(Str_Left(text, width), fill, width);
}

std::string MsgStr_TrimLeft(std::string_view text, char c) {
    return std::string(text.substr(std::min(text.find_first_not_of(c), text.size())));
}

std::string MsgStr_FromAsciiz(std::span<const char> field) { return {field.begin(), std::ranges::find(field, '\0')}; }

void MsgStr_ToAsciiz(std::string_view text, std::span<char> field) {
    if (!field.empty()) field[text.copy(field.data(), field.size() - 1)] = '\0';
}

std::string_view MsgStr_MonthName(int month) {
    return month >= 1 && month <= std::ssize(kMonthNames) ? kMonthNames.at(static_cast<std::size_t>(month - 1)) : "???";
}

int MsgStr_MonthNumber(std::string_view name) {
    for (int month = 1; month <= std::ssize(kMonthNames); ++month) {
        if (MsgStr_UpCase(name) == MsgStr_UpCase(MsgStr_MonthName(month))) return month;
    }
    return 0;
}

std::string MsgStr_ApplyTemplate(const DateTime& time, std::string_view form) {
    const std::string capitals = MsgStr_UpCase(form);
    std::string text(form);
    const auto fill = [&](std::string_view placeholder, std::string_view value) {
        if (const auto at = Str_Search(capitals, placeholder)) text.replace(*at, value.size(), value);
    };
    fill("DD", TwoDigits(time.day));
    fill("YY", Str_LongToZeroText(time.year, Str_Contains(capitals, "YYYY") ? 4 : 2));
    fill("MM", TwoDigits(time.month));
    fill("HH", Str_LongToWidth(time.hour, 2));
    fill("SS", TwoDigits(time.second));
    fill("II", TwoDigits(time.minute));
    fill("NNN", MsgStr_MonthName(time.month));
    return text;
}

std::string MsgStr_DateText(const DateTime& time) { return MsgStr_ApplyTemplate(time, "MM-DD-YY"); }

std::string MsgStr_TimeText(const DateTime& time) {
    return TwoDigits(time.hour) + ':' + TwoDigits(time.minute) + ':' + TwoDigits(time.second);
}

DateTime MsgStr_ParseDate(std::string_view date, std::string_view time) {
    const auto pair = [](std::string_view text, int n) {
        return std::max(0, MsgStr_TextToInt(Str_Copy(text, 3 * n + 1, 2)));
    };
    const int year = pair(date, 2);
    return {.year = year + (year < kFirstYearOf1900s ? 2000 : 1900),
            .month = pair(date, 0),
            .day = pair(date, 1),
            .hour = pair(time, 0),
            .minute = pair(time, 1),
            .second = pair(time, 2)};
}

std::string MsgStr_FidoDateText(std::string_view date, std::string_view time) {
    return MsgStr_ApplyTemplate(MsgStr_ParseDate(date, time), "DD NNN YY  ") + Str_Left(time, 5) + ":00";
}

}  // namespace vlm
