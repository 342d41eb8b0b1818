#include "repair/bfx/header.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <iterator>

namespace vlm::repair {
namespace {

constexpr int kLargestNetType = 255;
constexpr int kZConnectNetType = 40;
constexpr std::string_view kLineEnd = "\r\n";
constexpr auto kNowhere = std::string::npos;

struct RawLine {
    Stretch place;
    std::int64_t next;
    bool ended;  // false when the file ends first
    bool loneSeparator;
    std::string_view bytes = {};  // the line's, where the source had them at hand; valid until it is used again
    bool mayHoldControls = true;  // false where those bytes were seen to hold none
};

constexpr std::uint64_t kOnes = ~std::uint64_t{0} / 255;

// Whether the eight bytes from `at` on hold one below `limit`; where they do, the first such is the lowest one
// found, and those above it may be false.
std::uint64_t Below(std::string_view bytes, std::size_t at, char limit) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    return (word - kOnes * static_cast<unsigned char>(limit)) & ~word & (kOnes << 7);
}

}  // namespace

std::size_t LineEndIn(std::string_view bytes, bool& controls) {
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= bytes.size(); at += sizeof(std::uint64_t)) {
        if (const std::uint64_t found = Below(bytes, at, ' '); found != 0) {
            at += static_cast<std::size_t>(std::countr_zero(found)) / 8;
            break;
        }
    }
    for (; at < bytes.size() && !IsLineEnd(bytes[at]); ++at) controls |= IsControl(bytes[at]);
    return at;
}

namespace {

// The names of the format are ASCII, so a name that holds any other character is none of them.
constexpr char Capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view name, std::string_view known) {
    return name.size() == known.size() &&
           std::ranges::equal(name, known, [](char c, char k) { return Capital(c) == k; });
}

// All names of the format, by their last letter, the longest first; those that end in a letter from
// kByLastLetter[letter] up to kByLastLetter[letter + 1].
constexpr std::size_t kNames = kHeaderKinds.size() - 1 + kOtherNames.size();
constexpr auto kNamesByEnd = [] {
    std::array<std::string_view, kNames> names{};
    std::ranges::transform(kHeaderKinds.begin() + 1, kHeaderKinds.end(), names.begin(), &HeaderKind::name);
    std::ranges::copy(kOtherNames, names.end() - kOtherNames.size());
    std::ranges::sort(names, [](std::string_view one, std::string_view other) {
        return one.back() != other.back() ? one.back() < other.back() : one.size() > other.size();
    });
    return names;
}();
static_assert(std::ranges::all_of(kNamesByEnd, [](std::string_view name) { return std::ssize(name) <= kLongestName; }));
constexpr auto kByLastLetter = [] {
    std::array<std::uint8_t, 257> first{};
    for (std::size_t letter = 0; letter < first.size(); ++letter) {
        first[letter] = static_cast<std::uint8_t>(std::ranges::count_if(
            kNamesByEnd, [&](std::string_view name) { return static_cast<unsigned char>(name.back()) < letter; }));
    }
    return first;
}();

constexpr std::size_t kLongestKind =
    std::ranges::max(kHeaderKinds, {}, [](const HeaderKind& kind) { return kind.name.size(); }).name.size();

// Where a name's kind stands in kKindByHash: a name's first and last letter and its size tell the kinds apart.
constexpr std::size_t KindHash(char first, char last, std::size_t size) {
    constexpr std::size_t kSpread = 11;
    return (static_cast<unsigned char>(first) + kSpread * static_cast<unsigned char>(last) + size) % 64;
}

// Up to eight characters in a word, the first in its lowest byte, with small letters made capitals.
constexpr std::uint64_t CapitalWord(std::string_view text) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < text.size() && i < sizeof word; ++i)
        word |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    // A byte is a small letter where adding what makes 'a' 0x80 sets its top bit and adding what makes 'z' + 1 0x80
    // does not; bytes of 0x80 and above are left out of the sums, so that nothing carries from one byte to the next.
    const std::uint64_t low = word & (kOnes * 0x7f);
    const std::uint64_t small =
        (low + kOnes * (0x80 - 'a')) & ~(low + kOnes * (0x80 - 'z' - 1)) & ~word & (kOnes * 0x80);
    return word ^ (small >> 2);
}

// The names of the kinds as CapitalWord has them, for those of up to eight characters.
constexpr auto kKindWords = [] {
    std::array<std::uint64_t, kHeaderKinds.size()> words{};
    for (std::size_t kind = 1; kind < kHeaderKinds.size(); ++kind) words[kind] = CapitalWord(kHeaderKinds[kind].name);
    return words;
}();

constexpr auto kKindByHash = [] {
    std::array<std::uint8_t, 64> kinds{};
    for (std::size_t kind = 1; kind < kHeaderKinds.size(); ++kind) {
        const std::string_view name = kHeaderKinds[kind].name;
        std::uint8_t& place = kinds[KindHash(name.front(), name.back(), name.size())];
        // Two kinds in one place do not compile.
        if (place != 0) throw "kinds share a place";
        place = static_cast<std::uint8_t>(kind);
    }
    return kinds;
}();

std::size_t MandatoryIn(std::uint32_t kinds) {
    return std::ranges::count_if(kMandatoryKinds, [&](Kind kind) { return (kinds & KindBit(kind)) != 0; });
}

RawLine LineAt(Source& source, std::int64_t offset) {
    // Mostly, the line and what ends it are at hand in the bytes that the source has read.
    if (const std::string_view bytes = source.Front({offset, source.size()}); !bytes.empty()) {
        bool controls = false;
        if (const std::size_t at = LineEndIn(bytes, controls); at + 1 < bytes.size()) {
            const std::int64_t end = offset + static_cast<std::int64_t>(at);
            const bool isPair = bytes[at] == '\r' && bytes[at + 1] == '\n';
            return {{offset, end}, end + (isPair ? 2 : 1), true, !isPair, bytes.substr(0, at), controls};
        }
    }
    const std::int64_t end = source.Find(offset, IsLineEnd);
    if (end == source.size()) return {{offset, end}, end, false, false};
    const bool isReturn = source.At(end) == '\r';
    const bool isPair = isReturn && source.At(end + 1) == '\n';
    const bool endsFile = isReturn && end + 1 == source.size();
    return {{offset, end}, end + (isPair ? 2 : 1), true, !isPair && !endsFile};
}

// False for a line without a colon.
bool Classify(HeaderLine& line) {
    // Names are short: a search of its own finds the colon sooner than the library's.
    const auto colon = std::ranges::find(line.text, ':');
    if (colon == line.text.end()) return false;
    line.Classify(static_cast<std::size_t>(colon - line.text.begin()));
    return true;
}

bool Load(Source& source, Stretch place, HeaderLine& line) {
    line.rest = {std::min(place.end, place.begin + kExaminedCharacters), place.end};
    source.AppendTo(line.text, {place.begin, line.rest.begin});
    return Classify(line);
}

bool Load(const RawLine& raw, Source& source, HeaderLine& line) {
    if (raw.bytes.empty()) return Load(source, raw.place, line);
    line.rest = {std::min(raw.place.end, raw.place.begin + kExaminedCharacters), raw.place.end};
    line.text.assign(raw.bytes.substr(0, static_cast<std::size_t>(line.rest.begin - raw.place.begin)));
    line.controlFree = !raw.mayHoldControls;
    return Classify(line);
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
               SameName(std::string_view(line.text).substr(0, kNetTypeLead.size()), kNetTypeLead)) {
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

// Clears the header for another reading. Its lines stay, for their storage.
void Reset(BfxHeader& header, Stretch place) {
    header = {.place = place, .lines = std::move(header.lines), .spare = std::move(header.spare)};
}

// Reads lines into those that a header holds from the reading before, and sets aside those that it does not fill.
class LinesInPlace {
public:
    explicit LinesInPlace(BfxHeader& header) : header_(header) {}
    LinesInPlace(const LinesInPlace&) = delete;
    LinesInPlace& operator=(const LinesInPlace&) = delete;
    ~LinesInPlace() {
        while (header_.lines.size() > count_) {
            header_.spare.push_back(std::move(header_.lines.back()));
            header_.lines.pop_back();
        }
    }

    std::size_t count() const { return count_; }

    // An empty line behind those kept, to read into.
    HeaderLine& Slot() {
        if (count_ == header_.lines.size()) {
            if (header_.spare.empty()) return header_.lines.emplace_back();
            header_.lines.push_back(std::move(header_.spare.back()));
            header_.spare.pop_back();
        }
        HeaderLine& line = header_.lines[count_];
        line.text.clear();
        line.asRead.clear();
        line.rest = {};
        line.valueStart = 0;
        line.kind = Kind::Unknown;
        line.cleaned = line.checked = line.nameless = line.controlFree = false;
        return line;
    }

    // Keeps the line that Slot gave, as Store does.
    void Keep() {
        if (count_ > kExaminedLines) {
            std::swap(header_.lines[count_ - 1], header_.lines[count_]);
            ++header_.droppedLengths;
        } else {
            ++count_;
        }
        Learn(header_.lines[count_ - 1], header_);
    }

private:
    BfxHeader& header_;
    std::size_t count_ = 0;
};

// The type of mail that a recipient's line makes.
int MailOf(const HeaderLine& line) { return line.value().find('@') != kNowhere ? kPersonalMail : kAreaMail; }

// The lines of Bfx_ReadHeader; false where it gives up.
bool ReadLines(Source& source, std::int64_t offset, BfxHeader& header, std::size_t mostLines) {
    LinesInPlace lines(header);
    for (std::size_t count = 0; header.place.end < source.size(); ++count) {
        const RawLine raw = LineAt(source, header.place.end);
        header.place.end = raw.next;
        header.hasLoneSeparator |= raw.loneSeparator;
        if (raw.place.begin == raw.place.end) {
            header.ended = true;
            break;
        }
        if (count == mostLines) {
            header.place.end = offset;
            return false;
        }
        HeaderLine& line = lines.Slot();
        if (!raw.ended || !Load(raw, source, line)) {
            header.place.end = raw.place.begin;
            return false;
        }
        const bool examined = lines.count() < kExaminedLines;
        if (!examined) {
            header.unexamined = {header.unexamined.end == 0 ? raw.place.begin : header.unexamined.begin, raw.next};
            header.unexaminedKinds |= KindBit(line.kind);
            if (line.kind == Kind::Recipient) header.unexaminedMail |= MailOf(line);
        }
        if (examined || line.kind == Kind::Length) lines.Keep();
    }
    return true;
}

// Where the name characters at the end of the text begin.
std::size_t NameFrom(std::string_view text) {
    const auto outside = std::ranges::find_if_not(text.rbegin(), text.rend(), IsNameCharacter);
    return static_cast<std::size_t>(text.rend() - outside);
}

// A dash joins a name to what follows ("X-Mailer"): where name characters that begin with a capital and end in a dash
// begin a text's line, behind its CR LF (and the Ctrl-Z that may end the text), or follow the name and colon that end a
// text ("see:X-"), a length landed inside a header's first name. A word of name characters alone may end a text. A
// binary body's bytes may hold a CR LF anywhere: one ends its line only by chance.
bool DashJoins(std::string_view front) {
    if (!front.ends_with('-')) return false;
    const std::size_t name = NameFrom(front);
    if (name == 0 || front[name] < 'A' || front[name] > 'Z') return false;
    if (front[name - 1] == ':') {
        const std::size_t word = NameFrom(front.substr(0, name - 1));
        return word > 0 && word + 1 < name && front[word - 1] == '\n';
    }
    return front.substr(0, name - (front[name - 1] == '\x1A' ? 1 : 0)).ends_with("\r\n");
}

}  // namespace

void HeaderLine::Classify() { Classify(text.find(':')); }

void HeaderLine::Classify(std::size_t colon) {
    kind = KindOfName(std::string_view(text).substr(0, colon));
    valueStart = std::min(colon + 1, text.size());
    while (valueStart < text.size() && (text[valueStart] == ' ' || text[valueStart] == '\t')) ++valueStart;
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
    if (!ReadLines(source, offset, header, mostLines)) return false;
    const std::uint32_t kinds = KindsIn(header) | header.unexaminedKinds;
    return (kinds & KindBit(Kind::Length)) != 0 && MandatoryIn(kinds) >= leastMandatory;
}

void Bfx_ReadBetween(Source& source, Stretch place, BfxHeader& header) {
    header.lines.clear();
    header = {.place = place, .lines = std::move(header.lines), .ended = true};
    bool cut = false;    // the line before ended at a stray separator
    bool empty = false;  // and was the empty line
    // Lines in front of the first named one that a length may land on as a header's are damage ("21.10.94 04:26:29
    // Gast"): written first, a length that leads to them would land inside a name. The name is judged as the checks
    // write it, without its control characters.
    std::string front;
    source.AppendTo(front, {std::max<std::int64_t>(place.begin - kLongestName, 0), place.begin});
    std::string name;
    bool begun = false;  // a named line stands already
    const auto begins = [&](const HeaderLine& line) {
        if (begun) return true;
        name.clear();
        std::ranges::copy_if(std::string_view(line.text).substr(0, line.text.find(':')), std::back_inserter(name),
                             [](char c) { return !IsControl(c); });
        return !Bfx_LandsInsideName(front, name);
    };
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
            // Joined, it is examined as far as a line read whole, as it reads once written: the rest is its rest.
            HeaderLine& last = header.lines.back();
            const std::int64_t over = std::clamp<std::int64_t>(
                std::ssize(last.text) + std::ssize(line.text) - kExaminedCharacters, 0, std::ssize(line.text));
            last.text.append(line.text, 0, line.text.size() - static_cast<std::size_t>(over));
            last.rest = {line.rest.begin - over, line.rest.end};
            last.nameless = last.text.find(':') == kNowhere || !begins(last);
            if (!last.nameless) last.Classify(), Learn(last, header), begun = true;
        } else if (named && begins(line)) {
            Store(std::move(line), header);
            begun = true;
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

std::uint32_t KindsIn(const BfxHeader& header) {
    std::uint32_t kinds = 0;
    for (const HeaderLine& line : header.lines) kinds |= KindBit(line.kind);
    return kinds;
}

int Bfx_MessageType(const BfxHeader& header) {
    int type = header.unexaminedMail;
    for (const HeaderLine& line : header.lines) {
        if (line.kind == Kind::Recipient) type |= MailOf(line);
    }
    return type == 0 ? kAreaMail : type;
}

Kind KindOfName(std::string_view name) {
    if (name.empty() || name.size() > kLongestKind) return Kind::Unknown;
    if (name.size() > sizeof(std::uint64_t)) {
        const std::size_t kind = kKindByHash[KindHash(Capital(name.front()), Capital(name.back()), name.size())];
        return kind != 0 && SameName(name, kHeaderKinds[kind].name) ? static_cast<Kind>(kind) : Kind::Unknown;
    }
    // Most names are short: all their letters at once, without a branch that guesses at them.
    const std::uint64_t word = CapitalWord(name);
    const auto letter = [&](std::size_t at) { return static_cast<char>(word >> (8 * at)); };
    const std::size_t kind = kKindByHash[KindHash(letter(0), letter(name.size() - 1), name.size())];
    return kKindWords[kind] == word && kHeaderKinds[kind].name.size() == name.size() ? static_cast<Kind>(kind)
                                                                                     : Kind::Unknown;
}

bool IsFormatName(std::string_view name) {
    return KindOfName(name) != Kind::Unknown ||
           std::ranges::any_of(kOtherNames, [&](std::string_view other) { return SameName(name, other); });
}

std::size_t FormatNameAtEnd(std::string_view text) {
    if (text.empty()) return 0;
    const std::size_t letter = static_cast<unsigned char>(Capital(text.back()));
    for (std::size_t i = kByLastLetter[letter]; i < kByLastLetter[letter + 1]; ++i) {
        const std::string_view name = kNamesByEnd[i];
        if (name.size() <= text.size() && SameName(text.substr(text.size() - name.size()), name)) return name.size();
    }
    return 0;
}

bool HasControl(std::string_view text) {
    // Eight bytes at a time past those without any byte below a blank.
    const auto below_blank = [&](std::size_t at) { return Below(text, at, ' ') != 0; };
    std::size_t at = 0;
    while (at + sizeof(std::uint64_t) <= text.size() && !below_blank(at)) at += sizeof(std::uint64_t);
    // The last eight bytes, which overlap those looked at, rather than one after the other.
    if (at + sizeof(std::uint64_t) > text.size() && text.size() >= sizeof(std::uint64_t) &&
        !below_blank(text.size() - sizeof(std::uint64_t)))
        return false;
    return std::ranges::any_of(text.substr(at), IsControl);
}

namespace {

// Whether a writer's name may begin among the name characters that end the text, as where a length that lost bytes
// lands inside one: at their first letter where they begin a line (behind its line end, or the Ctrl-Z that ends a
// text), at a first capital behind any other byte but a blank, or at one glued to a small letter or a digit in front
// ("GrussOrganisation"). Behind a blank they are a word of a text's line ("Tschuess, Ute"), unless a colon stands in
// front on that line, as in a header's ("BET: Re"); small letters behind a byte that no name holds are a text's too
// ("J\x81rgen").
bool NameBeginsIn(std::string_view front) {
    const std::size_t word = NameFrom(front);
    const std::size_t letter = static_cast<std::size_t>(
        std::find_if(front.begin() + static_cast<std::ptrdiff_t>(word), front.end(), IsLetter) - front.begin());
    if (letter == front.size()) return false;
    const char before = word == 0 ? '\n' : front[word - 1];
    if (IsLineEnd(before) || before == '\x1A') return true;
    if (before == ' ' || before == '\t') {
        const std::size_t line = front.find_last_of("\r\n", word);
        if (front.find(':', line == std::string_view::npos ? 0 : line) < word) return true;
    } else if (IsCapital(front[letter])) {
        return true;
    }
    for (std::size_t at = word + 1; at < front.size(); ++at) {
        if (IsCapital(front[at]) && (IsSmall(front[at - 1]) || IsDigit(front[at - 1]))) return true;
    }
    return false;
}

bool InsideName(std::string_view front, std::string_view name) {
    if (name.empty() || name.front() < 'A' || name.front() > 'Z') return !IsFormatName(name);
    // Only as many of the last bytes as the longest name has can end in one of the format's names.
    constexpr auto kLongest = static_cast<std::size_t>(kLongestName);
    if (IsFormatName(name) || name.size() >= kLongest) return false;
    std::array<char, kLongest> joined{};
    const std::size_t ahead = std::min(front.size(), kLongest - name.size());
    const auto behind = std::ranges::copy(front.substr(front.size() - ahead), joined.begin()).out;
    std::ranges::copy(name, behind);
    return FormatNameAtEnd({joined.data(), ahead + name.size()}) > name.size();
}

}  // namespace

std::string_view Bfx_FirstName(Source& source, const BfxHeader& header, std::string& front) {
    front.clear();
    source.AppendTo(front, {std::max<std::int64_t>(header.place.begin - kLongestName, 0), header.place.begin});
    const std::string& first = header.lines.front().text;
    return std::string_view(first).substr(0, first.find(':'));
}

bool Bfx_LandsInsideName(std::string_view front, std::string_view name) {
    // A writer may name a line in small letters ("x-mailer", "x-Mailer"): a length cut it only where its first
    // characters stand in front, and a name may begin among them; a text may end in a word with a dash. (A first
    // capital right behind a small letter begins a name of its own, glued to a text's last word: "kX-Gate".)
    const auto capital = std::ranges::find_if(name, IsCapital);
    if (!name.empty() && IsSmall(name.front()) && std::ranges::all_of(name, IsNameCharacter) &&
        (capital == name.end() || !IsSmall(capital[-1])) &&
        (front.empty() || front.back() == '-' || !NameBeginsIn(front)))
        return false;
    return InsideName(front, name);
}

bool Bfx_CutsName(std::string_view front, std::string_view name) {
    if (InsideName(front, name)) return true;
    if (name.empty() || name.front() < 'A' || name.front() > 'Z') return false;
    if (DashJoins(front)) return true;
    if (IsFormatName(name)) return false;
    // A byte or two of a body in front of one of the format's names, where a length lands a little early ("HEMP").
    const std::size_t known = FormatNameAtEnd(name);
    return known > 0 && name.size() - known <= 2 && name.substr(0, name.size() - known).find('-') == std::string::npos;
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
