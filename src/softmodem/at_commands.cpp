/*
 * Reads modem commands as a terminal program types them and turns them into a Request.
 * CommandLine::Feed gathers characters until a line is complete, and Execute then runs the
 * commands on it one after another. The helpers named Take cut what they read from the front of
 * the same string_view, so each command starts where the last one stopped. Settings are changed at
 * once, while actions and reports are gathered in the Request. Settings::Render words the result
 * in the form those settings ask for.
 */
#include "softmodem/at_commands.h"

#include <algorithm>
#include <utility>

#include "platform/codepage.h"

namespace vlm::softmodem {
namespace {

using Action = Request::Action;

constexpr std::size_t kLongestLine = 255;
constexpr int kLargestValue = 255;
// Speaker, dial method, duplex and the like: accepted, and without effect on a TCP connection.
constexpr std::string_view kIdleCommands = "BCFLMNPTWXY";

std::string_view TextOf(ResultCode code) {
    switch (code) {
        case ResultCode::Ok:
            return "OK";
        case ResultCode::Connect:
            return "CONNECT";
        case ResultCode::Ring:
            return "RING";
        case ResultCode::NoCarrier:
            return "NO CARRIER";
        case ResultCode::Busy:
            return "BUSY";
        case ResultCode::NoAnswer:
            return "NO ANSWER";
        case ResultCode::Error:
            break;
    }
    return "ERROR";
}

char TakeCharacter(std::string_view& rest) {
    if (rest.empty()) return '\0';
    const char first = rest.front();
    rest.remove_prefix(1);
    return first;
}

// A missing number is 0; a huge one stays just out of range.
int TakeNumber(std::string_view& rest) {
    int number = 0;
    while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
        // For "9999" the number goes 9, 99, 256, 256, so it cannot overflow. Each digit is still
        // taken, or the rest would be read as the next command.
        number = std::min(number * 10 + (TakeCharacter(rest) - '0'), kLargestValue + 1);
    }
    return number;
}

// A value above 1 leaves the setting alone and fails the command. A missing number is 0, so a bare
// E turns the echo off.
bool TakeSwitch(std::string_view& rest, bool& setting) {
    const int value = TakeNumber(rest);
    if (value <= 1) setting = value == 1;
    return value <= 1;
}

bool RegisterCommand(std::string_view& rest, Settings& settings, Request& request) {
    const auto index = static_cast<std::size_t>(TakeNumber(rest));
    const char operation = TakeCharacter(rest);
    if (index >= settings.registers.size()) return false;
    if (operation == '?') {
        // Adding 1000 and dropping the first digit pads to three: 43 becomes "1043" and then
        // "043".
        request.report += settings.Framed(std::to_string(1000 + settings.registers[index]).substr(1));
        return true;
    }
    const int value = TakeNumber(rest);
    if (operation != '=' || value > kLargestValue) return false;
    settings.registers[index] = static_cast<std::uint8_t>(value);
    return true;
}

// Init strings are full of makers' own commands; those that mean nothing here are accepted.
bool ExtendedCommand(char prefix, std::string_view& rest, Settings& settings) {
    // Letter and number are taken even when they have no effect here, so that the commands after
    // them are still found. Only a missing letter, or something else in its place, is an error.
    const char letter = TakeCharacter(rest);
    const int value = TakeNumber(rest);
    if (prefix == '&' && letter == 'D') settings.dtrHangsUp = value != 0;
    if (prefix == '&' && letter == 'F') settings = {};
    return letter >= 'A' && letter <= 'Z';
}

bool NextCommand(std::string_view& rest, Settings& settings, Request& request) {
    const char command = TakeCharacter(rest);
    switch (command) {
        case 'A':
        case 'O':
        case 'D':
            request.action = command == 'A' ? Action::Answer : command == 'O' ? Action::GoOnline : Action::Dial;
            // These commands take the whole rest of the line, which also ends the loop in Execute.
            // For "DT123" the number is "T123".
            request.number = std::exchange(rest, {});
            return true;
        case 'E':
            return TakeSwitch(rest, settings.echo);
        case 'Q':
            return TakeSwitch(rest, settings.quiet);
        case 'V':
            return TakeSwitch(rest, settings.verbose);
        case 'H':
            // H1 is accepted but hangs nothing up. An action set by a later command on the line
            // replaces this one.
            if (TakeNumber(rest) == 0) request.action = Action::HangUp;
            return true;
        case 'I':
            TakeNumber(rest);
            request.report += settings.Framed("Velmora softmodem");
            return true;
        case 'Z':
            TakeNumber(rest);
            settings = {};
            request.action = Action::HangUp;
            return true;
        case 'S':
            return RegisterCommand(rest, settings, request);
        case '&':
        case '%':
        case '\\':
            return ExtendedCommand(command, rest, settings);
        default:
            TakeNumber(rest);
            return kIdleCommands.find(command) != std::string_view::npos;
    }
}

}  // namespace

std::string Settings::Framed(std::string_view text) const {
    // The braces list two characters, so the string has both even when a register is 0.
    const std::string lineEnd{static_cast<char>(registers[kLineEnd]), static_cast<char>(registers[kLineFeed])};
    return lineEnd + std::string(text) + lineEnd;
}

std::string Settings::Render(ResultCode code, std::string_view detail) const {
    if (quiet) return {};
    // The short form sends the enumerator's value as digits and drops the detail, so the values of
    // ResultCode are part of what the other side reads.
    if (!verbose) return std::to_string(static_cast<int>(code)) + static_cast<char>(registers[kLineEnd]);
    return Framed(std::string(TextOf(code)).append(detail));
}

std::optional<std::string> CommandLine::Feed(char c, const Settings& settings) {
    const auto byte = static_cast<std::uint8_t>(c);
    const char capital = platform::UpperName({&c, 1})[0];
    // Until "AT" is complete, typed_ is empty or "A". A second A keeps it at "A", so "AAT" still
    // starts a line, and any other wrong character starts over. "A/" gives the last line again at
    // once, without a line end.
    if (typed_.size() < 2) {
        const bool afterA = typed_ == "A";
        typed_ = afterA && capital == 'T' ? "AT" : capital == 'A' ? "A" : "";
        return afterA && c == '/' ? std::optional(last_) : std::nullopt;
    }
    if (byte == settings.registers[kLineEnd]) {
        // The "AT" is cut off. A bare "AT" gives an empty string, which is still a line, unlike
        // nullopt.
        last_ = std::exchange(typed_, {}).substr(2);
        return last_;
    }
    if (byte == settings.registers[kBackspace]) {
        // Backspace stops at the "AT", since a shorter typed_ would mean that the line had not
        // begun.
        if (typed_.size() > 2) typed_.pop_back();
    } else if (typed_.size() >= kLongestLine) {
        // A line of 255 characters can still be ended, as the line end is tested first. One more
        // character drops it without a result.
        typed_.clear();
    } else if (byte > ' ') {
        // Blanks and control characters are left out. The comparison uses the unsigned byte, so
        // that characters from 128 up are not taken for negative ones.
        typed_ += capital;
    }
    return std::nullopt;
}

// Expects capitals, as Feed delivers them. The first bad command ends the line and discards the
// actions and reports gathered so far, but settings already changed stay: "E0E5" fails with the
// echo off.
Request Execute(std::string_view commands, Settings& settings) {
    Request request;
    while (!commands.empty()) {
        if (!NextCommand(commands, settings, request)) return {Action::Error};
    }
    return request;
}

}  // namespace vlm::softmodem
