#include "repair/bfx/scan.h"

#include <algorithm>
#include <utility>

#include "platform/codepage.h"
#include "platform/process.h"
#include "repair/bfx/checks.h"

namespace vlm::repair {
namespace {

// The first header behind the body; where a search before found it already, with none in between, it is not sought
// again, so that damage in many headers in a row costs one search.
std::int64_t FindBehind(Source& source, const BfxHeader* current, BfxHeader& next) {
    const std::int64_t bodyStart = current != nullptr ? current->place.end : 0;
    if (current == nullptr || current->searchedTo < bodyStart) return Bfx_FindNextHeader(source, bodyStart, next);
    static_cast<void>(Bfx_ReadHeader(source, current->searchedTo, 0, next));
    return current->searchedTo;
}

// Whether a line's value begins right behind its colon, where the writers put a blank: damage ran two lines into one.
bool RunsOnFromColon(const BfxHeader& header) {
    return std::ranges::any_of(header.lines, [](const HeaderLine& line) {
        const std::size_t colon = line.text.find(':');
        return colon != std::string::npos && colon + 1 < line.text.size() && line.text[colon + 1] != ' ' &&
               line.text[colon + 1] != '\t';
    });
}

// Whether damage left its bytes in a line, or cut a name down to a word, as no writer makes one ("FI: ...").
bool ShowsDamageToo(const BfxHeader& header) {
    return std::ranges::any_of(header.lines, [](const HeaderLine& line) {
        return std::ranges::any_of(line.text, IsJunk) ||
               (line.kind == Kind::Unknown && Bfx_NameWeight(BfxHeader{.lines = {line}}) == 0);
    });
}

// Whether a header lacks a mandatory kind whose name begins as a line that damage hit does: that line may be its own.
bool LacksWhatBegins(const BfxHeader& header, std::string_view line) {
    const std::string first = platform::UpperName(line.substr(0, 1));
    return std::ranges::any_of(kMandatoryKinds, [&](Kind kind) {
        return header.First(kind) == nullptr && !first.empty() && Describe(kind).name.starts_with(first);
    });
}

// Whether a header's length leads to the start of another one, or to the end of the file.
bool LandsOnHeader(Source& source, const BfxHeader& header) {
    const std::int64_t following = header.place.end + header.length;
    BfxHeader there;
    if (!header.lengthSound || following < header.place.end || following > source.size()) return false;
    return following == source.size() || (Bfx_ReadHeader(source, following, kMandatoryKinds.size() - 1, there) &&
                                          there.isWhole && Bfx_BeginsWell(there));
}

// A known name with bytes that damage leaves in its value, in front of a later one in that line that begins a header
// with every kind ending with the one at `start`, is a binary body's bytes, to which that header clings.
std::optional<std::int64_t> GluedLaterInLine(Source& source, std::int64_t start, const BfxHeader& there,
                                             BfxHeader& glued) {
    if (there.lines.empty() || there.lines.front().kind == Kind::Unknown ||
        std::ranges::none_of(there.lines.front().value(), IsJunk)) {
        return std::nullopt;
    }
    const auto near = Bfx_HeaderNear(source, start, glued);
    if (!near || *near >= Bfx_NextLine(source, start) || Bfx_NameWeight(glued) < 1 ||
        glued.place.end != there.place.end) {
        return std::nullopt;
    }
    return near;
}

// Where the length of a message without faults lands at a line's start on a piece without a colon or bytes that damage
// leaves, in front of the header with every kind found in the next line, the damage took the front of that header's
// first line ("Eu@bbs.de"): a body that gained bytes would end there only by chance, and then most likely in front of
// a line of words, which stays with it. Behind an empty body, the piece is the body.
bool TakesRestOfFirstLine(Source& source, const BfxHeader* current, std::int64_t start, std::int64_t near,
                          BfxHeader& next) {
    if (current == nullptr || current->faulty || current->length == 0 ||
        start != current->place.end + current->length || !IsLineEnd(source.At(start - 1)) ||
        near != Bfx_NextLine(source, start) || !Bfx_HasAllMandatory(next)) {
        return false;
    }
    std::string piece;
    source.AppendTo(piece, {start, std::min(near, start + kReach)});
    while (!piece.empty() && IsLineEnd(piece.back())) piece.pop_back();
    if (piece.empty() || piece.find(':') != std::string::npos || std::ranges::any_of(piece, IsJunk) ||
        Trimmed(piece).find_first_of(" \t") != std::string::npos) {
        return false;
    }
    next.place.begin = start;
    next.unreadable = std::move(piece);
    return true;
}

// Where the letters begin that end the line in front of `second`, not before `from`, which a stray separator parted
// from the rest of a known name that begins the line at `second` ("E\rda:"); nothing where no known name results.
std::optional<std::int64_t> PartedNameFront(Source& source, std::int64_t from, std::int64_t second) {
    if (second - 1 <= from || !IsLineEnd(source.At(second - 1))) return std::nullopt;
    const std::int64_t end = second - 1;
    std::int64_t front = end;
    while (front > from && end - front < kLongestNameFront && IsLetter(source.At(front - 1))) --front;
    if (front == end) return std::nullopt;
    HeaderLine name;
    source.AppendTo(name.text, {front, end});
    std::string rest;
    source.AppendTo(rest, {second, std::min(Bfx_NextLine(source, second), second + kLongestNameFront)});
    const std::size_t colon = rest.find(':');
    if (colon == std::string::npos) return std::nullopt;
    name.text += rest.substr(0, colon + 1);
    name.Classify();
    return name.kind != Kind::Unknown ? std::optional(front) : std::nullopt;
}

// Whether the first name is a known one with bytes inside it, as an insertion leaves it ("E\xb9S\xaaV\n\xf8MP").
bool KnownWithBytesInside(const BfxHeader& header) {
    if (header.lines.empty()) return false;
    const std::string& text = header.lines.front().text;
    const std::string name = platform::UpperName(std::string_view(text).substr(0, text.find(':')));
    return std::ranges::any_of(kHeaderKinds, [&](const HeaderKind& kind) {
        for (std::size_t cut = 1; name.size() > kind.name.size() && cut < kind.name.size(); ++cut) {
            if (name.starts_with(kind.name.substr(0, cut)) && name.ends_with(kind.name.substr(cut))) return true;
        }
        return false;
    });
}

// Whether the byte there is a CR without its LF or an LF without its CR, in a text that ends at `end`.
bool IsStraySeparator(Source& source, std::int64_t at, std::int64_t end) {
    const char c = source.At(at);
    return (c == '\r' && (at + 1 == end || source.At(at + 1) != '\n')) || (c == '\n' && source.At(at - 1) != '\r');
}

// Whether a body up to `end` holds such a separator: an LF that damage took, or a CR that it put in, made its length
// wrong.
bool HoldsStraySeparator(Source& source, const BfxHeader& header, std::int64_t end) {
    for (std::int64_t at = header.place.end; at < end; ++at) {
        if (IsStraySeparator(source, at, end)) return true;
    }
    return false;
}

// Whether the line in front of `at` is a text's that damage hit right there: words, then a control byte that no text
// holds. A text may hold tabs, colours and a closing Ctrl-Z.
bool TextHitInFront(Source& source, std::int64_t at) {
    constexpr char kEscape = '\x1b';
    constexpr char kEndOfText = '\x1a';
    std::int64_t begin = at;
    while (begin > 0 && at - begin < kReach && !IsLineEnd(source.At(begin - 1))) --begin;
    std::string line;
    source.AppendTo(line, {begin, at});
    const auto control =
        std::ranges::find_if(line, [](char c) { return IsControl(c) && c != kEscape && c != kEndOfText; });
    if (control == line.end()) return false;
    // Words: a letter, a blank and a letter.
    const std::string_view front(line.data(), control - line.begin());
    for (std::size_t i = 0; i + 2 < front.size(); ++i) {
        if (IsLetter(front[i]) && front[i + 1] == ' ' && IsLetter(front[i + 2])) return true;
    }
    return false;
}

// Whether the text from `from` up to `end` holds a stray separator or a byte that damage leaves.
bool ShowsDamageIn(Source& source, std::int64_t from, std::int64_t end) {
    for (std::int64_t at = from; at < end; ++at) {
        const char c = source.At(at);
        if (IsStraySeparator(source, at, end) || (!IsLineEnd(c) && IsJunk(c))) return true;
    }
    return false;
}

// Whether the bytes from `from` up to `end`, within reach, are whole lines of a text that shows no damage: words stand
// in front of any colon in them, where a header's line has its name ("ORG: eine kleine box", "X-Q.V: 1").
bool IsLinesOfText(Source& source, std::int64_t from, std::int64_t end) {
    if (end - from > kReach || source.At(end - 1) != '\n' || ShowsDamageIn(source, from, end)) return false;
    std::string text;
    source.AppendTo(text, {from, end});
    for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
        const std::string_view line = std::string_view(text).substr(at, text.find('\n', at) - at);
        if (const std::size_t colon = line.find(':');
            colon != std::string_view::npos && line.substr(0, colon).find(' ') == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// Whether a sound length of a header without faults leads to a whole header with every kind that shows no damage,
// behind a binary body or a text with no byte or stray separator that damage leaves: a writer's own first line there
// ("ORG: eine kleine box") may read like a text's, but nothing shows that the body lost it.
bool LengthLeadsToWhole(Source& source, const BfxHeader* current, std::int64_t start, const BfxHeader& next) {
    if (current == nullptr || current->faulty || !current->lengthSound ||
        current->place.end + current->length != start || start >= source.size() || !next.isWhole ||
        next.place.begin != start || !Bfx_HasAllMandatory(next) || Bfx_ShowsDamage(next)) {
        return false;
    }
    if (Bfx_IsBinary(*current)) return true;
    // Where a known name begins it, it stands anyway: the body need not be read through.
    if (Bfx_NameWeight(next) == 2) return false;
    // Nor where damage shows in the text.
    return !ShowsDamageIn(source, current->place.end, start);
}

// Where the next message really begins. Where the length of the one before lands, if a header begins there, also a
// damaged one; else at a whole header near that place, in either direction; else at the first one behind the body.
std::int64_t Locate(Source& source, const BfxHeader* current, BfxHeader& next) {
    const std::int64_t bodyStart = current != nullptr ? current->place.end : 0;
    const std::int64_t expected = current != nullptr ? bodyStart + current->length : 0;
    if (expected == source.size()) return expected;
    if (current != nullptr && !current->lengthSound) {
        // Any length is a guess: a short body is the likeliest.
        if (const auto near = Bfx_HeaderNear(source, bodyStart - 1, next)) return *near;
        return FindBehind(source, current, next);
    }
    if (expected < bodyStart || expected > source.size()) return FindBehind(source, current, next);

    BfxHeader there;
    bool whole = Bfx_ReadHeader(source, expected, kMandatoryKinds.size(), there);
    // A writer's own first name may hold dots and slashes, as later ones may, where the buffer begins with it or a
    // sound length leads to it.
    if (BfxHeader own;
        !there.isWhole && Bfx_ReadOwnFirst(source, expected, own) &&
        (current == nullptr ? !Bfx_ShowsDamage(own) : LengthLeadsToWhole(source, current, expected, own))) {
        std::swap(next, own);
        return expected;
    }
    // A length that lands on a known name, not behind a blank, on a header that lacks one or two mandatory kinds
    // and shows where damage ran two lines into one, cut one with a stray separator or left its bytes in one, is
    // trusted: the lines in front are the body's, though one may look like a line that was lost. So is one that lands
    // at a line's start on a known name that lost a letter ("As: ...") or on a writer's own ("TYP: BIN"); inside a
    // line, the length may have cut it.
    constexpr std::size_t kMostLost = 2;
    const bool lacksFew = !whole && expected > 0 && source.At(expected - 1) != ' ' && there.isWhole &&
                          Bfx_MandatoryCount(there) + kMostLost >= kMandatoryKinds.size() &&
                          (Bfx_NameWeight(there) == 2 || ((Bfx_NameLostALetter(there) || Bfx_NameWeight(there) == 1) &&
                                                          source.At(expected - 1) == '\n')) &&
                          (Bfx_ShowsDamage(there) || there.hasLoneSeparator || RunsOnFromColon(there) ||
                           ShowsDamageToo(there) || Bfx_HoldsLostSender(there));
    if (const auto around = lacksFew ? std::nullopt
                                     : Bfx_HeaderAround(source, bodyStart, expected, whole && there.isWhole, next,
                                                        current != nullptr && Bfx_IsBinary(*current))) {
        // One that lacks a kind, ended by an empty line behind which the header where the length lands goes on with
        // every kind, is that header with a body's line in front: a stray separator made the empty line.
        BfxHeader damaged;
        if (!whole && !Bfx_HasAllMandatory(next) && source.At(expected - 1) == '\n' &&
            Bfx_ReadDamaged(source, expected, damaged) && Bfx_BeginsWell(damaged) && Bfx_HasAllMandatory(damaged) &&
            damaged.place.end > next.place.end) {
            std::swap(next, damaged);
            return expected;
        }
        // Near it, a binary body's bytes may have made the name found.
        BfxHeader later;
        if (const auto glued = *around != expected ? GluedLaterInLine(source, *around, next, later) : std::nullopt) {
            std::swap(next, later);
            return *glued;
        }
        return *around;
    }
    std::int64_t start = expected;
    if (const auto front = Bfx_CutName(source, bodyStart, expected)) {
        start = *front;
        whole = Bfx_ReadHeader(source, start, kMandatoryKinds.size(), there);
    }
    // A name behind a blank in the same line is a word of a body's text.
    const auto afterWord = [&] {
        return start > 0 && source.At(start - 1) == ' ' && !there.lines.empty() &&
               there.lines.front().kind == Kind::Unknown;
    };
    // A name too short for one that a writer makes, in front of a whole header later in the same line, is the end
    // of a body; so is a name that no writer makes inside a line that damage hit, in front of one with every kind that
    // begins the next line, where a short one has such bytes behind it too, as a known one that damage hit has not, or
    // small letters, as a word has ("Ik: quoted@box.zer"), or a single letter ("S: bis bald"), or a value of words
    // ("PS: bis bald"); but not a known name that lost a letter, nor one behind a binary body without such bytes in
    // that line, whose bytes may be any. A line that begins with a blank goes on the one before.
    const auto shortName = [&] { return there.lines.front().text.find(':') < kShortestOwnName; };
    const bool insideLine = start > 0 && source.At(start - 1) != '\n';
    const auto midLine = [&] { return insideLine && Bfx_DamageInFront(source, start); };
    const auto lineBehind = [&] {
        std::int64_t second = Bfx_NextLine(source, start);
        while (second < source.size() && (source.At(second) == ' ' || source.At(second) == '\t'))
            second = Bfx_NextLine(source, second);
        return second;
    };
    if (whole && there.isWhole && Bfx_NameWeight(there) == 0 && (shortName() || midLine())) {
        const std::int64_t second = lineBehind();
        const std::string& first = there.lines.front().text;
        const bool hitBehind = std::ranges::any_of(first, IsJunk);
        const bool word =
            std::ranges::any_of(first.substr(0, first.find(':')), [](char c) { return c >= 'a' && c <= 'z'; });
        // Where a stray separator in the text shows that its length went wrong, and damage hit its last line right in
        // front, also a single letter in front of one word, and a name that lost a letter of a kind that the message
        // may not hold ("E" of "EB" in area mail): a sound buffer may hold such a name behind a text whose last line
        // ends in a box drawing, and a text may hold a lone LF.
        const auto stray = [&] {
            return current != nullptr && TextHitInFront(source, start) && HoldsStraySeparator(source, *current, start);
        };
        const bool letter =
            first.find(':') == 1 && (Trimmed(there.lines.front().value()).find(' ') != std::string::npos || stray());
        // Behind a binary body, whose bytes may be any, only such bytes in that line show damage.
        const bool hit = current == nullptr || !Bfx_IsBinary(*current) || hitBehind;
        const bool endOfBody = midLine() && hit &&
                               (!shortName() || hitBehind || word || letter || Bfx_ValueIsProse(there)) &&
                               !(Bfx_NameLostALetter(there) && Bfx_NameLostALetter(there, stray()));
        if (const auto near = Bfx_HeaderNear(source, start, next);
            near && (*near < second || (*near == second && endOfBody && Bfx_HasAllMandatory(next)))) {
            return *near;
        }
    }
    // Where it landed inside a line of a text that damage hit, on a name that no writer makes, from which only a
    // damaged header reads, a whole header with every kind within reach behind it that ends where that reading does
    // begins the message: the lines in front add no kind to it, and are the end of the body, which the damage made
    // longer ("…\x92F:\n\xb8\xb24\r\nPS: bis bald"). Where a whole header reads from there, it stands, as in a sound
    // buffer whose text ends so.
    if (BfxHeader read; !whole && current != nullptr && !Bfx_IsBinary(*current) && !there.lines.empty() &&
                        Bfx_NameWeight(there) == 0 && midLine() && Bfx_ReadDamaged(source, start, read)) {
        BfxHeader behind;
        if (const auto near = Bfx_HeaderNear(source, start, behind);
            near && *near > start && Bfx_HasAllMandatory(behind) && behind.place.end == read.place.end) {
            std::swap(next, behind);
            return *near;
        }
    }
    // Where the length lands on a header that begins well, as in every sound buffer, no other is sought.
    if (whole && there.isWhole && Bfx_BeginsWell(there) && !afterWord()) {
        // But an empty line that a stray separator made may have cut it short: read on, it leads to the next header.
        if (BfxHeader chained;
            there.hasLoneSeparator && Bfx_ReadChained(source, start, chained) && chained.place.end > there.place.end) {
            std::swap(there, chained);
        }
        std::swap(next, there);
        return start;
    }
    // Nor where it lands on one whose own length leads on to the next header: damage hit a later line of it. Unless
    // that one begins inside a line with a name of a writer's own behind bytes that damage leaves and no value of its
    // own, in front of a whole header with every kind that ends with it, glued to the end of the next line: that name
    // and that line are a binary body's, to which the header clings.
    if (BfxHeader chained; !lacksFew && !afterWord() && Bfx_ReadChained(source, start, chained)) {
        BfxHeader glued;
        const auto near = midLine() && Bfx_NameWeight(chained) < 2 && Trimmed(chained.lines.front().value()).empty()
                              ? Bfx_HeaderNear(source, start, glued)
                              : std::nullopt;
        if (near && *near < Bfx_NextLine(source, Bfx_NextLine(source, start)) && !IsLineEnd(source.At(*near - 1)) &&
            Bfx_HasAllMandatory(glued) && glued.place.end == chained.place.end) {
            std::swap(next, glued);
            return *near;
        }
        // Nor where that name is none that a table holds and no dash joins, and a known one that begins a header with
        // every kind, ending with it, clings to the end of a body in the next line, behind no bytes that damage
        // leaves: the line between is that body's, damaged in front ("\xfb{`RPS: bis bald\r\n#0002#Len: 354").
        if (const std::int64_t second = Bfx_NextLine(source, start); midLine() && Bfx_NameUndashed(chained)) {
            const auto name = Bfx_NameInLine(source, second);
            std::string front;
            if (name) source.AppendTo(front, {second, *name});
            if (BfxHeader own; name && *name != second && std::ranges::none_of(front, IsJunk) &&
                               Bfx_ReadHeader(source, *name, kMandatoryKinds.size(), glued) && glued.isWhole &&
                               Bfx_NameWeight(glued) == 2 && Bfx_ReadDamaged(source, start, own) &&
                               glued.place.end == own.place.end) {
                std::swap(next, glued);
                return *name;
            }
        }
        std::swap(next, chained);
        return start;
    }
    // One whose first line is damaged or a body's text, or that begins with a name to which a whole header clings,
    // may begin with the end of a body.
    if (whole || Bfx_ReadDamaged(source, start, there)) {
        const auto near = Bfx_HeaderNear(source, start, next);
        const bool inFirstLine = near && *near < Bfx_NextLine(source, start);
        const bool sameHeader = near && next.place.end == there.place.end;
        const bool holdsMore = sameHeader && Bfx_HoldsMore(next, there);
        if (near && TakesRestOfFirstLine(source, current, start, *near, next)) return start;
        // The damage ran into the first line, or a body's end clings to it: the header begins at the name in it.
        const auto nameInLine = [&](int leastWeight) -> std::optional<std::int64_t> {
            const auto name = Bfx_NameInLine(source, start);
            BfxHeader behind;
            if (!name || (leastWeight == 2 && *name == start) ||
                !(Bfx_ReadHeader(source, *name, kMandatoryKinds.size(), behind) ||
                  Bfx_ReadDamaged(source, *name, behind)) ||
                !Bfx_BeginsWell(behind) || Bfx_NameWeight(behind) < leastWeight) {
                return std::nullopt;
            }
            std::swap(next, behind);
            return name;
        };
        // A known name in the next line, behind the end of a body that clings to it.
        const auto gluedInNextLine = [&]() -> std::optional<std::int64_t> {
            const std::int64_t second = Bfx_NextLine(source, start);
            const auto name = Bfx_NameInLine(source, second);
            BfxHeader behind;
            if (!name || *name == second || !Bfx_ReadDamaged(source, *name, behind) || Bfx_NameWeight(behind) < 2)
                return std::nullopt;
            std::swap(next, behind);
            return name;
        };
        if (Bfx_BeginsWell(there) && !afterWord()) {
            if (near && !whole && (inFirstLine || holdsMore)) return *near;
            // A name that no writer makes, where the length landed inside a line, is a body's, to which a known
            // one clings; behind a letter, the length cut a word of its text ("P|S: bis bald"), and the known name
            // may cling to the body's end in the next line.
            if (!whole && insideLine && Bfx_NameWeight(there) == 0) {
                if (const auto name = nameInLine(2)) return *name;
                // As above, where that line goes on in the next.
                if (const std::int64_t second = lineBehind(); sameHeader && shortName() && midLine() &&
                                                              second != Bfx_NextLine(source, start) &&
                                                              *near == second) {
                    return *near;
                }
                if (const auto glued = IsLetter(source.At(start - 1)) ? gluedInNextLine() : std::nullopt) return *glued;
            }
        } else if (Bfx_HasOddName(there)) {
            if (inFirstLine) return *near;
            if (const auto name = nameInLine(1)) return *name;
            if (const auto own = Bfx_OwnNameGlued(source, start, there.place.end, next)) return *own;
            // A whole header behind it begins the message where it holds more, or where the length landed inside a
            // line that a stray separator cut and the lines in front add no kind to it: damage went into a body's end.
            // So does one that begins in the next line, where the length landed inside a line of a text without bytes
            // that damage leaves: the body gained bytes in front. Where the reading went on behind its empty line,
            // its own length says whether it ends there.
            const bool inCutLine = insideLine && Bfx_EndsAtLoneSeparator(source, start);
            const bool inText = insideLine && std::ranges::none_of(there.lines.front().text, IsJunk) && near &&
                                *near < Bfx_NextLine(source, Bfx_NextLine(source, start));
            const bool ends = sameHeader || (inText && LandsOnHeader(source, next));
            if (holdsMore || (ends && (inCutLine || inText) && Bfx_HasAllMandatory(next))) return *near;
            // So does one further on, ending where the reading does, behind whole lines of a text: a length that lost
            // a digit lands anywhere in its body ("Am 24.|12.94 schrieb Bert:").
            if (insideLine && sameHeader && *near > start && current != nullptr && !Bfx_IsBinary(*current) &&
                Bfx_HasAllMandatory(next) && IsLinesOfText(source, start, *near)) {
                return *near;
            }
            // Where it landed inside a line of bytes that damage leaves, as a binary body holds them, the reading may
            // have taken in the lines of that body, beyond reach, up to the end of a whole header with every kind:
            // a wrong length landed in the body's middle.
            if (BfxHeader inner;
                insideLine && !whole && !near && std::ranges::any_of(there.lines.front().text, IsJunk)) {
                const std::int64_t found = Bfx_FindNextHeader(source, start, inner, there.place.end);
                if (found < there.place.end && inner.place.end == there.place.end && Bfx_HasAllMandatory(inner)) {
                    std::swap(next, inner);
                    return found;
                }
            }
            // A first line where a length lands at a line's start, with bytes that damage leaves, is the header's
            // own, damaged beyond reading.
            if (BfxHeader unreadable; current != nullptr && source.At(start - 1) == '\n' &&
                                      Bfx_ReadUnreadableFirst(source, start, unreadable, false)) {
                std::swap(next, unreadable);
                return start;
            }
            // Else the first line is no header line at all: the header begins behind it, which is given to the body
            // in front as any text in front of a header is; at a known name perhaps, to which the body's end clings.
            const std::int64_t second = Bfx_NextLine(source, start);
            BfxHeader behind;
            if (Bfx_ReadDamaged(source, second, behind) && Bfx_BeginsWell(behind)) {
                std::swap(next, behind);
                return second;
            }
            // So where the length landed inside a line of a text that a stray separator cut, behind bytes that damage
            // leaves, and a known name begins the line behind the rest of it, from which a header reads to the same
            // end, the lines in front adding no kind to it: damage went into the body's end and made it longer. Not
            // where a colon stands in front of the separator, nor where the cut line's name is a known one with bytes
            // inside ("E\xb9S\xaaV\n\xf8MP:"): that is the header's first line, which damage hit. Where the rest of
            // the cut line begins with a known name whose front the separator parted from it ("#0009#E\rda:"), the
            // header begins at that front, also behind a binary body, whose bytes may be any.
            std::string cutFront;
            if (inCutLine) source.AppendTo(cutFront, {start, std::min(second, start + kReach)});
            if (const std::int64_t third = Bfx_NextLine(source, second);
                inCutLine && midLine() && cutFront.find(':') == std::string::npos && !KnownWithBytesInside(there) &&
                Bfx_ReadDamaged(source, third, behind) && Bfx_NameWeight(behind) == 2 &&
                behind.place.end == there.place.end && Bfx_MandatoryCount(behind) >= Bfx_MandatoryCount(there)) {
                BfxHeader parted;
                if (const auto front = PartedNameFront(source, start, second);
                    front && Bfx_ReadDamaged(source, *front, parted) && parted.place.end == behind.place.end &&
                    Bfx_MandatoryCount(parted) >= Bfx_MandatoryCount(behind)) {
                    std::swap(next, parted);
                    return *front;
                }
                if (current != nullptr && !Bfx_IsBinary(*current)) {
                    std::swap(next, behind);
                    return third;
                }
            }
            // So where the length landed inside a line with a colon of its own, in front of a known name that damage
            // hit, from which a header reads with every other kind to the same end: damage hit the body's end and
            // that name. Without a colon, that line is the front of the name, which a stray separator cut off.
            std::string firstLine;
            source.AppendTo(firstLine, {start, std::min(second, start + kReach)});
            if (insideLine && firstLine.find(':') != std::string::npos && Bfx_ReadDamaged(source, second, behind) &&
                Bfx_NameHitInKnown(behind) && Bfx_MandatoryCount(behind) + 1 >= kMandatoryKinds.size() &&
                behind.place.end == there.place.end) {
                std::swap(next, behind);
                return second;
            }
            if (const auto glued = gluedInNextLine(); glued && !LacksWhatBegins(next, there.lines.front().text))
                return *glued;
            // Or a whole header further on, behind lines of a binary body that the reading took for damaged ones.
            if (const auto later = Bfx_WholeBehindDamage(source, there, behind)) {
                std::swap(next, behind);
                return *later;
            }
        } else if (sameHeader) {
            return *near;
        } else if (!whole) {
            // A damaged header that begins with a line of text is no header. Where none whole is near, the next one
            // may be one that damage hit at its end, glued to the end of the body in the same line.
            if (near) return *near;
            if (const auto name = nameInLine(2); name && Bfx_HasAllMandatory(next)) return *name;
            // Unless the length of a header without faults lands at a line's start on a name that damage cut to the
            // front of a known one: that line is the header's own.
            if (BfxHeader unreadable; current != nullptr && !current->faulty && source.At(start - 1) == '\n' &&
                                      Bfx_ReadUnreadableFirst(source, start, unreadable, false)) {
                std::swap(next, unreadable);
                return start;
            }
            return FindBehind(source, current, next);
        }
        std::swap(next, there);
        return start;
    }
    // A length that damage hit says nothing of where the next header begins.
    if (current != nullptr && current->lengthSound &&
        Bfx_ReadUnreadableFirst(source, start, there, !current->faulty, Bfx_IsBinary(*current))) {
        std::swap(next, there);
        return start;
    }
    // A length of a header without faults that lands at a line's start on a known name begins the next header there,
    // also where damage hit so many of its lines that few of the mandatory kinds are left, up to its empty line. So
    // does one that lands on such a name glued to the body's end, behind no letter, digit, dash or blank.
    const auto bodysEnd = [&] {
        const char c = source.At(start - 1);
        return c == '\n' || (!IsLetter(c) && !(c >= '0' && c <= '9') && c != '-' && c != ' ' && c != '\r');
    };
    if (BfxHeader block; current != nullptr && current->lengthSound && !current->faulty && bodysEnd() &&
                         Bfx_ReadBlock(source, start, kEndless, block, kBlockMandatoryAtLength) && block.ended &&
                         Bfx_NameWeight(block) == 2) {
        std::swap(next, block);
        return start;
    }
    // A length that lands on a line's end, a stray separator in the body having made it short, is followed by the
    // header, damaged perhaps: where the whole one near ends behind it.
    const std::int64_t behind = Bfx_NextLine(source, start);
    const bool atLineEnd =
        IsLineEnd(source.At(start)) && Bfx_ReadDamaged(source, behind, there) && Bfx_NameWeight(there) == 2;
    if (const auto near = Bfx_HeaderNear(source, expected, next)) {
        // Where the reading behind went on into that one, the lines in front of it may be a header of their own,
        // which lost its empty line: what lies between is its body.
        std::int64_t line = *near;
        while (line > behind && !IsLineEnd(source.At(line - 1))) --line;
        BfxHeader front;
        if (atLineEnd && *near < there.place.end && there.place.end == next.place.end &&
            Bfx_ReadDamaged(source, behind, front, line) && Bfx_NameWeight(front) == 2 &&
            Bfx_MandatoryCount(front) >= kBlockMandatory && front.place.end <= *near) {
            front.followedAt = *near;
            front.hasLoneSeparator = true;
            std::swap(next, front);
            return behind;
        }
        if (TakesRestOfFirstLine(source, current, start, *near, next)) return start;
        if (!atLineEnd || *near < there.place.end) return *near;
        std::swap(next, there);
        return behind;
    }
    // A first line that lost its colon is left to the body before, as any text in front of a header is.
    const std::int64_t second = Bfx_NextLine(source, start);
    if (second < source.size() && Bfx_ReadDamaged(source, second, there) && Bfx_BeginsWell(there)) {
        std::swap(next, there);
        return second;
    }
    return FindBehind(source, current, next);
}

// A last header that lost its empty line may have swallowed the body in its last line, which the checks could remove
// or change: that line is the body.
void GiveLastLineToBody(Source& source, BfxHeader& header) {
    if (header.ended || header.place.end != source.size() || header.lines.size() < 2 ||
        (header.lines.back().kind == Kind::Length && ReadNumber(Trimmed(header.lines.back().value()))) ||
        header.unexamined.begin != header.unexamined.end) {
        return;
    }
    std::int64_t begin = header.place.end;
    while (begin > header.place.begin && IsLineEnd(source.At(begin - 1))) --begin;
    while (begin > header.place.begin && !IsLineEnd(source.At(begin - 1))) --begin;
    if (begin == header.place.begin) return;
    header.lines.pop_back();
    header.place.end = begin;
    header.hasLoneSeparator = true;
}

// A LEN line with text behind its number, or none, right in front of a whole header with every mandatory kind: damage
// took the empty line and the front of the body with it, whose rest that text is. The header ends behind the number,
// which is a guess then; the next one begins in the next line.
void BodyInLengthLine(Source& source, BfxHeader& header) {
    if (!header.lengthRead || header.lengthSound) return;
    for (std::int64_t line = header.place.begin; line < header.place.end;) {
        const std::int64_t following = Bfx_NextLine(source, line);
        HeaderLine read;
        source.AppendTo(read.text, {line, std::min(following, line + kReach)});
        while (!read.text.empty() && IsLineEnd(read.text.back())) read.text.pop_back();
        if (read.text.find(':') != std::string::npos) read.Classify();
        const std::string_view value = read.value();
        std::size_t number = value.starts_with('+') ? 1 : 0;
        while (number < value.size() && value[number] >= '0' && value[number] <= '9') ++number;
        BfxHeader behind;
        if (read.kind != Kind::Length || following - line > kReach || number == value.size() ||
            !Bfx_ReadHeader(source, following, kMandatoryKinds.size(), behind) || !behind.isWhole) {
            line = following;
            continue;
        }
        BfxHeader front;
        if (static_cast<void>(Bfx_ReadHeader(source, header.place.begin, 0, front, following)); front.lines.empty())
            static_cast<void>(Bfx_ReadDamaged(source, header.place.begin, front, following));
        if (front.lines.empty() || front.lines.back().kind != Kind::Length) return;
        HeaderLine& length = front.lines.back();
        length.KeepAsRead();
        length.text = read.text.substr(0, read.valueStart + number);
        length.Classify();
        front.length = ReadNumber(length.value()).value_or(0);
        front.lengthSound = false;
        front.place.end = line + static_cast<std::int64_t>(length.text.size());
        front.hasLoneSeparator = true;
        front.followedAt = following;
        std::swap(header, front);
        return;
    }
}

// A header sought behind where the length lands takes in every message in between: the first whole one behind the
// body's start begins the next message then, if it begins before that place.
std::int64_t NoneSkipped(Source& source, const BfxHeader& current, std::int64_t start, BfxHeader& next) {
    const std::int64_t expected = current.place.end + current.length;
    if (start <= expected) return start;
    BfxHeader before;
    const std::int64_t first = Bfx_FindNextHeader(source, current.place.end, before, expected);
    if (first >= expected || !before.isWhole || !Bfx_HasAllMandatory(before) ||
        (before.place.end == next.place.end && Bfx_FrontIsDoubtful(source, first, start, next))) {
        return start;
    }
    // Nor where that one's first name is a binary body's bytes, to which the one found clings.
    if (BfxHeader glued; GluedLaterInLine(source, first, before, glued) == start) return start;
    // A sender's line in front of one that lost its own into another line is the text's ("ABS: quoted@box.zer"), as is
    // one with words behind the address.
    const std::int64_t second = Bfx_NextLine(source, first);
    if (BfxHeader rest;
        before.lines.front().kind == Kind::Sender && Bfx_ReadHeader(source, second, kMandatoryKinds.size() - 1, rest) &&
        rest.place.end == before.place.end &&
        ((second < expected && Bfx_HoldsLostSender(rest)) || (second <= start && Bfx_TextSender(source, first)))) {
        std::swap(next, rest);
        return second;
    }
    std::swap(next, before);
    return first;
}

// Where a header ran into the next one, that one begins no later than where it was found inside, and earlier only at a
// line of its own with a name that a writer makes: the front of the line that holds it is the body before.
std::int64_t WithinMerged(Source& source, const BfxHeader& current, std::int64_t start, BfxHeader& next) {
    const std::int64_t inner = current.followedAt;
    const bool lineBefore = start < inner && Bfx_NextLine(source, start) <= inner && Bfx_NameWeight(next) >= 1;
    if (inner < 0 || start == inner || lineBefore) return start;
    if (!(Bfx_ReadHeader(source, inner, 0, next) && next.isWhole) && !Bfx_ReadBlock(source, inner, kEndless, next))
        static_cast<void>(Bfx_ReadHeader(source, inner, 0, next));
    return inner;
}

// A header never begins with a line named by a word of a text, which no writer makes, in front of a whole header: the
// body before grew by that line, or ends in it. So wherever the header was found, and so when bfx reads what it wrote.
// Not where a sound length leads to it and nothing shows damage (`LengthLeadsToWhole`).
std::int64_t NoWordInFront(Source& source, std::int64_t start, BfxHeader& next, int depth = 0) {
    // A text has few such lines in a row right in front of a header.
    constexpr int kMostWordLines = 8;
    if (start <= 0 || start >= source.size() || next.lines.empty() || depth == kMostWordLines) return start;
    // The length may have cut that word in two.
    std::int64_t line = start;
    while (line > 0 && start - line < kLongestNameFront && IsLetter(source.At(line - 1))) --line;
    const bool lineStart = line == 0 || IsLineEnd(source.At(line - 1));
    const bool behindText = !lineStart && static_cast<unsigned char>(source.At(line - 1)) <= kLastPrintable;
    const bool mayBeByte =
        IsLineEnd(source.At(start + 1)) && !IsLineEnd(source.At(start - 1)) && Bfx_DamageInFront(source, start);
    // Inside a line of text, only a byte of damage makes it a word's: the rest is read only then.
    if (!lineStart && behindText && !mayBeByte) return start;
    BfxHeader first{.lines = {next.lines.front()}};
    std::string front;
    source.AppendTo(front, {line, start});
    first.lines.front().text.insert(0, front);
    first.lines.front().Classify();
    // Or a word that begins a line, to which the reading joined a byte of damage in front of a stray separator, behind
    // more such bytes, to a name that no writer makes ("…\xdb\xc2bbN\nFazit:"): a writer's own name that a stray
    // separator parted from its first letter looks so too ("#0009#O\rRG:"). But where that line began behind a CR,
    // the bytes went in between a CR and its LF, behind which the line begins ("#0004#\r\xcd…$F\nPS:").
    const auto behindAByte = [&] {
        if (!mayBeByte) return false;
        std::int64_t begin = start;
        while (begin > 0 && start - begin < kReach && !IsLineEnd(source.At(begin - 1))) --begin;
        const bool intoLineEnd = begin > 0 && source.At(begin - 1) == '\r' && source.At(start + 1) == '\n';
        if (Bfx_NameWeight(first) > (intoLineEnd ? 1 : 0)) return false;
        BfxHeader word{.lines = {next.lines.front()}};
        word.lines.front().text.erase(0, 1);
        if (word.lines.front().text.find(':') == std::string::npos) return false;
        word.lines.front().Classify();
        return Bfx_NameIsWord(word);
    };
    const bool byteMore = behindAByte();
    if (!Bfx_NameIsWord(first) && !byteMore) return start;
    // Glued to bytes of a body's end that no text has, only a word in small letters: capitals may be a damaged name
    // of the header's own, and a known one that gained a letter ("Emwcp") may cling to a text's end.
    const std::string& name = first.lines.front().text;
    const bool smallLetters = name.size() > 1 && name[1] >= 'a' && name[1] <= 'z';
    if (!byteMore && !lineStart && (behindText || !smallLetters)) return start;
    // The header begins the next line, or behind the end of the body that clings to it there.
    BfxHeader behind;
    const std::int64_t second = Bfx_NextLine(source, start);
    if (Bfx_ReadHeader(source, second, kMandatoryKinds.size(), behind) && behind.isWhole) {
        // Or behind more such lines.
        const std::int64_t further =
            Bfx_NameWeight(behind) >= 1 ? second : NoWordInFront(source, second, behind, depth + 1);
        if (further == second && Bfx_NameWeight(behind) < 1) return start;
        std::swap(next, behind);
        return further;
    }
    // Or behind lines of text that the reading took for pieces of the word's line: it ends where that header did.
    // The word's line adds no kind to it: what the header behind lacks, it lacked before.
    const std::int64_t end = next.place.end;
    const std::size_t kinds = Bfx_MandatoryCount(next);
    const auto glued = Bfx_HeaderNear(source, second, behind);
    const bool near = glued && (*glued < Bfx_NextLine(source, second) || behind.place.end == end);
    if (near && (Bfx_HasAllMandatory(behind) || (behind.place.end == end && Bfx_MandatoryCount(behind) >= kinds))) {
        std::swap(next, behind);
        return *glued;
    }
    // Or where damage hit a later line of the header behind, the rest of the one that the word's line began; perhaps
    // behind the end of a body that clings to its first name.
    for (const auto from : {std::optional(second), Bfx_NameInLine(source, second)}) {
        if (from && Bfx_ReadDamaged(source, *from, behind) && Bfx_NameWeight(behind) >= 1 &&
            Bfx_MandatoryCount(behind) >= kinds && behind.place.end == end) {
            std::swap(next, behind);
            return *from;
        }
    }
    // Or behind lines of a text without a colon, which the reading joined to the word's line as pieces of it, where
    // a known name begins the rest of that header.
    std::int64_t from = second;
    for (int lines = 0; from < end && lines < kMostWordLines; ++lines) {
        std::string text;
        source.AppendTo(text, {from, Bfx_NextLine(source, from)});
        if (text.find(':') != std::string::npos) break;
        from = Bfx_NextLine(source, from);
        if (Bfx_ReadDamaged(source, from, behind) && Bfx_NameWeight(behind) == 2 &&
            Bfx_MandatoryCount(behind) >= kinds && behind.place.end == end) {
            std::swap(next, behind);
            return from;
        }
    }
    return start;
}

// A header never begins with a sender's line that has words behind the address, as a text quotes one, in front of the
// rest of a header: of one with a sender's line of its own, or, where the length does not lead there, of one without.
// The body before ends with that line.
std::int64_t NoQuotedSender(Source& source, const BfxHeader& current, std::int64_t start, BfxHeader& next) {
    if (start >= source.size() || !Bfx_TextSender(source, start)) return start;
    const bool lengthLeads = current.lengthSound && current.place.end + current.length == start;
    // The rest may be damaged too ("MID:\r 2x…").
    const std::int64_t second = Bfx_NextLine(source, start);
    BfxHeader rest;
    if (!(Bfx_ReadHeader(source, second, kMandatoryKinds.size() - 1, rest) && rest.isWhole) &&
        !(Bfx_ReadDamaged(source, second, rest) && Bfx_MandatoryCount(rest) + 1 >= kMandatoryKinds.size())) {
        return start;
    }
    // Where the length leads there, only a sender's line of the rest's own makes the quoted one a text's: a header
    // has but one.
    if (rest.place.end != next.place.end || !Bfx_BeginsWell(rest) ||
        (lengthLeads && rest.First(Kind::Sender) == nullptr)) {
        return start;
    }
    std::swap(next, rest);
    return second;
}

// A body that its length does not end where the next header begins may have taken in a header that damage hit in
// several lines, which none of the readings finds: the body ends in front of it, and its message stays apart.
// So also where the header found holds a line that damage hit with a whole one behind it: the lines in front are the
// end of the message before, which the damage ran into it.
std::int64_t NoneSwallowed(Source& source, const BfxHeader* current, std::int64_t start, BfxHeader& next) {
    // In front of the first header, it is the first one, whose first line damage hit.
    if (current == nullptr) {
        BfxHeader block;
        const auto found = start > 0 ? Bfx_HeaderBlockIn(source, 0, start, block) : std::nullopt;
        if (!found) return start;
        std::swap(next, block);
        return *found;
    }
    const std::int64_t bodyStart = current->place.end;
    const std::int64_t expected = bodyStart + current->length;
    if (current->lengthSound && expected == start) return start;
    if (BfxHeader rest; start < source.size()) {
        if (const auto behind = Bfx_WholeBehindDamage(source, next, rest)) {
            // Unless the lines in front are a header of their own, whose empty line the damage hit: then what lies
            // between is its body.
            BfxHeader front;
            static_cast<void>(Bfx_ReadHeader(source, start, 0, front, *behind));
            if (Bfx_NameWeight(front) == 2 && Bfx_MandatoryCount(front) >= kBlockMandatory &&
                front.place.end <= *behind) {
                front.followedAt = *behind;
                front.hasLoneSeparator = true;
                std::swap(next, front);
                return start;
            }
            std::swap(next, rest);
            start = *behind;
        }
    }
    // Behind a sound header with a length that can be read, the body is as the writer made it up to where the length
    // lands, when the next header begins behind that: a block that ends in front of both is a text that the body
    // quotes. Where it begins in front, the length is wrong; behind a damaged header, the body may begin elsewhere
    // than where it was read.
    const bool quotes = current->lengthSound && !current->faulty && expected < start;
    const std::int64_t from = quotes ? std::max(bodyStart, expected - kReach) : bodyStart;
    BfxHeader block;
    auto found = Bfx_HeaderBlockIn(source, from, start, block);
    while (found && quotes && block.place.end <= expected)
        found = Bfx_HeaderBlockIn(source, block.place.end, start, block);
    // So may one that damage hit in so many lines that it lacks most mandatory kinds.
    if (!found && bodyStart <= expected && expected < start) found = Bfx_BlockLeadingTo(source, expected, start, block);
    if (!found) return start;
    block.searchedTo = start;
    std::swap(next, block);
    return *found;
}

// A name of a writer's own inside a line that holds bytes that damage leaves, behind it or in front, in front of a
// whole header later in that line that ends with it, is a binary body's end, to which that header clings.
std::int64_t NoOwnNameGluedToDamage(Source& source, std::int64_t start, BfxHeader& next) {
    if (start <= 0 || start >= source.size() || IsLineEnd(source.At(start - 1)) || Bfx_NameWeight(next) == 2)
        return start;
    const std::int64_t second = Bfx_NextLine(source, start);
    std::string line;
    source.AppendTo(line, {start, std::min(second, start + kReach)});
    // A stray separator is no such byte: it is damage of its own.
    const auto leftByDamage = [](char c) { return IsJunk(c) && !IsLineEnd(c); };
    if (!Bfx_DamageInFront(source, start) && std::ranges::none_of(line, leftByDamage)) return start;
    // Also where that header clings to the body's end in the next line, behind a name with no value of its own or
    // with such bytes in it, or one too short for a writer's with such bytes in its value.
    const std::string& first = next.lines.front().text;
    const std::string_view value = next.lines.front().value();
    const bool noName = Trimmed(value).empty() || std::ranges::any_of(first.substr(0, first.find(':')), leftByDamage) ||
                        (first.find(':') < kShortestOwnName && std::ranges::any_of(value, leftByDamage));
    BfxHeader glued;
    const auto near = Bfx_HeaderNear(source, start, glued);
    const bool inNextLine =
        noName && near && *near > second && *near < Bfx_NextLine(source, second) && !IsLineEnd(source.At(*near - 1));
    if (!near || (*near >= second && !inNextLine) || glued.place.end != next.place.end) return start;
    std::swap(next, glued);
    return *near;
}

std::int64_t NextStart(Source& source, const BfxHeader* current, BfxHeader& next) {
    std::int64_t start = NoOwnNameGluedToDamage(source, Locate(source, current, next), next);
    if (current != nullptr) start = WithinMerged(source, *current, NoneSkipped(source, *current, start, next), next);
    if (current != nullptr) start = NoQuotedSender(source, *current, start, next);
    if (!LengthLeadsToWhole(source, current, start, next)) start = NoWordInFront(source, start, next);
    start = NoneSwallowed(source, current, start, next);
    if (start < source.size()) Bfx_SplitMerged(source, next);
    if (start < source.size()) GiveLastLineToBody(source, next);
    if (start < source.size()) BodyInLengthLine(source, next);
    if (start < source.size()) Bfx_BodyInLastLine(source, next);
    // A header read without reaching its empty line gets one anew, whichever reading found it.
    if (start < source.size() && !next.ended) next.hasLoneSeparator = true;
    // Every message takes up a line at least, so that the scan goes on.
    if (start < source.size() && next.place.end <= start) return Bfx_FindNextHeader(source, start + 1, next);
    return start;
}

void Bfx_FitLength(BfxHeader& header, std::int64_t length, BfxReport& report) {
    if (length == header.length) return;
    report.Bfx_Report("Nachricht " + report.Would() + (length < header.length ? "gekürzt" : "vergrößert"));
    header.faulty = true;
    header.SetLength(length);
}

void Bfx_WriteMessage(const BfxHeader& header, Source& source, Sink& sink) {
    if (header.faulty) Bfx_WriteHeader(header, source, sink);
    sink.Copy(source, {header.faulty ? header.place.end : header.place.begin, header.place.end + header.length});
}

}  // namespace

void Bfx_Scan(Source& source, Sink* output, Sink* errorFile, const BfxOptions& options, BfxReport& report) {
    Sink* const forFaulty = errorFile != nullptr ? errorFile : options.dropFaulty ? nullptr : output;
    BfxHeader current;
    BfxHeader next;
    std::int64_t start = NextStart(source, nullptr, next);
    if (start > 0) {
        report.Bfx_Report("headerloser Text " + report.Would() + "entfernt");
        ++report.counts.headerless;
    }
    while (start < source.size()) {
        if (platform::TerminationPending()) throw BfxFatal{"Abbruch"};
        report.ShowProgress(start, source.size());
        ++report.counts.messages;
        std::swap(current, next);
        report.BeginMessage(current);
        do {
            Bfx_CheckMessage(current, options, report);
        } while (options.repair && Bfx_CloseUp(source, current));

        start = NextStart(source, &current, next);
        Bfx_FitLength(current, start - current.place.end, report);
        if (current.faulty) ++report.counts.faulty;
        if (Sink* const sink = current.faulty ? forFaulty : output) Bfx_WriteMessage(current, source, *sink);
    }
    report.ClearProgress();
}

}  // namespace vlm::repair
