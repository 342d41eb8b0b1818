#include "repair/tolvarn/call_header.h"

#include <algorithm>
#include <charconv>

namespace vlm::repair {
namespace {

constexpr std::int64_t kKeptOfLine = 2048;
constexpr std::size_t kDateLength = 10;
constexpr std::size_t kLongestMessageId = 19;
constexpr auto kNowhere = std::string::npos;
constexpr const char* kNotInRecipient = " \nabcdefghijklmnopqrstuvwxyz";

bool ReadLine(Source& source, std::int64_t offset, CallLine& line) {
    const std::int64_t end = source.Find(offset, [](char c) { return c == '\r'; });
    if (end == source.size()) return false;
    line.place = {offset, end};
    line.text.clear();
    source.AppendTo(line.text, {std::max(offset, end - kKeptOfLine), end});
    line.next = end + (source.At(end + 1) == '\n' ? 2 : 1);
    return true;
}

bool IsType(const CallLine& line) { return line.text == "T" || line.text == "B"; }

// The number that the text begins with; -1 when it is too large.
std::int32_t ValueOf(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(" \t+"), text.size()));
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc::result_out_of_range ? -1 : value;
}

bool TakeCandidate(CallHeader& header) {
    CallLine& first = header.lines[CallHeader::kRecipient];
    first.text.erase(0, first.text.find_last_of(kNotInRecipient) + 1);
    first.place.begin = first.place.end - std::ssize(first.text);
    return !first.text.empty() && header.IsSound() && header.HasSoundSender() && header.BodyLength() &&
           header.lines[CallHeader::kMessageId].text.find('@') != kNowhere;
}

}  // namespace

bool CallHeader::IsSound() const {
    const CallLine& recipient = lines[kRecipient];
    const std::string& date = lines[kDate].text;
    return recipient.place.end - recipient.place.begin <= kKeptOfLine &&
           recipient.text.find_first_of(kNotInRecipient) == kNowhere && date.size() == kDateLength &&
           date.find_first_not_of("0123456789") == kNowhere && IsType(lines[kType]) &&
           ValueOf(lines[kLength].text) != 0;
}

bool CallHeader::HasSoundSender() const {
    const std::string& sender = lines[kSender].text;
    return sender.find(' ') == kNowhere && sender.find('.', sender.find('@')) != kNowhere;
}

bool CallHeader::HasSoundMessageId() const {
    const std::string& id = lines[kMessageId].text;
    return id.size() <= kLongestMessageId && id.find('@') != kNowhere;
}

std::optional<std::int64_t> CallHeader::BodyLength() const {
    const std::int32_t length = ValueOf(lines[kLength].text);
    return length < 0 ? std::nullopt : std::optional<std::int64_t>(length);
}

bool ReadCallHeader(Source& source, std::int64_t offset, CallHeader& header) {
    for (CallLine& line : header.lines) {
        if (!ReadLine(source, offset, line)) return false;
        offset = line.next;
    }
    return true;
}

bool FindCallHeader(Source& source, std::int64_t offset, CallHeader& header) {
    if (!ReadCallHeader(source, offset, header)) return false;
    // A window of eight lines slides on until its seventh is a type and the rest fits.
    while (!IsType(header.lines[CallHeader::kType]) || !TakeCandidate(header)) {
        offset = header.bodyStart();
        std::rotate(header.lines.begin(), header.lines.begin() + 1, header.lines.end());
        if (!ReadLine(source, offset, header.lines.back())) return false;
    }
    return true;
}

}  // namespace vlm::repair
