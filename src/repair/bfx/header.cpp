#include "repair/bfx/header.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <ranges>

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
    const std::int64_t end = source.Find(offset, [](char c) { return c == '\r' || c == '\n'; });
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

std::optional<std::int32_t> LenientNumber(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    return ReadNumber(Trimmed(text));
}

// A damaged header keeps all its lines examined: the ones behind the first hundred could not be read again as they
// stand in the file.
enum class Examine { AsFarAsLimited, All };

void Store(HeaderLine line, BfxHeader& header, Examine examine = Examine::AsFarAsLimited) {
    constexpr std::string_view kNetTypeLead = "X-QV-NTP:";
    if (line.kind == Kind::Length) {
        const auto length = LenientNumber(line.value());
        header.length = length.value_or(0);
        header.lengthRead = true;
        header.lengthSound = length.has_value();
    } else if (line.kind == Kind::MessageId && header.First(Kind::MessageId) == nullptr) {
        header.messageId = line.value();
    } else if (line.kind == Kind::Unknown &&
               platform::UpperName(line.text.substr(0, kNetTypeLead.size())) == kNetTypeLead) {
        const int type = std::clamp(LenientNumber(line.value()).value_or(0), 0, kLargestNetType);
        header.netType = type == kZConnectNetType ? 0 : type;
    }
    // Of the LEN lines among the unexamined ones, only the last is kept; the others count as repeats.
    if (examine == Examine::AsFarAsLimited && header.lines.size() > kExaminedLines) {
        header.lines.pop_back();
        ++header.droppedLengths;
    }
    header.lines.push_back(std::move(line));
}

// A piece that damage cut off the last line goes back to it. A LEN line that then holds a number says the length anew;
// else the length stays as it was read, and the LEN line is corrected to it.
void JoinToLast(BfxHeader& header, std::string_view piece) {
    HeaderLine& last = header.lines.back();
    last.text += piece;
    if (last.kind == Kind::MessageId && &last == header.First(Kind::MessageId)) header.messageId = last.value();
    if (last.kind != Kind::Length) return;
    if (const auto length = LenientNumber(last.value())) {
        header.length = *length;
        header.lengthSound = true;
    }
}

bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Letters of either case, digits, dashes and underscores, as the writers of the format put them. Control characters
// do not count: a repair takes them out.
bool IsHeaderName(std::string_view name) {
    return std::ranges::any_of(name, IsNameCharacter) &&
           std::ranges::all_of(name, [](char c) { return IsNameCharacter(c) || IsControl(c); });
}

// A name in capitals, as writers make their own.
bool IsCapitalName(std::string_view name) {
    return name.size() >= kShortestOwnName && name.front() >= 'A' && name.front() <= 'Z' &&
           std::ranges::none_of(name, [](char c) { return c >= 'a' && c <= 'z'; });
}

// 1 for a name of a kind that no table holds but a writer makes, 0 for any other.
int OwnNameWeight(std::string_view name) {
    const bool joined = name.find('-') != kNowhere && name.back() != '-' && name.front() >= 'A' && name.front() <= 'Z';
    return IsCapitalName(name) || joined || platform::UpperName(name.substr(0, 2)) == "X-" ? 1 : 0;
}

// Any name without blanks that a writer may give a line of its own: printable, and beginning with a letter.
bool IsPrintableName(std::string_view name) {
    return !name.empty() && IsLetter(name.front()) && std::ranges::all_of(name, [](char c) {
        return (c > ' ' && static_cast<unsigned char>(c) <= kLastPrintable) || IsControl(c);
    });
}

bool IsHeaderLine(std::string_view text) {
    const std::size_t colon = text.find(':');
    return colon != kNowhere && IsHeaderName(text.substr(0, colon));
}

// A line whose name was hit by damage: a colon behind a short run without blanks.
bool IsDamagedHeaderLine(std::string_view text) {
    constexpr std::size_t kLongestName = 40;
    const std::size_t colon = text.find(':');
    return colon != kNowhere && colon > 0 && colon <= kLongestName && text.substr(0, colon).find(' ') == kNowhere;
}

// A line whose name damage hit: it holds bytes that no name or text has.
bool IsHitName(std::string_view text) {
    if (!IsDamagedHeaderLine(text)) return false;
    return std::ranges::any_of(text.substr(0, text.find(':')), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code < ' ' || code >= 0x7f;
    });
}

// The known kind whose name this one is with a byte more ("JABS") or one other ("SBS"), else none.
Kind KindOneByteFrom(std::string_view name) {
    const std::string upper = platform::UpperName(name);
    const auto differs = [&](std::string_view known) {
        std::size_t at = 0;
        while (at < known.size() && at < upper.size() && known[at] == upper[at]) ++at;
        const std::string_view rest = std::string_view(upper).substr(std::min(at + 1, upper.size()));
        return rest == known.substr(std::min(at, known.size())) || rest == known.substr(std::min(at + 1, known.size()));
    };
    for (std::size_t kind = 1; kind < kHeaderKinds.size(); ++kind) {
        const std::string_view known = kHeaderKinds[kind].name;
        if (!upper.empty() && upper != known && (upper.size() == known.size() || upper.size() == known.size() + 1) &&
            differs(known)) {
            return static_cast<Kind>(kind);
        }
    }
    return Kind::Unknown;
}

// The kind whose known name this one is with a letter lost ("BS" for "ABS"), in any case.
Kind KindThatLostALetter(std::string_view name) {
    const std::string upper = platform::UpperName(name);
    for (std::size_t kind = 1; kind < kHeaderKinds.size(); ++kind) {
        const std::string_view known = kHeaderKinds[kind].name;
        for (std::size_t at = 0; at < known.size() && known.size() == upper.size() + 1; ++at) {
            if (std::string(known).erase(at, 1) == upper) return static_cast<Kind>(kind);
        }
    }
    return Kind::Unknown;
}

// A line that begins with a known name but lost the colon behind it gets it back. True when it did.
bool MendColon(std::string& text) {
    if (text.find(':') != kNowhere) return false;
    const std::size_t end =
        std::min(static_cast<std::size_t>(std::ranges::find_if_not(text, IsNameCharacter) - text.begin()), text.size());
    const std::string name = platform::UpperName(std::string_view(text).substr(0, end));
    if (name.empty() || std::ranges::find(kHeaderKinds, name, &HeaderKind::name) == kHeaderKinds.end()) return false;
    text.insert(end, ":");
    return true;
}

// Whether the line there may belong to a header: one that is empty or has a name.
bool IsHeaderAhead(Source& source, std::int64_t offset) {
    const RawLine raw = LineAt(source, offset);
    std::string text;
    source.AppendTo(text, {raw.place.begin, std::min(raw.place.end, raw.place.begin + kExaminedCharacters)});
    return raw.ended && (text.empty() || IsHeaderLine(text) || IsDamagedHeaderLine(text));
}

// The line that ends where the one at `at` begins, not before `from`.
HeaderLine LineEndingAt(Source& source, std::int64_t from, std::int64_t at) {
    std::int64_t end = at;
    if (end > from && source.At(end - 1) == '\n') --end;
    if (end > from && source.At(end - 1) == '\r') --end;
    std::int64_t begin = end;
    while (begin > from && begin > end - kExaminedCharacters && !IsLineEnd(source.At(begin - 1))) --begin;
    HeaderLine line;
    source.AppendTo(line.text, {begin, end});
    if (line.text.find(':') != kNowhere) line.Classify();
    return line;
}

// Whether a value begins with two words in small letters.
bool IsProse(std::string_view value) {
    value = Trimmed(value);
    for (int word = 0; word < 2; ++word) {
        const std::size_t end = std::min(value.find(' '), value.size());
        if (end == 0 || !std::ranges::all_of(value.substr(0, end), [](char c) { return c >= 'a' && c <= 'z'; }))
            return false;
        if (word == 0 && end == value.size()) return false;
        value = Trimmed(value.substr(end));
    }
    return true;
}

}  // namespace

int Bfx_NameWeight(const BfxHeader& header) {
    if (header.lines.empty()) return -1;
    const HeaderLine& first = header.lines.front();
    if (first.kind != Kind::Unknown) return 2;
    // A value of words in small letters is a text's, as a letter's "PS: bis bald" that damage gave a byte more.
    if (IsProse(first.value())) return 0;
    return OwnNameWeight(std::string_view(first.text).substr(0, first.text.find(':')));
}

namespace {

// Where a header may begin in the line: at its start, or at a known name to which the end of a body clings. The
// header's first line is then short, so the name lies near the end.
std::vector<std::int64_t> PlacesIn(Source& source, Stretch line) {
    const std::int64_t tailStart = std::max(line.begin + 1, line.end - kExaminedCharacters);
    std::string original;
    source.AppendTo(original, {tailStart, line.end});
    const std::string tail = platform::UpperName(original);
    // Writers put names in capitals or begin them with one; a name all in small letters is a piece of a text or of a
    // binary body.
    const auto written = [&](std::size_t at, std::size_t size) {
        return std::ranges::any_of(std::string_view(original).substr(at, size),
                                   [](char c) { return c >= 'A' && c <= 'Z'; });
    };
    std::vector<std::int64_t> places{line.begin};
    for (const HeaderKind& kind : kHeaderKinds) {
        if (kind.name.empty()) continue;
        const std::string lead = std::string(kind.name) + ':';
        for (std::size_t at = tail.find(lead); at != kNowhere; at = tail.find(lead, at + 1)) {
            // Not the end of a longer name ("O-EDA").
            const bool inName = tailStart + static_cast<std::int64_t>(at) > line.begin &&
                                source.At(tailStart + static_cast<std::int64_t>(at) - 1) == '-';
            if (written(at, kind.name.size()) && !inName) places.push_back(tailStart + static_cast<std::int64_t>(at));
        }
    }
    std::ranges::sort(places);
    return places;
}

// As PlacesIn, and also where a name of the writers' own begins to which the end of a body clings: the one in front of
// the first colon, behind the last character that no name holds; and one in capitals in front of a later colon near
// the end, where a binary body's colons come before it, as the header's first line is short.
std::vector<std::int64_t> PlacesNear(Source& source, Stretch line) {
    std::vector<std::int64_t> places = PlacesIn(source, line);
    const auto addFront = [&](std::string_view text, std::int64_t textStart, std::size_t colon, bool writers) {
        std::size_t front = colon;
        while (front > 0 && IsNameCharacter(text[front - 1])) --front;
        const std::int64_t place = textStart + static_cast<std::int64_t>(front);
        // A text's words stand behind blanks; a binary body's end clings to the name.
        const bool behindWord = front > 0 && (text[front - 1] == ' ' || text[front - 1] == '\t');
        if (front == 0 || front == colon ||
            (writers && (behindWord || OwnNameWeight(text.substr(front, colon - front)) < 1)) || place == line.begin ||
            std::ranges::find(places, place) != places.end()) {
            return;
        }
        places.push_back(place);
    };
    std::string text;
    source.AppendTo(text, {line.begin, std::min(line.end, line.begin + kExaminedCharacters)});
    if (const std::size_t colon = text.find(':'); colon != kNowhere) addFront(text, line.begin, colon, false);
    {
        const std::int64_t tailStart = std::max(line.begin, line.end - kExaminedCharacters);
        std::string tail;
        source.AppendTo(tail, {tailStart, line.end});
        for (std::size_t colon = tail.find(':'); colon != kNowhere; colon = tail.find(':', colon + 1))
            addFront(tail, tailStart, colon, true);
    }
    std::ranges::sort(places);
    return places;
}

// A sender's address is followed by nothing but the name in brackets: words behind it are a text's
// ("ABS: quoted@box.zer #0001#"), also where damage changed the name by a byte ("IABS: …").
bool SenderFollowedByText(const HeaderLine& line) {
    const std::string_view value = Trimmed(line.value());
    const std::size_t blank = value.find_first_of(" \t");
    if (blank == kNowhere || Trimmed(value.substr(blank)).starts_with('(')) return false;
    const std::string_view name = std::string_view(line.text).substr(0, line.text.find(':'));
    return line.kind == Kind::Sender || KindOneByteFrom(name) == Kind::Sender ||
           KindThatLostALetter(name) == Kind::Sender;
}

// The kind of the line that begins at `place`.
Kind KindAt(Source& source, std::int64_t place) {
    const RawLine raw = LineAt(source, place);
    HeaderLine line;
    source.AppendTo(line.text, {place, std::min(raw.place.end, place + kExaminedCharacters)});
    if (line.text.find(':') == kNowhere) return Kind::Unknown;
    line.Classify();
    return line.kind;
}

// The kind of the line there where it may repeat, as the next header's first lines of recipients do; a text's last
// lines ("Fon: 030-123456", "TELEFON: 030-123456") have none such.
Kind RepeatableKindAt(Source& source, std::int64_t place) {
    const Kind kind = KindAt(source, place);
    return kind != Kind::Unknown && Describe(kind).mayRepeat ? kind : Kind::Unknown;
}

// The same for the line that ends at `at`, not before `from`, also one to which a body's end clings.
Kind RepeatableKindBefore(Source& source, std::int64_t from, std::int64_t at) {
    std::int64_t end = at - 1;
    if (end > from && source.At(end) == '\n' && source.At(end - 1) == '\r') --end;
    std::int64_t begin = end;
    while (begin > from && begin > end - kExaminedCharacters && !IsLineEnd(source.At(begin - 1))) --begin;
    std::string text;
    source.AppendTo(text, {begin, end});
    return RepeatableKindAt(source, IsHeaderLine(text) ? begin : PlacesIn(source, {begin, end}).back());
}

bool HasRepeats(const BfxHeader& header) {
    std::array<int, kHeaderKinds.size()> counts{};
    const auto repeats = [&](const HeaderLine& line) {
        return !Describe(line.kind).mayRepeat && ++counts[static_cast<std::size_t>(line.kind)] > 1;
    };
    return header.droppedLengths > 0 || std::ranges::any_of(header.lines, repeats);
}

// Whether a kind that may not repeat stands in both.
bool SharesSingleKinds(const BfxHeader& one, const BfxHeader& other) {
    return std::ranges::any_of(one.lines, [&](const HeaderLine& line) {
        return !Describe(line.kind).mayRepeat && other.First(line.kind) != nullptr;
    });
}

enum class Found { Nothing, WithRepeats, Whole };

// Longer ones do not occur; the search must not read a long body once for each of its lines.
constexpr std::size_t kLongestSought = 2 * kExaminedLines + 50;

// Only a known name begins a header, unless `leastWeight` is given for the start of a line near where a length lands:
// a body's lines may hold anything with a colon.
// One that lost its LEN line but has every other mandatory kind will do too: its length is then a guess.
Found WholeHeaderAt(Source& source, std::int64_t offset, BfxHeader& header, int leastWeight = 2) {
    constexpr std::size_t kEnough = kMandatoryKinds.size() - 1;
    const bool valid = Bfx_ReadHeader(source, offset, kEnough, header, kEndless, kLongestSought) ||
                       (header.First(Kind::Length) == nullptr && Bfx_MandatoryCount(header) == kEnough);
    if (!valid || !header.isWhole || Bfx_NameWeight(header) < leastWeight) return Found::Nothing;
    return HasRepeats(header) ? Found::WithRepeats : Found::Whole;
}

struct Candidate {
    std::int64_t place = 0;
    Found found = Found::Nothing;
    Stretch header;
    // Nothing before this can begin a whole header either: the line that made the reading from the line's start
    // invalid, or the last one in it with an odd name.
    std::int64_t hopeless = 0;
};

// A name inside the value of a header line, or at the end of a body, may begin a header that lacks the line that
// the true one has. So the most complete wins, and of equals the first.
Candidate BestIn(Source& source, Stretch line) {
    Candidate best;
    std::size_t mostMandatory = 0;
    BfxHeader header;
    for (const std::int64_t place : PlacesIn(source, line)) {
        const Found found = WholeHeaderAt(source, place, header);
        if (place == line.begin) best.hopeless = std::max(header.ended ? 0 : header.place.end, header.lastOddName);
        const std::size_t mandatory = Bfx_MandatoryCount(header);
        if (found == Found::Nothing || found < best.found || (found == best.found && mandatory <= mostMandatory))
            continue;
        best = {place, found, header.place, best.hopeless};
        mostMandatory = mandatory;
    }
    return best;
}

// A header whose empty line was lost runs on into the next one, which then begins inside it: the start of the line
// that holds it. Of the lines where one would begin, the last with the most mandatory kinds, but for recipients' lines
// right in front of it where the outer one ends in front of them; the lines in front are the outer header's.
struct Inner {
    std::int64_t line;   // where the line begins that holds it
    std::int64_t place;  // where it begins, behind a body's end that clings to it perhaps
};
// A line that begins the inner header as well as a known name later in it does may be the outer header's last line,
// with the body and the inner's first line glued to it: so it is when the outer lacks that line's kind, which may not
// repeat, or where that kind may repeat, as recipients do. The inner header then begins at the later name.
std::int64_t GluedInner(Source& source, const BfxHeader& outer, std::int64_t line, std::int64_t place,
                        std::size_t mandatory) {
    if (place != line) return place;
    BfxHeader front;
    static_cast<void>(Bfx_ReadHeader(source, outer.place.begin, 0, front, line));
    HeaderLine first;
    const RawLine raw = LineAt(source, line);
    if (!Load(source, raw.place, first) || first.kind == Kind::Unknown ||
        (!Describe(first.kind).mayRepeat && front.First(first.kind) != nullptr)) {
        return place;
    }
    BfxHeader inner;
    for (const std::int64_t later : PlacesIn(source, raw.place)) {
        if (later > line && WholeHeaderAt(source, later, inner) == Found::Whole &&
            Bfx_MandatoryCount(inner) == mandatory)
            return later;
    }
    return place;
}

// Whether the lines from `from` up to `to` that are not empty all have names, without bytes that damage leaves.
bool OnlyNamedLines(Source& source, std::int64_t from, std::int64_t to) {
    for (std::int64_t offset = from; offset < to; offset = LineAt(source, offset).next) {
        const RawLine raw = LineAt(source, offset);
        std::string text;
        source.AppendTo(text, {raw.place.begin, std::min(raw.place.end, raw.place.begin + kExaminedCharacters)});
        if (!text.empty() && (!IsHeaderLine(text) || std::ranges::any_of(text, IsJunk))) return false;
    }
    return true;
}

// Whether the lines from `from` up to `to` are all recipients' lines that no damage hit: each holds an address or an
// area's name alone, without a text's end glued to it ("EMP: anna@one.z#0009#").
bool OnlyRecipients(Source& source, std::int64_t from, std::int64_t to) {
    const auto plain = [](char c) {
        return IsLetter(c) || (c >= '0' && c <= '9') || std::string_view("@._-/!%+=").find(c) != std::string_view::npos;
    };
    for (std::int64_t offset = from; offset < to; offset = LineAt(source, offset).next) {
        HeaderLine line;
        if (!Load(source, LineAt(source, offset).place, line) || line.kind != Kind::Recipient ||
            Bfx_ShowsDamage({.lines = {line}}) || !std::ranges::all_of(Trimmed(line.value()), plain)) {
            return false;
        }
    }
    return true;
}

std::optional<Inner> InnerHeader(Source& source, const BfxHeader& header) {
    std::optional<Inner> found;
    std::size_t most = 0;
    BfxHeader inner;
    for (std::int64_t offset = LineAt(source, header.place.begin).next; offset < header.place.end;
         offset = LineAt(source, offset).next) {
        const Candidate best = BestIn(source, LineAt(source, offset).place);
        if (best.found != Found::Whole) continue;
        static_cast<void>(Bfx_ReadHeader(source, best.place, 0, inner));
        if (Bfx_MandatoryCount(inner) < most) continue;
        // Recipients' lines right in front of one that holds as many kinds, at its line's start, are its first ones
        // where the outer one ends in front of them: glued to its body's end, or with a line that damage hit.
        const std::int64_t place = GluedInner(source, header, offset, best.place, Bfx_MandatoryCount(inner));
        const auto outerEnds = [&] {
            return found->line != found->place ||
                   Bfx_ShowsDamage({.lines = {LineEndingAt(source, header.place.begin, found->place)}});
        };
        if (found && place == offset && Bfx_MandatoryCount(inner) == most &&
            OnlyRecipients(source, found->place, offset) && outerEnds()) {
            continue;
        }
        found = {offset, place};
        most = Bfx_MandatoryCount(inner);
    }
    // A line of a kind that the lines in front lack, whose value goes on behind a blank with a word, where no writer
    // puts one ("ROT: two.zer!one.zete Grüße #0002#"), is the outer one's last, into which damage ran its body's text:
    // the inner one begins behind it, where a whole one begins that ends where the one read from that line does. A name
    // in brackets behind an address is a writer's, not a text.
    const auto textBehindValue = [](const HeaderLine& line) {
        const std::string_view value = Trimmed(line.value());
        const std::size_t blank = value.find_first_of(" \t");
        if (blank == kNowhere) return false;
        const std::string_view behind = Trimmed(value.substr(blank));
        const auto word = std::ranges::adjacent_find(behind, [](char a, char b) { return IsLetter(a) && IsLetter(b); });
        return !behind.starts_with('(') && word != behind.end();
    };
    if (HeaderLine first; found && found->line == found->place &&
                          Load(source, LineAt(source, found->place).place, first) && first.kind != Kind::Unknown &&
                          Bfx_ShowsDamage({.lines = {first}}) && std::ranges::none_of(first.text, IsControl) &&
                          textBehindValue(first)) {
        BfxHeader front;
        static_cast<void>(Bfx_ReadHeader(source, header.place.begin, 0, front, found->place));
        const std::int64_t second = LineAt(source, found->place).next;
        const Candidate behind = BestIn(source, LineAt(source, second).place);
        BfxHeader whole;
        if (front.First(first.kind) == nullptr && behind.place == second && behind.found == Found::Whole &&
            Bfx_ReadHeader(source, found->place, 0, whole) && behind.header.end == whole.place.end) {
            found = {second, second};
        }
    }
    return found;
}

// Whether the lines from `from` on, up to an empty line, repeat a kind that may not repeat.
bool RepeatsFrom(Source& source, std::int64_t from, std::int64_t to) {
    std::array<bool, kHeaderKinds.size()> seen{};
    for (std::int64_t offset = from; offset < to;) {
        const RawLine raw = LineAt(source, offset);
        if (raw.place.begin == raw.place.end) break;
        if (HeaderLine line; Load(source, raw.place, line) && !Describe(line.kind).mayRepeat) {
            if (std::exchange(seen[static_cast<std::size_t>(line.kind)], true)) return true;
        }
        offset = raw.next;
    }
    return false;
}

// Where the second of two headers that ran into each other begins, when damage hit it where it ended, so that no
// reading finds it whole: at the first line of a kind that may not repeat and that the first holds already, or at the
// recipients' lines right in front of it. Only where several such kinds repeat: a single one is a writer's slip.
std::optional<std::int64_t> SecondByRepeats(Source& source, const BfxHeader& header) {
    constexpr int kLeastRepeated = 3;
    std::array<int, kHeaderKinds.size()> counts{};
    for (const HeaderLine& line : header.lines) ++counts[static_cast<std::size_t>(line.kind)];
    int repeated = 0;
    for (std::size_t kind = 1; kind < counts.size(); ++kind) {
        if (!kHeaderKinds[kind].mayRepeat && counts[kind] > 1) ++repeated;
    }
    if (repeated < kLeastRepeated) return std::nullopt;
    std::array<bool, kHeaderKinds.size()> seen{};
    std::int64_t recipients = -1;  // where the recipients' lines right in front begin
    for (std::int64_t offset = header.place.begin; offset < header.place.end;) {
        const RawLine raw = LineAt(source, offset);
        HeaderLine line;
        if (raw.place.begin == raw.place.end) break;
        if (Load(source, raw.place, line) && line.kind != Kind::Unknown) {
            const auto kind = static_cast<std::size_t>(line.kind);
            if (!Describe(line.kind).mayRepeat && seen[kind]) {
                std::int64_t second = recipients >= 0 ? recipients : offset;
                // The second repeats none itself: a line in front of it that does is a text's, which quotes a
                // header ("ABS: quoted@box.zer").
                std::int64_t later = second;
                while (later < header.place.end &&
                       (RepeatsFrom(source, later, header.place.end) || KindAt(source, later) == Kind::Unknown)) {
                    later = LineAt(source, later).next;
                }
                if (later < header.place.end) second = later;
                return second > header.place.begin ? std::optional(second) : std::nullopt;
            }
            seen[kind] = true;
            // One that damage ran a text into ("EMP: anna@one.zera Puffer #0003#") ends the first: its body followed.
            const bool recipient = line.kind == Kind::Recipient && !Bfx_ShowsDamage({.lines = {line}});
            recipients = recipient ? (recipients >= 0 ? recipients : offset) : -1;
        } else {
            recipients = -1;
        }
        offset = raw.next;
    }
    return std::nullopt;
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

}  // namespace

void HeaderLine::Classify() {
    const std::size_t colon = text.find(':');
    const std::string name = platform::UpperName(std::string_view(text).substr(0, colon));
    const auto* const found = std::ranges::find(kHeaderKinds, name, &HeaderKind::name);
    kind = found == kHeaderKinds.end() ? Kind::Unknown : static_cast<Kind>(found - kHeaderKinds.begin());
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
                    std::int64_t limit, std::size_t mostLines) {
    header.lines.clear();
    header = {.place = {offset, offset}, .lines = std::move(header.lines)};
    for (std::size_t count = 0; header.place.end < std::min(limit, source.size()); ++count) {
        const RawLine raw = LineAt(source, header.place.end);
        header.place.end = raw.next;
        header.hasLoneSeparator |= raw.loneSeparator;
        if (raw.place.begin == raw.place.end) {
            header.ended = true;
            header.isWhole = header.lastOddName < 0;
            break;
        }
        HeaderLine line;
        if (count == mostLines) {
            header.place.end = offset;
            return false;
        }
        if (!raw.ended || !Load(source, raw.place, line)) {
            header.place.end = raw.place.begin;
            return false;
        }
        // Behind the first line, a name of the writers' own may hold any printable character but the blank.
        const std::string_view name = std::string_view(line.text).substr(0, line.text.find(':'));
        if (!IsHeaderName(name) && (count == 0 || !IsPrintableName(name) || OwnNameWeight(name) < 1))
            header.lastOddName = raw.place.begin;

        const bool examined = header.lines.size() < kExaminedLines;
        if (!examined)
            header.unexamined = {header.unexamined.end == 0 ? raw.place.begin : header.unexamined.begin, raw.next};
        if (examined || line.kind == Kind::Length) Store(std::move(line), header);
    }
    return header.First(Kind::Length) != nullptr && Bfx_MandatoryCount(header) >= leastMandatory;
}

bool Bfx_ReadDamaged(Source& source, std::int64_t offset, BfxHeader& header, std::int64_t limit) {
    constexpr std::size_t kLeastLines = 2;
    constexpr std::size_t kLeastMandatory = 4;
    header.lines.clear();
    header = {.place = {offset, offset}, .lines = std::move(header.lines)};
    std::string front;  // of a line that a stray separator cut, for the rest of it behind
    bool afterLoneSeparator = false;
    std::size_t damaged = 0;
    for (std::size_t count = 0; header.place.end < std::min(limit, source.size()) && count < kLongestSought; ++count) {
        const RawLine raw = LineAt(source, header.place.end);
        if (!raw.ended) break;
        if (raw.place.begin == raw.place.end) {
            if (!front.empty() && !header.lines.empty()) JoinToLast(header, std::exchange(front, {}));
            // A stray separator makes an empty line too, behind which the header goes on, perhaps with the rest of the
            // line that it cut.
            const RawLine after = LineAt(source, raw.next);
            // Not where the limit is: the lines behind are another header's.
            const bool goesOn =
                raw.next < limit && after.place.begin != after.place.end && IsHeaderAhead(source, raw.next);
            const bool restGoesOn = after.next < limit && after.ended && !goesOn && IsHeaderAhead(source, after.next) &&
                                    LineAt(source, after.next).place.begin != LineAt(source, after.next).place.end;
            if ((raw.loneSeparator || afterLoneSeparator) && !header.lines.empty() && (goesOn || restGoesOn)) {
                header.place.end = raw.next;
                header.hasLoneSeparator = afterLoneSeparator = true;
                continue;
            }
            // So does damage that took the rest of a line away, when the rest of the header follows.
            BfxHeader rest;
            if (!header.lengthRead && !header.lines.empty() && Bfx_ReadHeader(source, raw.next, 0, rest) &&
                rest.isWhole && !SharesSingleKinds(header, rest)) {
                header.place.end = raw.next;
                header.hasLoneSeparator = true;
                continue;
            }
            header.place.end = raw.next;
            header.hasLoneSeparator |= raw.loneSeparator;
            header.ended = true;
            break;
        }
        const bool whole = raw.place.end - raw.place.begin <= kExaminedCharacters;
        std::string text = std::exchange(front, {});
        source.AppendTo(text, {raw.place.begin, std::min(raw.place.end, raw.place.begin + kExaminedCharacters)});
        HeaderLine* const previous = header.lines.empty() ? nullptr : &header.lines.back();
        const bool joinsPrevious = previous != nullptr && previous->rest.begin == previous->rest.end && whole;
        // Unless a stray separator only parted the name from its colon.
        const bool colonBehind = raw.loneSeparator && raw.next < source.size() && source.At(raw.next) == ':';
        if (!colonBehind) header.hasLoneSeparator |= MendColon(text);
        if (!IsHeaderLine(text)) {
            const bool named = IsDamagedHeaderLine(text);
            if (raw.loneSeparator && whole && !named) {
                front = std::move(text);
                header.place.end = raw.next;
                header.hasLoneSeparator = afterLoneSeparator = true;
                continue;
            }
            // Not the rest of a cut line: damage inside the header, or a body behind a lost empty line.
            if (!afterLoneSeparator) {
                if (!IsHeaderAhead(source, raw.next)) break;
                ++damaged;
            }
            if (!named) {
                if (!joinsPrevious) break;
                JoinToLast(header, text);
                header.place.end = raw.next;
                header.hasLoneSeparator = true;
                afterLoneSeparator = raw.loneSeparator;
                continue;
            }
        }
        header.place.end = raw.next;
        header.hasLoneSeparator |= raw.loneSeparator;
        afterLoneSeparator = raw.loneSeparator;
        HeaderLine line{.text = std::move(text),
                        .rest = {std::min(raw.place.end, raw.place.begin + kExaminedCharacters), raw.place.end}};
        line.Classify();
        Store(std::move(line), header, Examine::All);
    }
    // Its empty line is written anew.
    if (!header.ended) header.hasLoneSeparator = true;
    return header.lines.size() >= kLeastLines && header.lines.size() > 2 * damaged &&
           (header.First(Kind::Length) != nullptr || Bfx_MandatoryCount(header) >= kLeastMandatory);
}

namespace {

// The known name right in front of the colon, behind bytes that damage leaves.
Kind KindBehindDamage(std::string_view text) {
    const std::size_t colon = text.find(':');
    std::size_t begin = colon;
    while (begin > 0 && IsNameCharacter(text[begin - 1])) --begin;
    if (colon == kNowhere || begin == 0 || begin == colon || std::ranges::none_of(text.substr(0, begin), IsJunk))
        return Kind::Unknown;
    HeaderLine named{.text = std::string(text.substr(begin))};
    named.Classify();
    return named.kind;
}

}  // namespace

bool Bfx_ReadChained(Source& source, std::int64_t offset, BfxHeader& header) {
    // Damage makes a few lines; a body's text has many.
    constexpr std::size_t kMostUnnamed = 8;
    header.lines.clear();
    header = {.place = {offset, offset}, .lines = std::move(header.lines)};
    // A whole header that begins later in the first line has the end of a body in front. So has one whose name damage
    // hit, unless a body's last line ended in front of it.
    const Stretch first = LineAt(source, offset).place;
    BfxHeader later;
    for (const std::int64_t place : PlacesNear(source, first)) {
        if (place > offset && WholeHeaderAt(source, place, later, 1) != Found::Nothing) return false;
    }
    std::string text;
    source.AppendTo(text, {first.begin, std::min(first.end, first.begin + kExaminedCharacters)});
    const bool afterLine =
        offset == 0 || (offset >= 2 && source.At(offset - 1) == '\n' && source.At(offset - 2) == '\r');
    if (!IsHeaderLine(text) && !afterLine) return false;
    std::size_t unnamed = 0;
    bool pastEmptyLine = false;   // one with the LEN line before it, behind which the body may begin after all
    bool strayEmptyLine = false;  // that one, made by stray separators alone
    bool loneBefore = false;      // the line before ended at a stray separator
    bool overSoundEmptyLine = false;
    bool lengthBehindDamage = false;
    std::string name;  // a name that a stray separator parted from its colon
    for (std::size_t count = 0; header.place.end < source.size() && count < kLongestSought; ++count) {
        const RawLine raw = LineAt(source, header.place.end);
        if (!raw.ended) return false;
        header.place.end = raw.next;
        header.hasLoneSeparator |= raw.loneSeparator;
        const bool strayEnds = loneBefore && raw.loneSeparator;
        const bool soundEnds = !loneBefore && !raw.loneSeparator;
        loneBefore = raw.loneSeparator;
        if (raw.place.begin == raw.place.end) {
            if (header.lines.empty()) return false;
            if (header.lengthRead) {
                const std::int64_t following = raw.next + header.length;
                BfxHeader next;
                if (following == source.size() ||
                    (following >= 0 && following < source.size() &&
                     Bfx_ReadHeader(source, following, kMandatoryKinds.size() - 1, next, kEndless, kLongestSought) &&
                     next.isWhole && Bfx_BeginsWell(next))) {
                    // Behind an empty line as the writers end a header with, the lines are the next header's, to be
                    // split off where they repeat kinds; else they are a body's, and no LEN line led on. Nor where
                    // its own LEN line in front is there, behind bytes that damage left.
                    header.ended = true;
                    return !overSoundEmptyLine || (HasRepeats(header) && !lengthBehindDamage);
                }
                if (pastEmptyLine) return false;
                pastEmptyLine = true;
                strayEmptyLine = strayEnds;
            }
            overSoundEmptyLine |= soundEnds && !header.lengthRead;
            header.hasLoneSeparator = true;
            continue;
        }
        HeaderLine line{.rest = {std::min(raw.place.end, raw.place.begin + kExaminedCharacters), raw.place.end}};
        line.text = std::exchange(name, {});
        source.AppendTo(line.text, {raw.place.begin, line.rest.begin});
        if (raw.loneSeparator && raw.next < source.size() && source.At(raw.next) == ':' && IsHeaderName(line.text) &&
            line.rest.begin == line.rest.end) {
            name = std::move(line.text);
            continue;
        }
        // Any line with a colon is one of the header's, as when it is read whole.
        const bool named =
            header.lines.empty() ? IsHeaderLine(line.text) || IsHitName(line.text) : line.text.find(':') != kNowhere;
        if (named) {
            line.Classify();
            lengthBehindDamage |= line.kind == Kind::Unknown && KindBehindDamage(line.text) == Kind::Length;
            if (header.lines.empty() && IsHeaderLine(line.text) && Bfx_NameWeight({.lines = {line}}) < 1) return false;
            if (pastEmptyLine && line.kind == Kind::Length) return false;
            // One whose name the damage took whole (": 397"), in a header that lacks a mandatory kind.
            line.nameless = line.text.starts_with(':') && !Bfx_HasAllMandatory(header);
            Store(std::move(line), header, Examine::All);
            continue;
        }
        // A line without a colon is a piece of the one before, cut off by damage; behind an empty line only where
        // stray separators alone made it, inside a value.
        HeaderLine* const previous = header.lines.empty() ? nullptr : &header.lines.back();
        if (previous == nullptr || (pastEmptyLine && !strayEmptyLine) || ++unnamed > kMostUnnamed ||
            previous->rest.begin != previous->rest.end || line.rest.begin != line.rest.end) {
            return false;
        }
        JoinToLast(header, line.text);
        header.hasLoneSeparator = true;
    }
    return false;
}

void Bfx_SplitMerged(Source& source, BfxHeader& header) {
    if (!HasRepeats(header)) return;
    auto inner = InnerHeader(source, header);
    // The inner one may have been hit by damage too: then it is a block that ends at the same empty line. Right
    // behind a sound line of the outer header, in front of any empty line that the reading went over, it is the rest
    // of that one, but for a single line in front of a kind that it holds too: that is a body's last line. Else a body
    // or damage lies between the two.
    std::int64_t firstEmpty = header.place.end;
    for (std::int64_t offset = header.place.begin; offset < header.place.end;) {
        const RawLine raw = LineAt(source, offset);
        if (raw.place.begin == raw.place.end) {
            firstEmpty = offset;
            break;
        }
        offset = raw.next;
    }
    std::array<bool, kHeaderKinds.size()> inFront{};
    std::int64_t read = header.place.begin;  // how far the lines in front were looked at
    std::size_t frontLines = 0;
    BfxHeader block;
    for (auto place = Bfx_HeaderBlockIn(source, LineAt(source, header.place.begin).next, header.place.end, block);
         !inner && place; place = Bfx_HeaderBlockIn(source, LineAt(source, *place).next, header.place.end, block)) {
        std::int64_t line = *place;
        while (line > header.place.begin && !IsLineEnd(source.At(line - 1))) --line;
        for (RawLine raw = LineAt(source, read); read < line; raw = LineAt(source, read)) {
            HeaderLine front;
            if (Load(source, raw.place, front)) inFront[static_cast<std::size_t>(front.kind)] = true;
            read = raw.next;
            ++frontLines;
        }
        const bool suppliesKind = std::ranges::any_of(kMandatoryKinds, [&](Kind kind) {
            return inFront[static_cast<std::size_t>(kind)] && block.First(kind) == nullptr;
        });
        const HeaderLine before = LineEndingAt(source, header.place.begin, line);
        const bool bodysLine = frontLines == 1 && !suppliesKind;
        const bool behindLine = line == *place && line < firstEmpty && IsHeaderLine(before.text) &&
                                !Bfx_ShowsDamage(BfxHeader{.lines = {before}}) && !bodysLine;
        if (block.place.end == header.place.end && !behindLine) inner = Inner{line, *place};
    }
    if (!inner) {
        const auto second = SecondByRepeats(source, header);
        if (!second) return;
        inner = Inner{*second, *second};
    }
    // A sender's line with words behind the address, in front of the rest of it, is the last line of a text: the
    // body of the outer one, which ends in front of it.
    if (BfxHeader rest; inner->line == inner->place && Bfx_TextSender(source, inner->place)) {
        const std::int64_t second = LineAt(source, inner->place).next;
        if (((Bfx_ReadHeader(source, second, 0, rest) && rest.isWhole) || Bfx_ReadDamaged(source, second, rest)) &&
            rest.place.end == header.place.end && Bfx_BeginsWell(rest)) {
            inner->place = second;
        }
    }
    // So is one right in front of the inner one, where the outer has a sender's line of its own.
    if (std::int64_t before = inner->line; inner->line == inner->place && before > header.place.begin) {
        if (source.At(before - 1) == '\n') --before;
        if (before > header.place.begin && source.At(before - 1) == '\r') --before;
        while (before > header.place.begin && !IsLineEnd(source.At(before - 1))) --before;
        BfxHeader front;
        if (before > header.place.begin && Bfx_TextSender(source, before)) {
            static_cast<void>(Bfx_ReadHeader(source, header.place.begin, 0, front, before));
            if (front.First(Kind::Sender) != nullptr) inner->line = before;
        }
    }
    // A line of words without a name right in front of it, behind a line end as the writers make it, is the rest of
    // the outer one's body, whose empty line the damage took with the body's front ("Orgen nein morgen ...").
    std::int64_t outerEnd = inner->line;
    if (std::int64_t before = inner->line - 2; inner->line == inner->place && before > header.place.begin &&
                                               source.At(before) == '\r' && source.At(before + 1) == '\n') {
        while (before > header.place.begin && !IsLineEnd(source.At(before - 1))) --before;
        std::string text;
        source.AppendTo(text, {before, std::min(inner->line - 2, before + kExaminedCharacters)});
        if (before > header.place.begin && source.At(before - 1) == '\n' && text.find(':') == kNowhere &&
            text.find(' ') != kNowhere && std::ranges::none_of(text, IsJunk)) {
            outerEnd = before;
        }
    }
    // Its lines were all read before; its first perhaps only as a damaged header's is, a stray separator in its name.
    // Its LEN line may have been lost with the empty line: the checks add one.
    // A first line that damage left without a name stays in front of the lines that are read.
    const std::int64_t begin = header.place.begin;
    const std::int64_t first = header.unreadable.empty() ? begin : LineAt(source, begin).next;
    std::string unreadable = std::move(header.unreadable);
    // Read as a damaged one where a line that damage hit ends the reading before; where a stray separator ended it
    // (the reading of both went over it), only if that reading finds its empty line in front of the inner one or lines
    // with names up to it.
    static_cast<void>(Bfx_ReadHeader(source, first, 0, header, outerEnd));
    if (header.lines.empty() || (outerEnd < inner->line && header.place.end < outerEnd)) {
        static_cast<void>(Bfx_ReadDamaged(source, first, header, outerEnd));
    } else if (BfxHeader damaged; header.place.end < outerEnd) {
        static_cast<void>(Bfx_ReadDamaged(source, first, damaged, outerEnd));
        if (damaged.ended || (damaged.place.end == outerEnd && OnlyNamedLines(source, header.place.end, outerEnd)))
            header = std::move(damaged);
    }
    header.place.begin = begin;
    header.unreadable = std::move(unreadable);
    header.followedAt = inner->place;
    header.hasLoneSeparator = true;
    // The one in front may hold a third.
    Bfx_SplitMerged(source, header);
}

std::int64_t Bfx_FindNextHeader(Source& source, std::int64_t offset, BfxHeader& header, std::int64_t limit) {
    // One with a repeated line may have a line of the body in front: a later one within it is better.
    std::optional<Candidate> repeating;
    while (offset < source.size() && (repeating ? offset < repeating->header.end : offset < limit)) {
        const RawLine line = LineAt(source, offset);
        const Candidate best = BestIn(source, line.place);
        if (best.found == Found::Whole || (best.found == Found::WithRepeats && !repeating)) repeating = best;
        if (best.found == Found::Whole) break;
        offset = std::max(line.next, best.hopeless);
    }
    if (!repeating) return source.size();
    static_cast<void>(Bfx_ReadHeader(source, repeating->place, 0, header));
    return repeating->place;
}

std::optional<std::int64_t> Bfx_CutName(Source& source, std::int64_t from, std::int64_t at) {
    // Its front is a run of name characters right in front, as at a line's start there is none.
    if (at <= from || !IsNameCharacter(source.At(at - 1))) return std::nullopt;
    // Its letters are plain ones, so they compare in either case without a copy: this runs at every length that
    // lands inside a line.
    const auto isKnown = [](std::string_view name) {
        const auto same = [](std::string_view one, std::string_view other) {
            const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
            return std::ranges::equal(one, other, [&](char a, char b) { return upper(a) == upper(b); });
        };
        return same(name.substr(0, 2), "X-") ||
               std::ranges::any_of(kHeaderKinds, [&](const HeaderKind& kind) { return same(name, kind.name); });
    };
    std::string name;
    source.AppendTo(name, {at, std::min(source.size(), at + kLongestNameFront)});
    // A name ends at its colon, within its line.
    const std::size_t end = name.find_first_of(":\r\n");
    if (end != kNowhere && name[end] != ':') return std::nullopt;
    name.resize(std::min(end, name.size()));
    if (!IsHeaderName(name)) return std::nullopt;
    // A known name may be the end of a longer one ("O-EDA" ending in "EDA"); then the header read from there repeats
    // the kind that the longer name stands beside, and the longer one begins it.
    const auto longerName = [&](std::int64_t place, std::string known) -> std::optional<std::int64_t> {
        BfxHeader here;
        std::optional<bool> repeats;  // in the header read from `place`; read only when a longer name is there
        for (std::int64_t front = place - 1; front >= std::max(from, place - kLongestNameFront); --front) {
            const char c = source.At(front);
            if (!IsNameCharacter(c)) break;
            known.insert(known.begin(), c);
            if (!isKnown(known)) continue;
            if (!repeats) repeats = Bfx_ReadHeader(source, place, 0, here) && HasRepeats(here);
            if (!*repeats) return std::nullopt;
            if (Bfx_ReadHeader(source, front, kMandatoryKinds.size(), here) && here.isWhole && !HasRepeats(here))
                return front;
        }
        return std::nullopt;
    };
    if (isKnown(name)) return longerName(at, name);
    // The shortest front that makes a known name of it; or, at the start of a line, one that begins with a capital
    // and makes a name in capitals of it, or goes on in small letters.
    const bool goesOn = (name.front() >= 'a' && name.front() <= 'z') || name.front() == '-';
    // A name too short to be one of the writers' is the end of one in capitals, also behind the end of a body.
    const bool isTail = name.size() < kShortestOwnName && IsCapitalName(name + "XX");
    for (std::int64_t front = at - 1; front >= std::max(from, at - kLongestNameFront); --front) {
        const char c = source.At(front);
        if (!IsNameCharacter(c)) break;
        name.insert(name.begin(), c);
        if (isKnown(name)) return longerName(front, name).value_or(front);
        const bool lineStart = front == from || IsLineEnd(source.At(front - 1));
        if (lineStart && c >= 'A' && c <= 'Z' && (goesOn || IsCapitalName(name))) return front;
        const bool runStart = front == from || !IsNameCharacter(source.At(front - 1));
        if (isTail && runStart && c >= 'A' && c <= 'Z' && IsCapitalName(name)) return front;
        // A name in small letters behind a capital, behind the end of a body.
        if (goesOn && runStart && c >= 'A' && c <= 'Z') return front;
    }
    return std::nullopt;
}

// Where the length lands at the start of a line right behind a binary body's end, or behind a few lines of kinds that
// the header there lacks or of the writers' own, and that end clings to such a name, the header begins at that name:
// the damage took bytes of the body.
std::optional<std::int64_t> GluedInFront(Source& source, std::int64_t from, std::int64_t at, BfxHeader& header) {
    constexpr int kMostLines = 3;
    BfxHeader there;
    static_cast<void>(Bfx_ReadHeader(source, at, 0, there));
    std::int64_t line = at;
    for (int count = 0; count <= kMostLines && line > from; ++count) {
        std::int64_t begin = line - 1;
        if (begin > from && source.At(begin) == '\n' && source.At(begin - 1) == '\r') --begin;
        while (begin > from && !IsLineEnd(source.At(begin - 1))) --begin;
        const RawLine raw = LineAt(source, begin);
        if (raw.next != line) return std::nullopt;
        const auto lacked = [&](const HeaderLine& one) {
            return one.kind != Kind::Unknown && !Describe(one.kind).mayRepeat && there.First(one.kind) == nullptr &&
                   !Bfx_ShowsDamage({.lines = {one}});
        };
        if (HeaderLine one; Load(source, raw.place, one) && IsHeaderLine(one.text)) {
            const bool own = one.kind == Kind::Unknown && Bfx_NameWeight({.lines = {one}}) > 0;
            if (!lacked(one) && !own) return std::nullopt;
            line = begin;
            continue;
        }
        const std::vector<std::int64_t> places = PlacesNear(source, raw.place);
        for (auto near = places.rbegin(); near != places.rend(); ++near) {
            const std::int64_t place = *near;
            HeaderLine first;
            BfxHeader glued;
            std::string front;
            source.AppendTo(front, {std::max(begin, place - kExaminedCharacters), place});
            if (place == begin || std::ranges::none_of(front, IsJunk) || !Load(source, {place, raw.place.end}, first) ||
                !(lacked(first) || first.kind == Kind::Unknown) ||
                WholeHeaderAt(source, place, glued, 1) != Found::Whole || glued.place.end != there.place.end ||
                !Bfx_HasAllMandatory(glued)) {
                continue;
            }
            std::swap(header, glued);
            return place;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::int64_t> Bfx_HeaderAround(Source& source, std::int64_t from, std::int64_t at, bool headerAt,
                                             BfxHeader& header, bool behindBinaryBody) {
    // A header where the length lands stands, unless the length cut a name in two, or lines of recipients or such
    // that it holds too stand right in front of it: a text may end with a line such as "Fon: 030-123456".
    const auto front = Bfx_CutName(source, from, at);
    const bool atLineStart = at > 0 && IsLineEnd(source.At(at - 1));
    const bool trusted = headerAt && !front;
    BfxHeader there;
    if (trusted) {
        const Kind before = atLineStart ? RepeatableKindBefore(source, from, at) : Kind::Unknown;
        if (before == Kind::Unknown) {
            return atLineStart && behindBinaryBody ? GluedInFront(source, from, at, header) : std::nullopt;
        }
        static_cast<void>(Bfx_ReadHeader(source, at, 0, there));
        if (there.First(before) == nullptr) return std::nullopt;
    }
    struct Start {
        std::int64_t place;
        std::size_t lines;
        int weight;
        bool complete;    // of every mandatory kind
        bool lostSender;  // but for the sender, whose line damage ran into another
    };
    std::vector<Start> starts;
    for (std::int64_t offset = std::max(from, at - kReach); offset < at;) {
        const RawLine line = LineAt(source, offset);
        const auto known = PlacesIn(source, line.place);
        for (const std::int64_t place : PlacesNear(source, line.place)) {
            const int leastWeight =
                (std::ranges::find(known, place) != known.end()) && place != line.place.begin ? 2 : 1;
            // One that lacks a mandatory kind counts only where it begins a line with a known name: a name glued to
            // a body's end may have swallowed the line that the true header has.
            const auto enough = [&] {
                const std::size_t count = Bfx_MandatoryCount(header);
                return count == kMandatoryKinds.size() || (count + 1 == kMandatoryKinds.size() &&
                                                           place == line.place.begin && Bfx_NameWeight(header) == 2);
            };
            if (place < at && WholeHeaderAt(source, place, header, leastWeight) == Found::Whole && enough() &&
                header.place.end > at) {
                const bool lostSender =
                    Bfx_MandatoryCount(header) + 1 == kMandatoryKinds.size() && Bfx_HoldsLostSender(header);
                starts.push_back({place, header.lines.size(), Bfx_NameWeight(header),
                                  Bfx_HasAllMandatory(header) || lostSender, lostSender});
            }
        }
        offset = line.next;
    }
    // The later lines of a whole header lack the kinds of its first ones.
    const std::vector<Start> named = starts;
    if (std::ranges::any_of(starts, &Start::complete))
        std::erase_if(starts, [](const Start& start) { return !start.complete; });
    // All of them end at the same empty line. The one closest to where the length lands begins the header, and so do
    // the lines right in front of it that have the writers' names; a body's lines do not.
    std::optional<Start> chosen;
    if (front || headerAt) {
        const std::int64_t place = front ? *front : at;
        static_cast<void>(Bfx_ReadHeader(source, place, 0, header));
        const bool lostSender = Bfx_MandatoryCount(header) + 1 == kMandatoryKinds.size() && Bfx_HoldsLostSender(header);
        chosen = Start{place, header.lines.size(), 2, Bfx_HasAllMandatory(header) || lostSender, lostSender};
        std::erase_if(starts, [&](const Start& start) { return start.place > place; });
    } else if (!starts.empty()) {
        chosen = starts.back();
        // One that still lacks a kind is no better than the header where the length lands at a line's start with a
        // known name.
        if (BfxHeader landed;
            !chosen->complete && atLineStart && Bfx_ReadDamaged(source, at, landed) && Bfx_NameWeight(landed) == 2) {
            return std::nullopt;
        }
        // Nor where its first lines may as well be the end of the body before, in front of the line where the length
        // lands or of its second line, where the length lands in the first; also where that line's known name lost
        // a letter. So too where the length lands in a first line that shows where damage ran a body's text into it,
        // of a kind that the lines behind lack: the body before lost its end with the front of that line.
        std::int64_t landing = std::max(at, LineAt(source, chosen->place).next);
        if (landing > 0 && source.At(landing) == '\n' && source.At(landing - 1) == '\r') ++landing;
        // Where it cuts the name of a later line, at that line.
        for (std::int64_t line = landing;
             line >= LineAt(source, chosen->place).next && landing - line < kLongestNameFront; --line) {
            if (source.At(line) == ':') break;
            if (!IsLineEnd(source.At(line - 1))) continue;
            landing = line;
            break;
        }
        const auto hit = [](const HeaderLine& line) {
            return Bfx_ShowsDamage({.lines = {line}}) || SenderFollowedByText(line);
        };
        const auto landsInHitFirst = [&](const BfxHeader& landed) {
            HeaderLine first;
            return at < LineAt(source, chosen->place).next &&
                   Load(source, LineAt(source, chosen->place).place, first) && !Describe(first.kind).mayRepeat &&
                   landed.First(first.kind) == nullptr && hit(first);
        };
        // Or where its first line is a sender's with a text's words behind the address ("ABS: quoted@box.zer #0004#")
        // and the length lands at its end or behind it: the header lost its own sender line, into another one perhaps.
        if ((at >= LineAt(source, chosen->place).next || IsLineEnd(source.At(at))) &&
            Bfx_TextSender(source, chosen->place)) {
            return std::nullopt;
        }
        if (BfxHeader landed;
            landing > 0 && IsLineEnd(source.At(landing - 1)) && Bfx_ReadDamaged(source, landing, landed) &&
            (Bfx_NameWeight(landed) == 2 || Bfx_NameLostALetter(landed)) &&
            (Bfx_FrontIsDoubtful(source, chosen->place, landing, landed) || landsInHitFirst(landed))) {
            return std::nullopt;
        }
        // A name of a writer's own glued to bytes that damage leaves, where the length lands in its line, in front of a
        // header with every mandatory kind later in that line, begins no header: a binary body's end clings there. Nor
        // one that is a known name with a byte more or one other, in front of such a header on the next line that
        // holds that kind: the damage added bytes to the body, whose last line that is ("\x86JABS: quoted@box.zer").
        // Nor one that no writer makes, behind such bytes in a line that a text begins: they went into that text
        // ("Tel.'\xa6<\x05\xd7MTT: 030-123456").
        if (const RawLine first = LineAt(source, chosen->place);
            chosen->weight < 2 && chosen->place > 0 && !IsLineEnd(source.At(chosen->place - 1)) && at < first.next) {
            std::string line;
            source.AppendTo(line, {chosen->place, std::min(first.place.end, chosen->place + kExaminedCharacters)});
            BfxHeader behind;
            const auto near = (Bfx_DamageInFront(source, chosen->place) || std::ranges::any_of(line, IsJunk))
                                  ? Bfx_HeaderNear(source, chosen->place, behind)
                                  : std::nullopt;
            const auto holdsItsKind = [&] {
                const Kind kind = KindOneByteFrom(line.substr(0, line.find(':')));
                return kind != Kind::Unknown && !Describe(kind).mayRepeat && behind.First(kind) != nullptr;
            };
            // A text's line is one without such bytes in front of them, behind a line of words without them.
            constexpr std::ptrdiff_t kLeastWords = 3;
            const auto inText = [&] {
                std::int64_t begin = chosen->place;
                while (begin > 0 && chosen->place - begin < kReach && !IsLineEnd(source.At(begin - 1))) --begin;
                const HeaderLine before = LineEndingAt(source, from, begin);
                std::string inFront;
                source.AppendTo(inFront, {begin, chosen->place});
                const std::string_view name = std::string_view(line).substr(0, line.find(':'));
                return Bfx_DamageInFront(source, chosen->place) && !inFront.empty() && !IsJunk(inFront.front()) &&
                       std::ranges::count(before.text, ' ') + 1 >= kLeastWords &&
                       std::ranges::none_of(before.text, IsJunk) && KindAt(source, chosen->place) == Kind::Unknown &&
                       KindOneByteFrom(name) == Kind::Unknown && KindThatLostALetter(name) == Kind::Unknown;
            };
            if (BfxHeader own; near && (*near < first.next || (*near == first.next && (holdsItsKind() || inText()))) &&
                               Bfx_HasAllMandatory(behind) && Bfx_ReadHeader(source, chosen->place, 0, own) &&
                               behind.place.end == own.place.end) {
                std::swap(header, behind);
                return *near;
            }
        }
        // The lines between it and where the length lands are a header's: a text's line ("PS: bis bald") says that
        // the one in front of it is a text's too.
        for (std::int64_t line = LineAt(source, chosen->place).next; line < at;) {
            const RawLine raw = LineAt(source, line);
            if (raw.next > at) break;
            BfxHeader one;
            one.lines.emplace_back();
            source.AppendTo(one.lines.back().text,
                            {raw.place.begin, std::min(raw.place.end, raw.place.begin + kExaminedCharacters)});
            if (!IsHeaderLine(one.lines.back().text)) return std::nullopt;
            one.lines.back().Classify();
            if (Bfx_NameWeight(one) < 1) return std::nullopt;
            line = raw.next;
        }
    }
    if (!chosen) return std::nullopt;
    for (auto start = starts.rbegin(); start != starts.rend(); ++start) {
        if (start->place == chosen->place) continue;
        if (start->weight < 1 || start->lines != chosen->lines + 1) break;
        // A text's sender line ("ABS: quoted@box.zer") in front of a header that lost its own into another line, or
        // a line of the kind that the header's first one is with a letter lost ("BS: carl.dau@bbs.de").
        const Kind kind = KindAt(source, start->place);
        if ((kind == Kind::Sender && chosen->lostSender) || Bfx_TextSender(source, start->place)) break;
        // A name that no table holds, right behind the empty line before, as a deletion makes of a text's "PS:"
        // ("PSS: bis bald"): where it is the body's, the body lost fewer bytes than where it lost every one.
        if (start->place == from && kind == Kind::Unknown) break;
        if (HeaderLine first;
            kind != Kind::Unknown && !Describe(kind).mayRepeat &&
            Load(source, LineAt(source, chosen->place).place, first) &&
            KindThatLostALetter(std::string_view(first.text).substr(0, first.text.find(':'))) == kind) {
            break;
        }
        if (const Kind repeatable = trusted ? RepeatableKindAt(source, start->place) : Kind::Unknown;
            trusted && (repeatable == Kind::Unknown || there.First(repeatable) == nullptr)) {
            break;
        }
        chosen = *start;
    }
    // Where the length cut the name of a line that lacks mandatory kinds, the named lines right in front may be
    // the ones it lacks: the damage shortened the body by them. Their header, if that one is complete, begins here.
    if (front && !chosen->complete && !starts.empty() && starts.front().complete) {
        std::optional<Start> complete;
        Start link = *chosen;
        for (auto start = std::ranges::find_if(named.rbegin(), named.rend(),
                                               [&](const Start& s) { return s.place < link.place; });
             start != named.rend(); ++start) {
            if (start->weight < 1 || start->lines != link.lines + 1 || Bfx_TextSender(source, start->place)) break;
            link = *start;
            if (link.complete) complete = link;
        }
        if (complete) {
            static_cast<void>(Bfx_ReadHeader(source, complete->place, 0, header));
            return complete->place;
        }
    }
    const bool isStart = std::ranges::any_of(starts, [&](const Start& start) { return start.place == chosen->place; });
    if (!isStart) return std::nullopt;
    static_cast<void>(Bfx_ReadHeader(source, chosen->place, 0, header));
    return chosen->place;
}

namespace {

// The header that lacks a mandatory kind where it begins may have that line in front, damaged: it begins at the first
// line behind `at` from which it reads whole with every mandatory kind, ending at the same empty line. Else the lines
// right in front that have the writers' names are its own, as they are where a length lands inside a header.
std::int64_t LinesBefore(Source& source, std::int64_t at, std::int64_t place, BfxHeader& header) {
    BfxHeader longer;
    for (std::int64_t offset = LineAt(source, at).next; offset < place; offset = LineAt(source, offset).next) {
        if (Bfx_ReadDamaged(source, offset, longer) && Bfx_BeginsWell(longer) && Bfx_HasAllMandatory(longer) &&
            longer.place.end == header.place.end) {
            std::swap(header, longer);
            return offset;
        }
    }
    while (place > at + 2 && source.At(place - 1) == '\n' && source.At(place - 2) == '\r') {
        std::int64_t before = place - 2;
        while (before > at && !IsLineEnd(source.At(before - 1))) --before;
        if (before == at || WholeHeaderAt(source, before, longer, 1) != Found::Whole ||
            longer.lines.size() != header.lines.size() + 1) {
            break;
        }
        std::swap(header, longer);
        place = before;
    }
    return place;
}

}  // namespace

namespace {

// A header that begins right behind lines of another, with lines of no mandatory kind in front of a whole one with
// every kind that ends with it, begins there: the lines in front are the end of the one before, whose empty line damage
// took. Those are two lines at least with names as the writers make them, a mandatory kind among them and none
// repeated: a text's last lines may look like a header's, but seldom so.
std::optional<std::int64_t> BehindTheEndOfTheOneBefore(Source& source, std::int64_t place, BfxHeader& header) {
    std::array<bool, kHeaderKinds.size()> seen{};
    std::size_t lines = 0;
    bool mandatory = false;
    for (std::int64_t line = place; lines < kExaminedLines && line > 0 && IsLineEnd(source.At(line - 1)); ++lines) {
        HeaderLine before = LineEndingAt(source, 0, line);
        if (!IsHeaderLine(before.text)) break;
        const Kind kind = before.kind;
        if (Bfx_NameWeight({.lines = {std::move(before)}}) < 1) break;
        if (!Describe(kind).mayRepeat && std::exchange(seen[static_cast<std::size_t>(kind)], true)) return std::nullopt;
        mandatory |= std::ranges::find(kMandatoryKinds, kind) != kMandatoryKinds.end();
        if (source.At(--line) == '\n' && line > 0 && source.At(line - 1) == '\r') --line;
        while (line > 0 && !IsLineEnd(source.At(line - 1))) --line;
    }
    if (lines < 2 || !mandatory) return std::nullopt;
    const auto isMandatory = [&](std::int64_t line) {
        return std::ranges::find(kMandatoryKinds, KindAt(source, line)) != kMandatoryKinds.end();
    };
    // A first line of a mandatory kind stands, unless it shows where the damage ran it into a body's text: then the
    // header begins behind it.
    HeaderLine first;
    const bool hit = Load(source, LineAt(source, place).place, first) && Bfx_ShowsDamage({.lines = {first}});
    const bool behindFirst = isMandatory(place);
    if (behindFirst && !hit) return std::nullopt;
    for (std::int64_t line = LineAt(source, place).next; line < header.place.end; line = LineAt(source, line).next) {
        if (!isMandatory(line) && !behindFirst) continue;
        BfxHeader inner;
        if (WholeHeaderAt(source, line, inner) != Found::Whole || !Bfx_HasAllMandatory(inner) ||
            inner.place.end != header.place.end) {
            return std::nullopt;
        }
        std::swap(header, inner);
        return line;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> Bfx_HeaderNear(Source& source, std::int64_t at, BfxHeader& header) {
    for (std::int64_t offset = at; offset <= at + kReach && offset < source.size();) {
        const RawLine line = LineAt(source, offset);
        const auto known = PlacesIn(source, line.place);
        for (const std::int64_t place : PlacesNear(source, line.place)) {
            const int leastWeight =
                (std::ranges::find(known, place) != known.end()) && place != line.place.begin ? 2 : 1;
            // One that lacks a mandatory kind will do where it begins a line with a known name and repeats none.
            const auto enough = [&](Found found) {
                const std::size_t count = Bfx_MandatoryCount(header);
                return (found != Found::Nothing && count == kMandatoryKinds.size()) ||
                       (found == Found::Whole && count + 1 == kMandatoryKinds.size() && place == line.place.begin &&
                        Bfx_NameWeight(header) == 2);
            };
            const Found found =
                place > at && place <= at + kReach ? WholeHeaderAt(source, place, header, leastWeight) : Found::Nothing;
            if (!enough(found)) continue;
            // One with a repeated line may have a line of the body in front: a whole one behind it is better.
            if (found == Found::WithRepeats) {
                BfxHeader inner;
                for (std::int64_t later = LineAt(source, place).next; later < header.place.end;
                     later = LineAt(source, later).next) {
                    if (WholeHeaderAt(source, later, inner) == Found::Whole && Bfx_HasAllMandatory(inner)) {
                        std::swap(header, inner);
                        return BehindTheEndOfTheOneBefore(source, later, header).value_or(later);
                    }
                }
            }
            if (const auto inner = BehindTheEndOfTheOneBefore(source, place, header)) return *inner;
            return Bfx_HasAllMandatory(header) ? place : LinesBefore(source, at, place, header);
        }
        offset = line.next;
    }
    return std::nullopt;
}

bool Bfx_ReadBlock(Source& source, std::int64_t offset, std::int64_t limit, BfxHeader& header,
                   std::size_t leastMandatory) {
    // What damage cuts off a line is short; a long run without a name is a body's.
    constexpr std::size_t kLongestPiece = 80;
    header.lines.clear();
    header = {.place = {offset, offset}, .lines = std::move(header.lines)};
    std::size_t pieces = 0;
    std::string front;  // of a line that a stray separator cut, for the rest of it behind
    bool afterLoneSeparator = false;
    struct Mark {
        std::size_t lines;
        std::int64_t end;
        std::size_t pieces;
        std::int64_t lastBegin;
    };
    struct Piece {
        std::int64_t at;
        std::size_t piecesBefore;
    } frontAt{};
    std::optional<Mark> atDamage;  // how far it was read up to the last line that damage hit
    std::int64_t lastBegin = -1;   // of the last line, while it is read as it stands
    const auto enough = [&] {
        return header.lines.size() > 2 * pieces && Bfx_MandatoryCount(header) >= leastMandatory;
    };
    // Damage that ran over its empty line leaves its bytes in the last line, or the body's first line glued to it;
    // the body begins behind that. So it does behind a run of lines that holds all but one mandatory kind.
    const auto endsInDamage = [&] {
        // A piece that waits for the rest of its line is the body's first line then.
        if (!front.empty() && !header.lines.empty()) {
            front.clear();
            header.place.end = frontAt.at;
            pieces = frontAt.piecesBefore;
        }
        if (header.lines.empty() || !enough()) return false;
        const bool shows = std::ranges::any_of(header.lines.back().text, IsJunk) || Bfx_ShowsDamage(header) ||
                           Bfx_MandatoryCount(header) + 1 >= kMandatoryKinds.size();
        if (!shows) return false;
        header.hasLoneSeparator = true;
        // Where damage ran over the empty line, leaving its bytes in the last line, the length read up to there says
        // where in that line the body begins that ends where the next header does, or the file.
        HeaderLine& last = header.lines.back();
        const std::int64_t cut = std::min(limit, source.size()) - header.length;
        const std::int64_t lastEnd =
            last.rest.begin != last.rest.end ? last.rest.end : lastBegin + static_cast<std::int64_t>(last.text.size());
        const auto hitInFront = [&] {
            return std::ranges::any_of(std::string_view(last.text).substr(0, cut - lastBegin), IsJunk);
        };
        if (lastBegin >= 0 && header.lengthSound && last.kind != Kind::Length &&
            cut > lastBegin + static_cast<std::int64_t>(last.valueStart) && cut < lastEnd && hitInFront()) {
            if (cut - lastBegin < static_cast<std::int64_t>(last.text.size())) {
                last.text.resize(static_cast<std::size_t>(cut - lastBegin));
                last.rest = {cut, cut};
            } else {
                last.rest.end = cut;
            }
            if (last.kind == Kind::MessageId && &last == header.First(Kind::MessageId)) header.messageId = last.value();
            header.place.end = cut;
        }
        return true;
    };
    for (std::size_t count = 0; count < kLongestSought; ++count) {
        const RawLine raw = LineAt(source, header.place.end);
        // Where the next header begins, the damage ran over the empty line; so where a line runs into it, a body's
        // that clings to the next header's first name.
        if (raw.place.begin >= limit || (raw.ended && raw.next > limit)) return endsInDamage();
        if (!raw.ended || raw.place.end - raw.place.begin > kExaminedCharacters) {
            // A long line with a name and such bytes is the last one, into which the damage ran; so is one that runs
            // to the end of the file.
            HeaderLine last{.rest = {std::min(raw.place.end, raw.place.begin + kExaminedCharacters), raw.place.end}};
            source.AppendTo(last.text, {raw.place.begin, last.rest.begin});
            if (front.empty() && IsHeaderLine(last.text) && std::ranges::any_of(last.text, IsControl)) {
                last.Classify();
                if (!header.lines.empty() && (Describe(last.kind).mayRepeat || header.First(last.kind) == nullptr)) {
                    Store(std::move(last), header, Examine::All);
                    lastBegin = raw.place.begin;
                    header.place.end = raw.next;
                }
            }
            return endsInDamage();
        }
        if (raw.place.begin == raw.place.end) {
            header.place.end = raw.next;
            // A stray separator makes an empty line too, behind which the header goes on with a named line; not with
            // a body's end that clings to a known name ("#0002#LEN: 189"), which would be joined to the header.
            const RawLine after = LineAt(source, raw.next);
            std::string behind;
            source.AppendTo(behind,
                            {after.place.begin, std::min(after.place.end, after.place.begin + kExaminedCharacters)});
            if ((afterLoneSeparator || raw.loneSeparator) && after.place.begin != after.place.end &&
                IsHeaderAhead(source, raw.next) && (IsHeaderLine(behind) || IsHitName(behind))) {
                afterLoneSeparator = false;
                continue;
            }
            if (!front.empty() && !header.lines.empty()) JoinToLast(header, front);
            header.ended = true;
            header.hasLoneSeparator = true;
            return enough();
        }
        const bool goesOnFromFront = !front.empty();
        HeaderLine line{.text = front};
        source.AppendTo(line.text, raw.place);
        // Also one whose name the damage took whole (": 397"), in a header that lacks a mandatory kind.
        const bool named = IsHeaderLine(line.text) ||
                           (!header.lines.empty() &&
                            (IsHitName(line.text) || (line.text.starts_with(':') && !Bfx_HasAllMandatory(header))));
        if (!named && line.text.size() > kLongestPiece) return endsInDamage();
        front.clear();
        header.place.end = raw.next;
        if (named) {
            line.Classify();
            if (header.lines.empty() && Bfx_NameWeight({.lines = {line}}) < 1) return false;
            // A kind again: the next header, if damage ran over the empty line in front of it, behind the last line
            // that shows it.
            if (!Describe(line.kind).mayRepeat && header.First(line.kind) != nullptr) {
                if (!atDamage) return false;
                // Read again as far as that line.
                std::vector<HeaderLine> lines = std::move(header.lines);
                lines.resize(atDamage->lines);
                header = {.place = {offset, atDamage->end}, .hasLoneSeparator = header.hasLoneSeparator};
                for (HeaderLine& kept : lines) Store(std::move(kept), header, Examine::All);
                pieces = atDamage->pieces;
                lastBegin = atDamage->lastBegin;
                return endsInDamage();
            }
            const bool hit = std::ranges::any_of(line.text, IsJunk);
            line.nameless = line.text.starts_with(':');  // as allowed above
            Store(std::move(line), header, Examine::All);
            lastBegin = goesOnFromFront ? -1 : raw.place.begin;
            if (hit) atDamage = Mark{header.lines.size(), header.place.end, pieces, lastBegin};
        } else if (raw.loneSeparator) {
            // The front of a line, or a piece of the one before: which, the line behind tells.
            if (!goesOnFromFront) frontAt = {raw.place.begin, pieces};
            front = std::move(line.text);
            ++pieces;
        } else {
            // A piece that lost the front of its line, between lines of the header. Behind the first line only one
            // that shows how it was cut: else the first line is a body's, as the text behind it.
            const bool shows = afterLoneSeparator || std::ranges::any_of(line.text, IsJunk);
            const RawLine after = LineAt(source, raw.next);
            // Right in front of the empty line of a header that lacks a mandatory kind, it is the rest of a line whose
            // name the damage took, which the checks remove; else it may be a text's, whose header lost its empty line.
            if (header.lines.size() > 1 && !goesOnFromFront && after.ended && after.place.begin == after.place.end &&
                !Bfx_HasAllMandatory(header)) {
                line.nameless = true;
                Store(std::move(line), header, Examine::All);
                lastBegin = raw.place.begin;
                afterLoneSeparator = false;
                continue;
            }
            const bool cut = shows || (header.lines.size() > 1 && IsHeaderAhead(source, raw.next) &&
                                       after.place.begin != after.place.end);
            if (header.lines.empty() || !cut) {
                header.place.end = raw.place.begin;
                return endsInDamage();
            }
            JoinToLast(header, line.text);
            lastBegin = -1;
            ++pieces;
        }
        afterLoneSeparator = raw.loneSeparator;
        header.hasLoneSeparator |= raw.loneSeparator;
    }
    return false;
}

void Bfx_BodyInLastLine(Source& source, BfxHeader& header) {
    if (header.ended || !header.lengthSound || header.lines.empty()) return;
    std::int64_t last = -1;  // where the last line with a name begins
    for (std::int64_t line = header.place.begin; line < header.place.end; line = LineAt(source, line).next) {
        std::string text;
        source.AppendTo(text, {line, std::min(LineAt(source, line).place.end, line + kExaminedCharacters)});
        if (IsHeaderLine(text)) last = line;
    }
    if (last < 0) return;
    // No further than the length leads from the end of that line.
    const RawLine lastLine = LineAt(source, last);
    BfxHeader behind;
    const std::int64_t found =
        Bfx_FindNextHeader(source, lastLine.next, behind, lastLine.place.end + header.length + 1);
    // Not where a name of a writer's own in the line before may begin that header.
    if (std::int64_t before = found; found > 0 && found < source.size() && IsLineEnd(source.At(found - 1))) {
        while (before > 0 && IsLineEnd(source.At(before - 1)) && found - before < 2) --before;
        while (before > 0 && !IsLineEnd(source.At(before - 1))) --before;
        if (std::ranges::any_of(PlacesNear(source, LineAt(source, before).place), [&](std::int64_t place) {
                std::string name;
                source.AppendTo(name, {place, std::min(found, place + kExaminedCharacters)});
                return OwnNameWeight(std::string_view(name).substr(0, name.find(':'))) > 0;
            })) {
            return;
        }
    }
    // Nor where a header that damage hit lies in between: the length may lead over it.
    if (BfxHeader between; found < source.size() && Bfx_HeaderBlockIn(source, lastLine.next, found, between)) return;
    const std::int64_t cut = found - header.length;
    HeaderLine line;
    source.AppendTo(line.text, {last, std::min(cut, last + kExaminedCharacters)});
    if (found >= source.size() || !behind.isWhole || !Bfx_HasAllMandatory(behind) || cut > lastLine.place.end ||
        !IsHeaderLine(line.text)) {
        return;
    }
    line.Classify();
    // Damage that left no bytes of its own in front may have changed the body's length too.
    if (cut <= last + static_cast<std::int64_t>(line.valueStart) || line.kind != header.lines.back().kind ||
        std::ranges::none_of(line.text, IsJunk)) {
        return;
    }
    header.lines.back() = std::move(line);
    header.place.end = cut;
    header.hasLoneSeparator = true;
}

std::optional<std::int64_t> Bfx_BlockLeadingTo(Source& source, std::int64_t from, std::int64_t to, BfxHeader& header) {
    std::int64_t line = from;
    while (line > 0 && from - line < kExaminedCharacters && !IsLineEnd(source.At(line - 1))) --line;
    // Such a block holds a LEN line: where none lies in between, no line need be read.
    const auto isColon = [](char c) { return c == ':'; };
    std::int64_t colon = source.Find(line, isColon);
    constexpr std::int64_t kLengthName = 3;
    for (std::string name; colon < to; colon = source.Find(colon + 1, isColon)) {
        name.clear();
        source.AppendTo(name, {std::max(line, colon - kLengthName), colon});
        if (platform::UpperName(name) == Describe(Kind::Length).name) break;
    }
    if (colon >= to) return std::nullopt;
    for (; line < to; line = LineAt(source, line).next) {
        for (const std::int64_t place : PlacesIn(source, LineAt(source, line).place)) {
            if (BfxHeader block; place < to && Bfx_ReadBlock(source, place, to, block, kBlockMandatoryAtLength) &&
                                 block.ended && block.lengthSound && block.place.end + block.length == to) {
                std::swap(header, block);
                return place;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> Bfx_HeaderBlockIn(Source& source, std::int64_t from, std::int64_t to, BfxHeader& header) {
    std::int64_t offset = from > 0 && !IsLineEnd(source.At(from - 1)) ? LineAt(source, from).next : from;
    for (; offset < to; offset = LineAt(source, offset).next) {
        // Also behind the end of a body that clings to its first name.
        for (const std::int64_t place : PlacesIn(source, LineAt(source, offset).place)) {
            if (place >= to || !Bfx_ReadBlock(source, place, to, header)) continue;
            // Its first line may as well be the end of a body, with the pieces that the reading joined to it, and
            // the next line may have that end at its front too.
            std::int64_t second = LineAt(source, place).next;
            const auto named = [&](std::int64_t line) {
                HeaderLine read;
                return Load(source, LineAt(source, line).place, read);
            };
            while (second < header.place.end && !named(second)) second = LineAt(source, second).next;
            for (const std::int64_t behind : PlacesIn(source, LineAt(source, second).place)) {
                if (BfxHeader rest; header.lines.size() > 1 && behind < to && Bfx_ReadBlock(source, behind, to, rest) &&
                                    rest.place.end == header.place.end &&
                                    Bfx_FrontIsDoubtful(source, place, behind, rest)) {
                    std::swap(header, rest);
                    return behind;
                }
            }
            return place;
        }
    }
    return std::nullopt;
}

namespace {

// Only bytes that no text of any character set holds, as a sound header may be written in another one: control bytes,
// or, behind a sound name, more of the box range than a line of Latin-1 has of its capitals with accents, outside the
// pairs of UTF-8. A name that such bytes hit may be the header's own first one, whose kind the lines behind hold too.
bool LeftByDamage(std::string_view text) {
    constexpr int kMostAccentedCapitals = 2;
    const auto code = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    int box = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (IsControl(text[at]) || code(at) == 0x7f) return true;
        const bool utf8Pair = code(at) >= 0xc2 && code(at) <= 0xdf && at + 1 < text.size() && code(at + 1) >= 0x80 &&
                              code(at + 1) <= 0xbf;
        if (utf8Pair) {
            ++at;
        } else if (IsJunk(text[at])) {
            ++box;
        }
    }
    return box > kMostAccentedCapitals && IsHeaderLine(text);
}

}  // namespace

std::optional<std::int64_t> Bfx_WholeBehindDamage(Source& source, const BfxHeader& header, BfxHeader& rest) {
    for (std::int64_t offset = header.place.begin; offset < header.place.end;) {
        const RawLine line = LineAt(source, offset);
        if (line.place.begin == line.place.end) break;
        std::string text;
        source.AppendTo(text, {line.place.begin, std::min(line.place.end, line.place.begin + kExaminedCharacters)});
        offset = line.next;
        if (!LeftByDamage(text)) continue;
        // Lines without a name in between are a body's text that the damage ran into the header.
        for (std::int64_t behind = line.next; behind < header.place.end;) {
            if (WholeHeaderAt(source, behind, rest) == Found::Whole && Bfx_HasAllMandatory(rest) &&
                rest.place.end == header.place.end) {
                return behind;
            }
            const RawLine between = LineAt(source, behind);
            text.clear();
            source.AppendTo(
                text, {between.place.begin, std::min(between.place.end, between.place.begin + kExaminedCharacters)});
            if (between.place.begin == between.place.end || IsHeaderLine(text)) break;
            behind = between.next;
        }
    }
    return std::nullopt;
}

std::int64_t Bfx_NextLine(Source& source, std::int64_t offset) { return LineAt(source, offset).next; }

bool Bfx_EndsAtLoneSeparator(Source& source, std::int64_t offset) { return LineAt(source, offset).loneSeparator; }

bool Bfx_DamageInFront(Source& source, std::int64_t at) {
    for (std::int64_t before = at; before > 0 && at - before < kExaminedCharacters;) {
        const char c = source.At(--before);
        if (IsLineEnd(c)) return false;
        if (IsJunk(c)) return true;
    }
    return false;
}

bool Bfx_FrontIsDoubtful(Source& source, std::int64_t from, std::int64_t to, const BfxHeader& behind) {
    if (!Bfx_ShowsDamage(behind) && !behind.hasLoneSeparator) return false;
    for (std::int64_t line = from; line < to; line = LineAt(source, line).next) {
        const Kind kind = KindAt(source, line);
        if (kind != Kind::Unknown && !Describe(kind).mayRepeat && behind.First(kind) == nullptr) return true;
    }
    return false;
}

namespace {

// Whether a line begins with the front of a name that damage cut off behind it: of a known one, or "X-".
bool BeginsWithCutName(std::string_view text) {
    const std::string upper = platform::UpperName(text.substr(0, static_cast<std::size_t>(kLongestNameFront)));
    std::size_t longest = upper.starts_with("X-") ? 2 : 0;
    for (const HeaderKind& kind : kHeaderKinds) {
        std::size_t same = 0;
        while (same < kind.name.size() && same < upper.size() && upper[same] == kind.name[same]) ++same;
        longest = std::max(longest, same);
    }
    // A word of a text goes on in small letters behind a capital; a name in capitals may be glued to anything.
    const bool capitals = longest > 1 && std::ranges::none_of(text.substr(0, longest), [](char c) { return c >= 'a'; });
    return longest > 0 && (capitals || longest == text.size() || text[longest] < 'a' || text[longest] > 'z');
}

}  // namespace

bool Bfx_IsBinary(const BfxHeader& header) {
    return std::ranges::any_of(header.lines, [](const HeaderLine& line) {
        const std::size_t colon = line.text.find(':');
        return colon != kNowhere && platform::UpperName(Trimmed(line.text.substr(0, colon))) == "TYP" &&
               platform::UpperName(Trimmed(line.value())) == "BIN";
    });
}

bool Bfx_ReadUnreadableFirst(Source& source, std::int64_t offset, BfxHeader& header, bool inLine,
                             bool behindBinaryBody) {
    const RawLine first = LineAt(source, offset);
    if (!first.ended || first.place.begin == first.place.end) return false;
    std::string text;
    source.AppendTo(text, {first.place.begin, std::min(first.place.end, first.place.begin + kExaminedCharacters)});
    // A line of a body's text has none of the bytes that damage leaves.
    // Nor one with a known name in it, where the header may begin behind the end of a body. But where the length lands
    // inside a line that damage hit, in its bytes or behind them, the rest of that line may be the header's own first
    // line, which the damage ran into the body's end: where the header behind lacks a kind that it held. So is a known
    // name that lost a letter ("EN: 261").
    const bool junk = std::ranges::any_of(text, IsJunk);
    const bool lineStart = offset == 0 || IsLineEnd(source.At(offset - 1));
    // Not where the line from its start is a header's, which damage hit: the length landed in the next header. Unless
    // a name that damage hit begins where it landed, behind that line's colon: a binary body's bytes made that one.
    const auto inHeaderLine = [&] {
        std::int64_t begin = offset;
        while (begin > 0 && offset - begin < kExaminedCharacters && !IsLineEnd(source.At(begin - 1))) --begin;
        std::string whole;
        source.AppendTo(whole, {begin, std::min(first.place.end, begin + kExaminedCharacters)});
        const bool ownName = begin + static_cast<std::int64_t>(whole.find(':')) < offset && IsHitName(text);
        return (IsHeaderLine(whole) || IsHitName(whole)) && !ownName;
    };
    const bool inHitLine = inLine && !lineStart && (junk || Bfx_DamageInFront(source, offset + 1)) && !inHeaderLine();
    const bool atLineStart = lineStart || inHitLine;
    const bool lostALetter = atLineStart && Bfx_NameLostALetter({.lines = {{.text = text}}});
    // Nor is the front of a known name, too short for a writer's own, glued to the colon of a later line ("L: anna@").
    const std::size_t colon = text.find(':');
    HeaderLine probe{.text = text};
    if (colon != kNowhere) probe.Classify();
    const bool cutToFront = atLineStart && colon != kNowhere && colon < kShortestOwnName &&
                            probe.kind == Kind::Unknown && BeginsWithCutName(text.substr(0, colon));
    const bool named =
        colon != kNowhere && !lostALetter && !cutToFront &&
        (IsHeaderLine(text) || (!inHitLine && IsHitName(text)) || PlacesIn(source, first.place).size() > 1);
    if (named) return false;
    // Bytes lost at a header's start leave the front of its first name glued to the rest of a later line.
    const bool cutName = atLineStart && BeginsWithCutName(text);
    // Damage that leaves such bytes may have taken two lines of the header with it.
    const std::size_t mostLost = (junk || cutName) && atLineStart ? 2 : 1;
    const bool whole = Bfx_ReadHeader(source, first.next, kMandatoryKinds.size() - mostLost, header) &&
                       header.isWhole && Bfx_NameWeight(header) == 2;
    // Its LEN line may be the one that the damage took.
    const bool lacksLength = !whole && header.isWhole && Bfx_NameWeight(header) == 2 &&
                             header.First(Kind::Length) == nullptr &&
                             Bfx_MandatoryCount(header) + 1 == kMandatoryKinds.size();
    // Or damage hit it in several lines, which still have names up to its empty line. Also where the length lands
    // inside a line without a colon, a body's end clinging to it, when the block lacks a mandatory kind, which that
    // line held, and no line of it that lost its name may have held: else the body gained bytes, and the line is the
    // body's.
    const bool glued = inLine && !atLineStart && text.find(':') == kNowhere && !inHeaderLine();
    if (BfxHeader block;
        (atLineStart || glued) && !whole && !lacksLength &&
        Bfx_ReadBlock(source, first.next, kEndless, block, kBlockMandatoryAtLength) && block.ended &&
        Bfx_NameWeight(block) == 2 &&
        (lineStart || (!Bfx_HasAllMandatory(block) && std::ranges::none_of(block.lines, &HeaderLine::nameless)))) {
        std::swap(header, block);
        header.place.begin = offset;
        header.unreadable = std::move(text);
        return true;
    }
    // Without such bytes, the line is the rest of one of the header's own only where the sound header behind it lacks
    // a kind or the line begins with a cut name; a header with every kind says that the body before gained bytes, and
    // a line of a text is the body's. But a piece without a colon that the length lands on right behind a binary
    // body's bytes is what is left of the next header's first line: those bytes would run on into the piece.
    const bool behindBinary = behindBinaryBody && inHitLine && !junk && colon == kNowhere;
    if (!junk && !cutName && !lacksLength && !behindBinary && (!whole || Bfx_HasAllMandatory(header))) return false;
    // Nor where a stray separator only hid the kind that it lacks, behind an empty line that it made.
    if (BfxHeader read;
        !junk && !cutName && !behindBinary && Bfx_ReadDamaged(source, first.next, read) && Bfx_HasAllMandatory(read)) {
        return false;
    }
    const bool found = whole || lacksLength ||
                       (lineStart && Bfx_ReadDamaged(source, first.next, header) && Bfx_BeginsWell(header) &&
                        Bfx_MandatoryCount(header) + (cutName ? mostLost : 1) >= kMandatoryKinds.size());
    if (!found || (!lineStart && !behindBinary && Bfx_HasAllMandatory(header))) return false;
    header.place.begin = offset;
    header.unreadable = std::move(text);
    return true;
}

bool Bfx_HoldsMore(const BfxHeader& one, const BfxHeader& other) {
    const auto known = [](const BfxHeader& header) {
        return std::ranges::count_if(header.lines, [](const HeaderLine& line) { return line.kind != Kind::Unknown; });
    };
    return known(one) > known(other) && Bfx_MandatoryCount(one) >= Bfx_MandatoryCount(other);
}

bool Bfx_BeginsWell(const BfxHeader& header) {
    if (header.lines.empty() || !IsHeaderLine(header.lines.front().text)) return false;
    const char first = header.lines.front().text.front();
    return header.lines.front().kind != Kind::Unknown || (first >= 'A' && first <= 'Z');
}

std::size_t Bfx_MandatoryCount(const BfxHeader& header) {
    return std::ranges::count_if(kMandatoryKinds, [&](Kind kind) { return header.First(kind) != nullptr; });
}

bool Bfx_HasAllMandatory(const BfxHeader& header) { return Bfx_MandatoryCount(header) == kMandatoryKinds.size(); }

bool Bfx_ShowsDamage(const BfxHeader& header) {
    constexpr std::array kWithoutBlanks{Kind::Recipient, Kind::Route,        Kind::MessageId, Kind::Date,
                                        Kind::Length,    Kind::OriginalDate, Kind::FileDate};
    // A known name that gained a byte or lost a letter.
    const auto hitName = [](const HeaderLine& line) {
        if (line.kind != Kind::Unknown) return false;
        const std::string name = platform::UpperName(std::string_view(line.text).substr(0, line.text.find(':')));
        const auto oneMore = [](std::string_view longer, std::string_view shorter) {
            for (std::size_t at = 0; longer.size() == shorter.size() + 1 && at < longer.size(); ++at) {
                if (!shorter.empty() && std::string(longer).erase(at, 1) == shorter) return true;
            }
            return false;
        };
        return std::ranges::any_of(
            kHeaderKinds, [&](const HeaderKind& kind) { return oneMore(name, kind.name) || oneMore(kind.name, name); });
    };
    return std::ranges::any_of(header.lines, [&](const HeaderLine& line) {
        return std::ranges::any_of(line.text, IsControl) ||
               (std::ranges::find(kWithoutBlanks, line.kind) != kWithoutBlanks.end() &&
                Trimmed(line.value()).find_first_of(" \t") != kNowhere) ||
               hitName(line);
    });
}

bool Bfx_HoldsLostSender(const BfxHeader& header) {
    if (header.First(Kind::Sender) != nullptr) return false;
    return std::ranges::any_of(header.lines, [](const HeaderLine& line) {
        const std::string_view value = Trimmed(line.value());
        const std::size_t at = value.rfind('@');
        const std::size_t name = value.rfind(" (");
        return line.kind != Kind::ReplyTo && at != std::string_view::npos && name != std::string_view::npos &&
               at < name && value.ends_with(')');
    });
}

bool Bfx_TextSender(Source& source, std::int64_t place) {
    HeaderLine line;
    return Load(source, LineAt(source, place).place, line) && SenderFollowedByText(line) &&
           std::ranges::none_of(line.text, IsJunk);
}

int Bfx_MessageType(const BfxHeader& header) {
    int type = 0;
    for (const HeaderLine& line : header.lines) {
        if (line.kind == Kind::Recipient) type |= line.value().find('@') != kNowhere ? kPersonalMail : kAreaMail;
    }
    return type == 0 ? kAreaMail : type;
}

bool Bfx_NameLostALetter(const BfxHeader& header, bool mayHold) {
    if (header.lines.empty()) return false;
    const std::string& text = header.lines.front().text;
    const Kind kind = KindThatLostALetter(std::string_view(text).substr(0, text.find(':')));
    return kind != Kind::Unknown && (!mayHold || (Describe(kind).allowedIn & Bfx_MessageType(header)) != 0);
}

std::optional<std::int64_t> Bfx_OwnNameGlued(Source& source, std::int64_t at, std::int64_t end, BfxHeader& header) {
    for (RawLine line = LineAt(source, at);; line = LineAt(source, line.next)) {
        for (const std::int64_t place : PlacesNear(source, line.place)) {
            BfxHeader behind;
            if (place > at && place != line.place.begin && Bfx_ReadDamaged(source, place, behind) &&
                Bfx_NameWeight(behind) == 1 && Bfx_MandatoryCount(behind) + 1 >= kMandatoryKinds.size() &&
                behind.place.end == end) {
                std::swap(header, behind);
                return place;
            }
        }
        if (!line.loneSeparator || line.next >= source.size() || line.next - at > kExaminedCharacters)
            return std::nullopt;
    }
}

bool Bfx_NameHitInKnown(const BfxHeader& header) {
    if (header.lines.empty() || !IsHitName(header.lines.front().text)) return false;
    const std::string& text = header.lines.front().text;
    std::string name = text.substr(0, text.find(':'));
    std::erase_if(name, IsControl);
    return KindOneByteFrom(name) != Kind::Unknown;
}

bool Bfx_NameUndashed(const BfxHeader& header) {
    return !header.lines.empty() && header.lines.front().kind == Kind::Unknown &&
           std::string_view(header.lines.front().text).substr(0, header.lines.front().text.find(':')).find('-') ==
               kNowhere;
}

bool Bfx_ValueIsProse(const BfxHeader& header) {
    return !header.lines.empty() && IsProse(header.lines.front().value());
}

bool Bfx_NameIsWord(const BfxHeader& header) {
    if (Bfx_NameWeight(header) != 0) return false;
    const std::string& text = header.lines.front().text;
    const std::string_view name = std::string_view(text).substr(0, text.find(':'));
    const auto isCapital = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto isSmall = [](char c) { return c >= 'a' && c <= 'z'; };
    // A known name that lost a letter ("LE", "MD", "As") is the header's own, damaged.
    return name.size() > 1 && isCapital(name.front()) &&
           (std::ranges::all_of(name.substr(1), isSmall) || std::ranges::all_of(name, isCapital)) &&
           !Bfx_NameLostALetter(header);
}

bool Bfx_ReadOwnFirst(Source& source, std::int64_t offset, BfxHeader& header) {
    const RawLine raw = LineAt(source, offset);
    HeaderLine first;
    if (!raw.ended || !Load(source, raw.place, first) || std::ranges::any_of(first.text, IsJunk)) return false;
    const std::string_view name = std::string_view(first.text).substr(0, first.text.find(':'));
    const auto written = [](char c) { return IsNameCharacter(c) || c == '.' || c == '/'; };
    if (name.empty() || IsHeaderName(name) || !IsLetter(name.front()) || !std::ranges::all_of(name, written) ||
        OwnNameWeight(name) < 1) {
        return false;
    }
    if (!Bfx_ReadHeader(source, offset, kMandatoryKinds.size(), header) || !header.ended ||
        header.lastOddName != raw.place.begin) {
        return false;
    }
    header.lastOddName = -1;
    header.isWhole = true;
    return true;
}

bool Bfx_HasOddName(const BfxHeader& header) {
    return !header.lines.empty() && !IsHeaderLine(header.lines.front().text);
}

std::optional<std::int64_t> Bfx_NameInLine(Source& source, std::int64_t at) {
    // The line goes on behind stray separators, as the damaged header is read.
    RawLine line = LineAt(source, at);
    std::string text;
    const auto load = [&] {
        text.clear();
        source.AppendTo(text, {line.place.begin, std::min(line.place.end, line.place.begin + kExaminedCharacters)});
    };
    std::optional<Stretch> piece;  // the one in front, which a stray separator cut off
    for (load(); line.loneSeparator && text.find(':') == kNowhere && line.next < source.size(); load()) {
        piece = line.place;
        line = LineAt(source, line.next);
    }
    for (const std::int64_t place : PlacesIn(source, line.place)) {
        if (place > at && place != line.place.begin) return place;
    }
    // Control characters are taken out of the name later, so they do not end it.
    const std::size_t colon = text.find(':');
    if (colon == kNowhere) return std::nullopt;
    const auto inName = [&](std::size_t i) { return IsNameCharacter(text[i]) || IsControl(text[i]); };
    std::size_t front = colon;
    while (front > 0 && inName(front - 1)) --front;
    while (front < colon && IsControl(text[front])) ++front;
    // A separator right in front of the colon cut the name off: it ends the piece before.
    if (front == 0 && colon == 0 && piece) {
        std::string end;
        source.AppendTo(end, {std::max(piece->begin, piece->end - kExaminedCharacters), piece->end});
        std::size_t name = end.size();
        while (name > 0 && IsNameCharacter(end[name - 1])) --name;
        // Or the longest known name in it, to which the end of a body clings.
        const std::string upper = platform::UpperName(end);
        std::size_t known = 0;
        for (const HeaderKind& kind : kHeaderKinds) {
            if (upper.ends_with(kind.name) && kind.name.size() <= end.size() - name)
                known = std::max(known, kind.name.size());
        }
        if (known > 0) name = end.size() - known;
        const std::int64_t place = piece->end - static_cast<std::int64_t>(end.size() - name);
        if (name == end.size() || place <= at || (name > 0 && end[name - 1] == ' ')) return std::nullopt;
        return place;
    }
    // Not a word of a body's text either.
    const std::int64_t place = line.place.begin + static_cast<std::int64_t>(front);
    if (front == colon || place <= at || (front > 0 && text[front - 1] == ' ')) return std::nullopt;
    return place;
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

std::string_view Trimmed(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    return text.substr(0, text.find_last_not_of(" \t") + 1);
}

}  // namespace vlm::repair
