#include "foundation/util/fido_addr.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

std::optional<std::uint16_t> ParseNumber(std::string_view text) {
    const std::string digits = MsgStr_TrimChar(text, ' ');
    if (!Str_AllDigits(digits)) return std::nullopt;
    const auto value = Str_ParseLong(digits);
    if (!value || !std::in_range<std::uint16_t>(*value)) return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

}  // namespace

std::string FidoAddr_ToText(const FidoAddr& address) {
    std::string text =
        MsgStr_LongToStr(address.zone) + ':' + MsgStr_LongToStr(address.net) + '/' + MsgStr_LongToStr(address.node);
    if (address.point != 0) text += '.' + MsgStr_LongToStr(address.point);
    return text;
}

ParsedFidoAddr FidoAddr_Parse(std::string_view text, const FidoAddr& defaults) {
    ParsedFidoAddr parsed{{defaults.zone, defaults.net, defaults.node, 0}, true};
    const auto read = [&parsed](std::string_view digits, LeU16& part) {
        const auto number = ParseNumber(digits);
        part = number.value_or(0);
        if (!number) parsed.valid = false;
    };
    const auto readUpTo = [&](char separator, LeU16& part) {
        const std::size_t end = text.find(separator);
        if (end == std::string_view::npos) return;
        read(text.substr(0, end), part);
        text.remove_prefix(end + 1);
    };

    text = text.substr(0, text.find('@'));
    readUpTo(':', parsed.address.zone);
    readUpTo('/', parsed.address.net);
    if (const std::size_t dot = text.find('.'); dot != std::string_view::npos) {
        parsed.address.point = ParseNumber(text.substr(dot + 1)).value_or(0);
        text = text.substr(0, dot);
    }
    if (!MsgStr_TrimChar(text, ' ').empty()) read(text, parsed.address.node);
    return parsed;
}

}  // namespace vlm
