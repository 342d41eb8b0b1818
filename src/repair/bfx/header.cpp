#include "repair/bfx/header.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "platform/codepage.h"

namespace vlm::repair {
namespace {

constexpr std::int64_t kExaminedCharacters = 253;
constexpr int kLargestNetType = 255;
constexpr int kZConnectNetType = 40;
constexpr std::string_view kLineEnd = "\r\n";
constexpr auto kNowhere = std::string::npos;

struct RawLine {
    Stretch place;
    std::int64_t next;
    bool ended;  // false when the file ends first
    bool loneSeparator;
};

RawLine LineAt(Source& source, std::int64_t offset) {
    const std::int64_t end = source.Find(offset, IsLineEnd);
    if (end == source.size()) return {{offset, end}, end, false, false};
    const bool isReturn = source.At(end) == '\r';
    const bool isPair = isReturn && source.At(end + 1) == '\n';
    const bool endsFile = isReturn && end + 1 == source.size();
    return {{offset, end}, end + (isPair ? 2 : 1), true, !isPair && !endsFile};
}

// False for a line without a colon.
bool Load(Source& source, Stretch place, HeaderLine& line) {
    line.rest = {std::min(place.end, place.begin + kExaminedCharacters), place.end};
    source.AppendTo(line.text, {place.begin, line.rest.begin});
    if (line.text.find(':') == kNowhere) return false;
    line.Classify();
    return true;
}

// What the header learns from one of its lines, once that stands in it.
void Learn(const HeaderLine& line, BfxHeader& header) {
    constexpr std::string_view kNetTypeLead = "X-QV-NTP:";
    if (line.kind == Kind::Length) {
        const auto length = LenientNumber(line.value());
        header.length = length.value_or(0);
        header.lengthRead = true;
        header.lengthSound = length.has_value();
    } else if (line.kind == Kind::MessageId && header.First(Kind::MessageId) == &line) {
        header.messageId = line.value();
    } else if (line.kind == Kind::Unknown &&
               platform::UpperName(line.text.substr(0, kNetTypeLead.size())) == kNetTypeLead) {
        const int type = std::clamp(LenientNumber(line.value()).value_or(0), 0, kLargestNetType);
        header.netType = type == kZConnectNetType ? 0 : type;
    }
}

void Store(HeaderLine line, BfxHeader& header) {
    // Of the LEN lines among the unexamined ones, only the last is kept; the others count as repeats.
    if (header.lines.size() > kExaminedLines) {
        header.lines.pop_back();
        ++header.droppedLengths;
    }
    header.lines.push_back(std::move(line));
    Learn(header.lines.back(), header);
}

// Takes the first line off the stretch. Nothing for a LEN line: the one that counts is held already.
std::optional<HeaderLine> TakeUnexamined(Source& source, Stretch& unexamined) {
    const RawLine raw = LineAt(source, unexamined.begin);
    unexamined.begin = raw.next;
    HeaderLine line;
    if (!Load(source, raw.place, line) || line.kind == Kind::Length) return std::nullopt;
    return line;
}

void WriteLine(const HeaderLine& line, Source& source, Sink& sink) {
    sink.Write(line.text);
    for (Stretch rest = line.rest; rest.begin < rest.end;) {
        std::string bytes(source.Front(rest));
        rest.begin += std::ssize(bytes);
        if (line.cleaned) std::erase_if(bytes, IsControl);
        sink.Write(bytes);
    }
    sink.Write(kLineEnd);
}

// Clears the header for another reading, keeping the storage of its lines.
void Reset(BfxHeader& header, Stretch place) {
    std::ranges::move(header.lines, std::back_inserter(header.spare));
    header.lines.clear();
    header = {.place = place, .lines = std::move(header.lines), .spare = std::move(header.spare)};
}

HeaderLine Fresh(BfxHeader& header) {
    if (header.spare.empty()) return {};
    HeaderLine line = std::move(header.spare.back());
    header.spare.pop_back();
    line.text.clear();
    line.asRead.clear();
    line.rest = {};
    line.valueStart = 0;
    line.kind = Kind::Unknown;
    line.cleaned = line.checked = line.nameless = false;
    return line;
}

}  // namespace

void HeaderLine::Classify() {
    const std::size_t colon = text.find(':');
    kind = KindOfName(std::string_view(text).substr(0, colon));
    valueStart = std::min(text.find_first_not_of(" \t", colon + 1), text.size());
}

void HeaderLine::ReplaceValue(std::string_view value) {
    KeepAsRead();
    text = text.substr(0, valueStart).append(value);
    rest = {};
}

HeaderLine* BfxHeader::First(Kind kind) {
    const auto found = std::ranges::find(lines, kind, &HeaderLine::kind);
    return found == lines.end() ? nullptr : &*found;
}

void BfxHeader::SetLength(std::int64_t bodyLength) {
    length = bodyLength;
    // A full header that lost its LEN line gets one all the same: without it, the body would be lost.
    if (First(Kind::Length) == nullptr) {
        lines.push_back({"LEN: "});
        lines.back().Classify();
    }
    First(Kind::Length)->ReplaceValue(std::to_string(length));
}

bool Bfx_ReadHeader(Source& source, std::int64_t offset, std::size_t leastMandatory, BfxHeader& header,
                    std::size_t mostLines) {
    Reset(header, {offset, offset});
    for (std::size_t count = 0; header.place.end < source.size(); ++count) {
        const RawLine raw = LineAt(source, header.place.end);
        header.place.end = raw.next;
        header.hasLoneSeparator |= raw.loneSeparator;
        if (raw.place.begin == raw.place.end) {
            header.ended = true;
            break;
        }
        HeaderLine line = Fresh(header);
        if (count == mostLines) {
            header.place.end = offset;
            return false;
        }
        if (!raw.ended || !Load(source, raw.place, line)) {
            header.place.end = raw.place.begin;
            header.spare.push_back(std::move(line));
            return false;
        }
        const bool examined = header.lines.size() < kExaminedLines;
        if (!examined)
            header.unexamined = {header.unexamined.end == 0 ? raw.place.begin : header.unexamined.begin, raw.next};
        if (examined || line.kind == Kind::Length) Store(std::move(line), header);
    }
    return header.First(Kind::Length) != nullptr && Bfx_MandatoryCount(header) >= leastMandatory;
}

void Bfx_ReadBetween(Source& source, Stretch place, BfxHeader& header) {
    header.lines.clear();
    header = {.place = place, .lines = std::move(header.lines), .ended = true};
    bool cut = false;  // the line before ended at a stray separator
    bool empty = false;  // and was the empty line
    for (std::int64_t offset = place.begin; offset < place.end;) {
        RawLine raw = LineAt(source, offset);
        // A header whose empty line damage took ends where its body begins, inside a line perhaps.
        if (raw.place.end > place.end || raw.next > place.end)
            raw = {{offset, std::min(raw.place.end, place.end)}, place.end, true, true};
        offset = raw.next;
        empty = raw.place.begin == raw.place.end;
        if (empty) {
            // An empty line that a stray separator made ends nothing: the header's own is its last line. Nor does
            // the line in front go on behind it.
            header.hasLoneSeparator |= raw.loneSeparator || offset < place.end;
            cut = false;
            continue;
        }
        header.hasLoneSeparator |= raw.loneSeparator;
        HeaderLine line;
        const bool named = Load(source, raw.place, line);
        const std::size_t colon = line.text.find(':');
        if (cut && !header.lines.empty() && (!named || colon == 0 || header.lines.back().nameless)) {
            HeaderLine& last = header.lines.back();
            last.text += line.text;
            last.rest = line.rest;
            last.nameless = last.text.find(':') == kNowhere;
            if (!last.nameless) last.Classify(), Learn(last, header);
        } else if (named) {
            Store(std::move(line), header);
        } else {
            line.nameless = true;
            header.lines.push_back(std::move(line));
        }
        cut = raw.loneSeparator;
    }
    // Without its empty line, the header is written anew with one.
    header.hasLoneSeparator |= !empty;
}

bool Bfx_CloseUp(Source& source, BfxHeader& header) {
    const auto removed = [](const HeaderLine& line) { return line.text.empty(); };
    if (header.lines.size() < kExaminedLines || std::erase_if(header.lines, removed) == 0) return false;
    while (header.lines.size() < kExaminedLines && header.unexamined.begin < header.unexamined.end) {
        if (auto line = TakeUnexamined(source, header.unexamined)) Store(std::move(*line), header);
    }
    return true;
}

void Bfx_WriteHeader(const BfxHeader& header, Source& source, Sink& sink) {
    for (const HeaderLine& line : header.lines) {
        if (!line.text.empty()) WriteLine(line, source, sink);
    }
    for (Stretch rest = header.unexamined; rest.begin < rest.end;) {
        if (const auto line = TakeUnexamined(source, rest)) WriteLine(*line, source, sink);
    }
    sink.Write(kLineEnd);
}

std::size_t Bfx_MandatoryCount(const BfxHeader& header) {
    return std::ranges::count_if(kMandatoryKinds, [&](Kind kind) { return header.First(kind) != nullptr; });
}

int Bfx_MessageType(const BfxHeader& header) {
    int type = 0;
    for (const HeaderLine& line : header.lines) {
        if (line.kind == Kind::Recipient) type |= line.value().find('@') != kNowhere ? kPersonalMail : kAreaMail;
    }
    return type == 0 ? kAreaMail : type;
}

namespace {

// The names of the format are ASCII, so a name that holds any other character is none of them.
bool SameName(std::string_view name, std::string_view known) {
    return name.size() == known.size() && std::ranges::equal(name, known, [](char c, char k) {
               return (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) == k;
           });
}

}  // namespace

Kind KindOfName(std::string_view name) {
    if (name.empty()) return Kind::Unknown;
    const char first =
        name.front() >= 'a' && name.front() <= 'z' ? static_cast<char>(name.front() - 'a' + 'A') : name.front();
    for (std::size_t kind = 1; kind < kHeaderKinds.size(); ++kind) {
        const std::string_view known = kHeaderKinds[kind].name;
        if (known.front() == first && SameName(name, known)) return static_cast<Kind>(kind);
    }
    return Kind::Unknown;
}

bool IsFormatName(std::string_view name) {
    return KindOfName(name) != Kind::Unknown ||
           std::ranges::any_of(kOtherNames, [&](std::string_view other) { return SameName(name, other); });
}

std::size_t FormatNameAtEnd(std::string_view text) {
    std::size_t longest = 0;
    const auto fits = [&](std::string_view name) {
        if (name.size() > longest && text.size() >= name.size() &&
            SameName(text.substr(text.size() - name.size()), name))
            longest = name.size();
    };
    for (const HeaderKind& kind : kHeaderKinds) {
        if (!kind.name.empty()) fits(kind.name);
    }
    std::ranges::for_each(kOtherNames, fits);
    return longest;
}

bool Bfx_CutsName(std::string_view front, std::string_view name) {
    if (name.empty() || name.front() < 'A' || name.front() > 'Z') return !IsFormatName(name);
    if (IsFormatName(name)) return false;
    // A byte or two of a body in front of one of the format's names, where a length lands a little early ("HEMP").
    if (const std::size_t known = FormatNameAtEnd(name);
        known > 0 && name.size() - known <= 2 && name.substr(0, name.size() - known).find('-') == std::string::npos) {
        return true;
    }
    return FormatNameAtEnd(std::string(front).append(name)) > name.size();
}

std::optional<std::int32_t> ReadNumber(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    const bool hexadecimal = text.starts_with('$');
    if (hexadecimal) text.remove_prefix(1);

    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, hexadecimal ? 16 : 10);
    if (error != std::errc() || end != text.data() + text.size() || value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return negative ? -static_cast<std::int32_t>(value) : static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> LenientNumber(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    return ReadNumber(Trimmed(text));
}

std::string_view Trimmed(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    return text.substr(0, text.find_last_not_of(" \t") + 1);
}

}  // namespace vlm::repair
