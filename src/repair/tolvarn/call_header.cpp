#include "repair/tolvarn/call_header.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace vlm::repair {
namespace {

constexpr std::int64_t kKeptOfLine = 2048;
constexpr std::size_t kDateLength = 10;
constexpr std::size_t kLongestMessageId = 19;
constexpr auto kNowhere = std::string::npos;
constexpr const char* kNotInRecipient = " \nabcdefghijklmnopqrstuvwxyz";
// A damaged header may have lost all its lines but its recipient and its length, or gained two.
constexpr std::size_t kFewestDamagedLines = 2;
constexpr std::size_t kMostDamagedLines = CallHeader::kLineCount + 2;
// Of a shorter length, the lengths one digit apart lie too close together to tell where a damaged one landed.
constexpr std::size_t kFewestLengthDigits = 2;

// A line ends at CR, and with `lfEnds` at a lone LF as well: what a line that lost its CR leaves.
bool ReadLine(Source& source, std::int64_t offset, CallLine& line, bool lfEnds = false) {
    const std::int64_t end = source.FindLineEnd(offset, lfEnds);
    if (end == source.size()) return false;
    line.place = {offset, end};
    line.text.clear();
    source.AppendTo(line.text, {std::max(offset, end - kKeptOfLine), end});
    line.next = end + (source.At(end) == '\r' && source.At(end + 1) == '\n' ? 2 : 1);
    return true;
}

bool IsType(const CallLine& line) { return line.text == "T" || line.text == "B"; }

// Ten digits, as a header's date line holds them.
bool IsDate(std::string_view text) {
    return text.size() == kDateLength && text.find_first_not_of("0123456789") == kNowhere;
}

// What a writer may put in front of a length's digits.
constexpr std::string_view kNumberFront = " \t+";

// The number that the text begins with; -1 when it is too large.
std::int32_t ValueOf(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(kNumberFront), text.size()));
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc::result_out_of_range ? -1 : value;
}

// Whether a length line holds a number alone, blanks and a plus in front and blanks behind allowed: other bytes behind
// its digits are damage. A line longer than the bytes kept of it is no number.
bool HoldsNumberAlone(const CallLine& line) {
    std::string_view text = line.text;
    if (std::ssize(text) != line.place.end - line.place.begin) return false;
    text.remove_prefix(std::min(text.find_first_not_of(kNumberFront), text.size()));
    const std::size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
    return digits > 0 && text.find_first_not_of(" \t", digits) == kNowhere;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// CRs without an LF behind where the line ends in front and behind are not such CRs: what a lost line feed leaves
// in a text whose lines end in CR LF. A text written with lone CRs has them in a row.
std::int64_t StrayCrs(Source& source, Stretch text) {
    enum End { kNone, kPair, kCr, kLf };
    std::int64_t stray = 0;
    bool pairs = false;
    End before = kNone;  // the line end in front of the last one
    End last = kNone;    // the last line end seen
    const auto settle = [&](End behind) {
        if (last == kCr && before != kCr && behind != kCr) ++stray;
        before = last;
        last = behind;
    };
    for (std::int64_t at = text.begin; at < text.end; ++at) {
        const char c = source.At(at);
        if (c == '\r' && at + 1 < text.end && source.At(at + 1) == '\n') {
            pairs = true;
            settle(kPair);
            ++at;
        } else if (c == '\r') {
            settle(kCr);
        } else if (c == '\n') {
            settle(kLf);
        }
    }
    settle(kNone);
    return pairs ? stray : 0;
}

// Where the run of address bytes that ends the text begins.
std::size_t RunStart(std::string_view text) {
    const auto outside = std::ranges::find_if(text.rbegin(), text.rend(), IsOutsideAddress);
    return static_cast<std::size_t>(text.rend() - outside);
}

// Whether the text from `at` on begins a line, as the buffer's addresses are counted. `lineStart`: the text does.
bool BeginsLine(std::string_view text, std::size_t at, bool lineStart) {
    return at == 0 ? lineStart : text[at - 1] == '\n';
}

// The same, behind the Ctrl-Z that may end a text in front.
bool BeginsLineBehindCtrlZ(std::string_view text, std::size_t at, bool lineStart) {
    while (at > 0 && text[at - 1] == '\x1A') --at;
    return BeginsLine(text, at, lineStart);
}

// The longest reading of the text from `from` on that is an address that the buffer holds elsewhere, as `count`
// counts them. `lineStart`: the text begins a line.
template <typename Count>
std::optional<std::size_t> KnownReading(std::string_view text, std::size_t from, bool lineStart, Count count) {
    for (std::size_t at = std::max(from, text.size() - std::min(text.size(), kLongestKnown)); at < text.size(); ++at) {
        const std::string_view reading = text.substr(at);
        if (IsWellFormedAddress(reading) && count(reading, BeginsLine(text, at, lineStart)) > 0) return at;
    }
    return std::nullopt;
}

// Whether a line of the text that begins at `floor` begins at `at`: behind a line end, or behind the Ctrl-Z that
// follows one.
bool BeginsLineAt(Source& source, std::int64_t floor, std::int64_t at) {
    while (at > floor && source.At(at - 1) == '\x1A') --at;
    return at > floor && IsLineEnd(source.At(at - 1));
}

// The first byte of a user's name.
bool BeginsName(char c) { return kCapitals.find(c) != kNowhere; }

// A recipient begins with a user's name or an area's slash. Where the text from `from` on is digits or signs in front
// of a user's address, where that address begins; else `from`.
std::size_t NameFront(std::string_view text, std::size_t from) {
    const std::size_t name = text.find_first_of(kRecipientFronts, from);
    if (name == kNowhere || name == from || text[name] == '/') return from;
    return IsWellFormedAddress(text.substr(name)) ? name : from;
}

// Whether a user's name or an area name begins at `at`, glued to the text in front, which begins at `floor`: to a colon
// or the Ctrl-Z that ends it, not at its start. A word of a text may end in capitals behind a small letter or a sign
// ("MfG", "AT&T"), and behind digits or signs a slash is the text's ("Tel.: 0221/4711-0").
bool BeginsGluedToText(Source& source, std::int64_t floor, std::int64_t at) {
    const char c = source.At(at);
    if (at <= floor || !(BeginsName(c) || c == '/')) return false;
    const char before = source.At(at - 1);
    if (before != ':' && before != '\x1A') return false;
    // A text ends at its first Ctrl-Z: bytes that hold one further in front are a binary's, whatever the type line
    // says, and tell nothing of where a word begins.
    std::int64_t end = at - 1;
    while (end > floor && source.At(end - 1) == '\x1A') --end;
    for (std::int64_t offset = floor; offset < end;) {
        const std::string_view block = source.Front({offset, end});
        if (block.find('\x1A') != kNowhere) return false;
        offset += std::ssize(block);
    }
    return true;
}

// Whether the recipient, read where a length landed, is an address with bytes in front that no recipient begins
// with: the length landed early, in the text in front.
bool ReadEarly(std::string_view recipient) {
    if (recipient.empty() || BeginsName(recipient.front()) || recipient.front() == '/') return false;
    const std::size_t front = recipient.find_first_of(kRecipientFronts);
    return front != kNowhere && IsWellFormedAddress(recipient.substr(front));
}

// Whether the address bytes that run on in front of `at`, in a body that begins at `floor`, hold a user's name's first
// byte or an area's slash: a length that ran late onto a sign inside a name has the name's front in front of it.
bool RunsOnFromName(Source& source, std::int64_t floor, std::int64_t at) {
    for (const std::int64_t bound = std::max(floor, at - kKeptOfLine);
         at > bound && !IsOutsideAddress(source.At(at - 1)); --at) {
        if (kRecipientFronts.find(source.At(at - 1)) != kNowhere) return true;
    }
    return false;
}

// What follows the digits or signs in front of a user's name.
std::string_view NameOf(std::string_view address) { return address.substr(address.find_first_of(kRecipientFronts)); }

// Whether the buffer holds `other` elsewhere and not `reading`, which does not begin a line.
bool HeldInstead(KnownAddresses& known, std::string_view reading, std::string_view other) {
    return known.Complete() && known.Elsewhere(reading, false) == 0 && known.Elsewhere(other, false) > 0;
}

}  // namespace

bool EndsTextAsElsewhere(Source& source, KnownAddresses& known, std::int64_t floor, std::int64_t at,
                         std::string_view reading) {
    if (reading.find('\x1A') != kNowhere) return false;
    const auto endsWord = [](char c) { return c == ' ' || c == '\t' || IsLineEnd(c); };
    const std::int64_t bound = std::max(floor, at - static_cast<std::int64_t>(kLongestKnown));
    std::int64_t begin = at;
    while (begin > bound && !endsWord(source.At(begin - 1))) --begin;
    if (begin == at || (begin > floor && !endsWord(source.At(begin - 1)))) return false;
    std::string word;
    source.AppendTo(word, {begin, at});
    if (known.LastWordElsewhere(word) == 0) return false;
    const bool lineStart = begin == 0 || IsLineEnd(source.At(begin - 1));
    for (std::size_t length = 1; length <= reading.size(); ++length) {
        const std::string glued = word + std::string(reading.substr(0, length));
        if (known.WholeElsewhere(glued, lineStart && length == reading.size()) > 0) return false;
    }
    return true;
}

namespace {

// Whether the recipient, read where a length landed, is an area name behind bytes that no address holds
// ("EMP:/Z-NETZ/ALT"), or a user's address behind a name's colon ("EMP:HANS@BOX.ZER"): a recipient begins with its
// slash or its user's name, so the length landed early, in the text in front.
bool ReadBehindText(std::string_view recipient) {
    const std::size_t run = RunStart(recipient);
    return run > 0 && run < recipient.size() && (recipient[run] == '/' || recipient[run - 1] == ':') &&
           IsWellFormedAddress(recipient.substr(run));
}

// Whether a reading at `at` begins a line of the text in front, behind its LF (a lone CR is what a stray one leaves),
// or stands behind the Ctrl-Z that ends it.
bool BeginsLineOrBehindText(Source& source, std::int64_t floor, std::int64_t at) {
    const char before = source.At(at - 1);
    return at <= floor || before == '\n' || before == '\x1A';
}

// Whether the text is an area name or a user's address, a name, an "@" and a system, but for bytes that no address
// holds in it.
bool HoldsOddBytes(std::string_view text) {
    const std::size_t at = text.find('@');
    return (text.starts_with('/') || (at != 0 && at != kNowhere)) && !IsWellFormedAddress(text);
}

// Whether the one string of digits is the other with one digit more.
bool OneDigitMore(std::string_view longer, std::string_view shorter) {
    if (longer.size() != shorter.size() + 1) return false;
    const std::size_t at = static_cast<std::size_t>(std::ranges::mismatch(shorter, longer).in2 - longer.begin());
    return longer.substr(at + 1) == shorter.substr(at);
}

// Whether the two strings of digits differ in one digit alone.
bool OneDigitChanged(std::string_view one, std::string_view other) {
    if (one.size() != other.size()) return false;
    const auto differ = std::ranges::mismatch(one, other);
    return differ.in1 != one.end() && std::ranges::equal(differ.in1 + 1, one.end(), differ.in2 + 1, other.end());
}

}  // namespace

bool CallHeader::IsSound() const {
    const CallLine& recipient = lines[kRecipient];
    return recipient.place.end - recipient.place.begin <= kKeptOfLine &&
           recipient.text.find_first_of(kNotInRecipient) == kNowhere && IsDate(lines[kDate].text) &&
           IsType(lines[kType]) && HoldsNumberAlone(lines[kLength]) && ValueOf(lines[kLength].text) != 0;
}

bool CallHeader::HasSoundSender() const {
    const std::string& sender = lines[kSender].text;
    return sender.find(' ') == kNowhere && sender.find('.', sender.find('@')) != kNowhere;
}

bool CallHeader::HasSoundMessageId() const {
    const std::string& id = lines[kMessageId].text;
    return id.size() <= kLongestMessageId && id.find('@') != kNowhere;
}

bool CallHeader::HasWellFormedRecipient() const { return IsWellFormedAddress(lines[kRecipient].text); }

bool CallHeader::IsWholeButItsLength() const {
    return HasWellFormedRecipient() && IsDate(lines[kDate].text) && IsType(lines[kType]) && !IsSound();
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

bool IsSoundHeaderAt(Source& source, std::int64_t offset) {
    CallHeader header;
    return ReadCallHeader(source, offset, header) && header.IsSound();
}

void FitRecipient(CallHeader& header, KnownAddresses& known, bool byName) {
    const CallLine& line = header.lines[CallHeader::kRecipient];
    FitRecipient(header, known, byName, std::ssize(line.text) == line.place.end - line.place.begin);
}

void FitRecipient(CallHeader& header, KnownAddresses& known, bool byName, bool lineStart) {
    CallLine& first = header.lines[CallHeader::kRecipient];
    const std::string_view text = first.text;
    std::size_t run = RunStart(text);
    std::size_t from = text.find('/', run);
    // In the search, slashes behind other address bytes in front are the text's ("Tel. 0451/975751"): a user's
    // address holds none, and begins behind the last; an area begins at the first of them that a name the buffer's
    // areas begin with follows, where there is one, else at the first that is no number's (digits on both sides of
    // it), and nowhere where all are.
    if (byName && from != kNowhere && from != run) {
        const std::size_t last = text.rfind('/');
        if (IsWellFormedAddress(text.substr(last + 1))) {
            run = last + 1;
            from = kNowhere;
        } else {
            const auto inNumber = [text](std::size_t slash) {
                return IsDigit(text[slash - 1]) && slash + 1 < text.size() && IsDigit(text[slash + 1]);
            };
            std::optional<std::size_t> area;
            for (std::size_t slash = from; slash != kNowhere; slash = text.find('/', slash + 1)) {
                if (known.AreaFrontElsewhere(text.substr(slash)) > 0) {
                    area = slash;
                    break;
                }
                if (!area && !inNumber(slash)) area = slash;
            }
            from = area.value_or(text.size());
        }
    }
    // In the search, digits and signs that cling to the front of a user's name are the end of the text in front
    // ("+1", "4711"), unless they begin its line with a digit and the buffer holds the name with them elsewhere and
    // not the name behind them: a user's name may begin with digits ("4711_X@BOX.ZER").
    const std::size_t name = NameFront(text, run);
    const bool behindSigns = byName && from == kNowhere && name != run &&
                             !(IsDigit(text[run]) && BeginsLineBehindCtrlZ(text, run, lineStart) &&
                               known.NameElsewhere(text.substr(run), BeginsLine(text, run, lineStart)) > 0 &&
                               known.NameElsewhere(text.substr(name), false) == 0);
    if (from == kNowhere) from = behindSigns ? name : run;
    const auto elsewhere = [&known](std::string_view reading, bool self) { return known.Elsewhere(reading, self); };
    const auto byItsName = [&known](std::string_view reading, bool self) { return known.NameElsewhere(reading, self); };
    // An address that begins its line is the recipient whole, whatever shorter reading of it the buffer holds
    // elsewhere: that is another user's address, or another area. In the search, so is a user's name glued to the text
    // in front (to a small letter, a colon, the Ctrl-Z that ends it), as a word of a text begins behind a blank or a
    // line end.
    const char before = run > 0 ? text[run - 1] : '\n';
    const bool glued = byName && run < text.size() && BeginsName(text[run]) &&
                       ((before >= 'a' && before <= 'z') || before == ':' || before == '\x1A');
    const bool begunLine = from == run && (glued || BeginsLineBehindCtrlZ(text, run, lineStart));
    if (!begunLine && !behindSigns && from < text.size() &&
        elsewhere(text.substr(from), BeginsLine(text, from, lineStart)) == 0) {
        const auto found = KnownReading(text, run, lineStart, elsewhere);
        if (found) {
            from = *found;
        } else if (byName && byItsName(text.substr(from), BeginsLine(text, from, lineStart)) == 0) {
            // A dot or an underscore joins the parts of a user's name ("GUENTER.SCHULZE"): a name that the buffer
            // holds behind one is another user's, not where the text in front ends.
            const auto named = KnownReading(text, run, lineStart, byItsName);
            if (named && !(*named > from && (text[*named - 1] == '.' || text[*named - 1] == '_'))) from = *named;
        }
    }
    first.text.erase(0, from);
    first.place.begin = first.place.end - std::ssize(first.text);
}

void FitRecipientToLength(Source& source, const CallHeader& damaged, CallHeader& header) {
    // Only a length line of digits alone, behind the blanks or the plus that a writer may put in front, that stands
    // whole, ended by CR LF: one that a stray CR split is off by its bytes as well.
    const CallLine& lengthLine = damaged.lines[CallHeader::kLength];
    std::string_view length = lengthLine.text;
    length.remove_prefix(std::min(length.find_first_not_of(kNumberFront), length.size()));
    if (!IsDigits(length) || lengthLine.next != lengthLine.place.end + 2 || length.size() < kFewestLengthDigits) return;
    // A binary has no lines or words: where its bytes end, a recipient begins wherever the mended length lands.
    const bool text = damaged.lines[CallHeader::kType].text != "B";
    CallLine& first = header.lines[CallHeader::kRecipient];
    const std::int64_t floor = std::max(damaged.bodyStart(), first.place.end - kKeptOfLine);
    std::int64_t lineBegin = first.place.begin;
    while (lineBegin > floor && !IsLineEnd(source.At(lineBegin - 1))) --lineBegin;
    // A recipient that begins a line of the text in front, behind the Ctrl-Z that may end it, is where the message
    // begins.
    if (text && BeginsLineAt(source, lineBegin - 1, first.place.begin)) return;
    // Where the length lands in that line or at its edge, the body in front gained or lost bytes rather than its
    // length a digit; where it lands on what begins as a header does, damage hit that header, unless what begins
    // there is this header itself, read from inside the body in front (a binary's bytes, a text whose lines end in LF
    // alone): the line that the length lands in ends where its recipient does.
    const std::int64_t landing = damaged.bodyStart() + ValueOf(length);
    CallLine landed;
    const bool inRecipientLine = ReadLine(source, landing, landed) && landed.place.end == first.place.end;
    if ((landing >= lineBegin && landing <= first.next) || (!inRecipientLine && BeginsLikeHeader(source, landing))) {
        return;
    }
    // A text that lost line feeds is off by as many bytes.
    if (damaged.lines[CallHeader::kType].text == "T" && StrayCrs(source, {damaged.bodyStart(), lineBegin}) > 0) return;
    // A recipient begins in the run of address bytes that ends the line: with a user's name or an area's slash, or, at
    // the run's front, with the digits or signs that a user's name may begin with ("4711_X@BOX.ZER").
    std::int64_t runBegin = first.place.begin;
    while (runBegin > lineBegin && !IsOutsideAddress(source.At(runBegin - 1))) --runBegin;
    std::string line;
    source.AppendTo(line, {runBegin, first.place.end});
    std::optional<std::int64_t> fitting;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const std::int64_t begin = runBegin + static_cast<std::int64_t>(at);
        const std::string mended = std::to_string(begin - damaged.bodyStart());
        // A digit changed reads as bytes that the body in front gained or lost, which the search's reading weighs
        // already: it only gives back bytes that the search cut off the recipient's front ("4711_X" read as "X").
        const bool changed = begin < first.place.begin && OneDigitChanged(mended, length);
        if ((at > 0 && kRecipientFronts.find(line[at]) == kNowhere) ||
            !(OneDigitMore(mended, length) || OneDigitMore(length, mended) || changed) ||
            !IsWellFormedAddress(std::string_view(line).substr(at))) {
            continue;
        }
        if (fitting) return;
        fitting = begin;
    }
    // A word of a text begins behind a blank or a line end: address bytes glued to the text in front begin the
    // recipient.
    const char before = source.At(runBegin - 1);
    const bool glued = text && runBegin > damaged.bodyStart() && before != ' ' && before != '\t' && !IsLineEnd(before);
    if (!fitting || (glued && *fitting > first.place.begin)) return;
    first.text = line.substr(static_cast<std::size_t>(*fitting - runBegin));
    first.place.begin = *fitting;
}

bool BeginsItsLine(Source& source, KnownAddresses& known, const CallHeader& previous, const CallHeader& header) {
    const std::int64_t floor = previous.bodyStart();
    const std::int64_t start = header.start();
    // A recipient that begins its line, behind the Ctrl-Z that may end the text in front, is read where a message
    // begins, whatever else it holds.
    std::int64_t lineFront = start;
    while (lineFront > floor && source.At(lineFront - 1) == '\x1A') --lineFront;
    if (start <= floor || (source.At(lineFront - 1) == '\n' && !IsOutsideAddress(source.At(start)) &&
                           !ReadBehindText(header.lines[CallHeader::kRecipient].text))) {
        return true;
    }
    // A reading that is no address, or has digits or signs in front of its name, which lines of the buffer begin with
    // elsewhere, whole, as recipients or senders do, is a recipient, whatever it holds ("HANS#MEIER@BOX.ZER",
    // "_Q@BOX.ZER", "X3T"): where a length lands on it, its message begins, whatever the bytes in front, even a text's
    // address that would make one with it. A length that damage moved reads a piece of a recipient, or of the text in
    // front glued to one, that no other line begins with. (A shorter address that the buffer holds tells nothing: it
    // may be another user's.)
    const std::string_view recipient = header.lines[CallHeader::kRecipient].text;
    if ((!header.HasWellFormedRecipient() || ReadEarly(recipient)) &&
        known.WholeElsewhere(recipient, IsLineEnd(source.At(start - 1))) > 0) {
        return true;
    }
    const bool text = previous.lines[CallHeader::kType].text == "T";
    // A recipient begins with a user's name or an area's slash: one read with a byte that no address holds in front,
    // as the Ctrl-Z that ends a text, was read where the length landed early. A user's name may begin with digits or
    // signs of an address ("4711_X@BOX.ZER", "_Q@BOX.ZER"): one read so was, where the buffer holds the address behind
    // them elsewhere and not the reading, and one read with signs, where address bytes that hold a name's first byte
    // run on in front of them: glued to a text, a recipient begins as a word does, and a length that ran late lands on
    // a sign inside a name ("K_WAGNER@BOX.ZER" read as "_WAGNER@BOX.ZER"), not behind digits alone ("134" in front of
    // "_2B8@BOX.ZER"). But of a reading that begins a line of the text in front, or stands behind the Ctrl-Z that ends
    // it, no reading takes more bytes: it is the recipient, whatever it begins with (but a Ctrl-Z, below), unless the
    // buffer holds the user's address behind its front elsewhere and not the reading (a buffer holds its areas again
    // and again). A text that gained stray CRs (lone ones that stand alone) lets its length land as many bytes early,
    // on its own last bytes: inside a line of it, a reading with as many digits or signs in front was read so.
    const bool runsOn = RunsOnFromName(source, floor, start);
    const bool ownLine = text && BeginsLineOrBehindText(source, floor, start);
    const auto gainedCrs = [&] {
        return !IsLineEnd(source.At(start - 1)) &&
               std::ssize(recipient) - std::ssize(NameOf(recipient)) == StrayCrs(source, {floor, start});
    };
    // But a text that ends where the length lands as its lines end elsewhere ends there: what follows is the
    // recipient, whatever it begins with ("Gruss, Ute" in front of "1STBOX/Z-NETZ/ALT" or "#INFO@ELBE.ZER"), unless
    // the text gained as many stray CRs.
    const auto endsText = [&] { return text && EndsTextAsElsewhere(source, known, floor, start, recipient); };
    if (ReadEarly(recipient)) {
        const bool doubted =
            ownLine ? !NameOf(recipient).starts_with('/') && HeldInstead(known, recipient, NameOf(recipient))
                    : IsOutsideAddress(recipient.front()) || (!IsDigit(recipient.front()) && runsOn) ||
                          HeldInstead(known, recipient, NameOf(recipient));
        if ((doubted && !endsText()) || (!ownLine && text && gainedCrs())) return false;
    }
    // The address bytes in front of it in its line.
    const std::int64_t bound = std::max(floor, start - kKeptOfLine);
    std::int64_t runBegin = start;
    while (runBegin > bound && !IsOutsideAddress(source.At(runBegin - 1))) --runBegin;
    const bool lineStart = runBegin == floor || (runBegin > bound && IsLineEnd(source.At(runBegin - 1)));
    std::string line;
    source.AppendTo(line, {runBegin, start});
    const std::size_t at = line.size();
    line += header.lines[CallHeader::kRecipient].text;

    // The reading where the length lands is an address that the buffer holds nowhere else, while the address bytes of
    // its line from some place in front of it on make one that it holds: the whole run ("HANSANNA@BOX.ZER" where the
    // buffer holds it), or what a text's last word glued to it leaves ("ANNA@BOX.ZER" behind "MFG HANS", read as
    // "NA@BOX.ZER"), or a user's name that it holds, where that name begins as a word does or behind digits or signs
    // ("+1" in front of "HANS@LINK-K.ZER", read as "ANS@LINK-K.ZER"): behind a capital, a word may end in a name's
    // first capitals ("UP" in front of "KRAUSE@FLOBOX.ZER", where the buffer holds "PKRAUSE@DORFBOX.ZER"). A binary has
    // no words: only its whole run tells, and so does it for an area, whose front may be a run of slashes
    // ("//" in front of "/Z-NETZ/ALT", beside a line that begins "//Z-NETZ/ALT"). (A shorter reading tells nothing:
    // the buffer may hold "X@Y.DE" and "MAX@Y.DE".)
    const bool wellFormed = header.HasWellFormedRecipient();
    const std::size_t slash = line.find('/');
    const std::size_t widest = slash == kNowhere ? 0 : slash;
    if (wellFormed && widest < at && known.Complete()) {
        const std::string_view reading = std::string_view(line).substr(at);
        const bool itself = BeginsLine(line, at, lineStart);
        const bool readingUnknown = known.Elsewhere(reading, itself) == 0;
        const bool nameUnknown = readingUnknown && known.NameElsewhere(reading, itself) == 0;
        for (std::size_t from = std::max(widest, line.size() - std::min(line.size(), kLongestKnown));
             readingUnknown && from < at && ((text && !reading.starts_with('/')) || from == widest); ++from) {
            const std::string_view longer = std::string_view(line).substr(from);
            if (!IsWellFormedAddress(longer)) continue;
            // Copies of this stretch hold the same address bytes behind the same bytes as here: they tell nothing.
            const std::uint64_t front = BytesInFront(source, runBegin + static_cast<std::int64_t>(from));
            if (known.ElsewhereApart(longer, front) > 0 ||
                (nameUnknown && (from == widest || !BeginsName(line[from - 1])) &&
                 known.NameElsewhereApart(longer, front) > 0)) {
                return false;
            }
        }
    }
    const bool atLineStart = IsLineEnd(source.At(start - 1));
    // In a text that lost line feeds, the length runs as many bytes late, or fewer, as the text holds stray CRs: where
    // the address bytes in front of what is read here begin a line of the text, as a user's name does, and make one
    // address with it, while neither they nor the reading are one that the buffer holds elsewhere, the length ran
    // into a user's address that begins its line. (A text may end in a line of capitals, or in an area name quoted
    // without a line end in front of an area recipient.)
    const std::string_view front = std::string_view(line).substr(0, at);
    if (wellFormed && text && !front.empty() && BeginsLineAt(source, floor, runBegin) && BeginsName(front.front()) &&
        IsWellFormedAddress(line) && known.Elsewhere(std::string_view(line).substr(at), false) == 0 &&
        known.Elsewhere(front, false) == 0 && StrayCrs(source, {floor, runBegin}) >= start - runBegin) {
        return false;
    }
    if (wellFormed && (atLineStart || !text)) return true;
    CallHeader whole = header;
    CallLine& first = whole.lines[CallHeader::kRecipient];
    first.text = line;
    first.place.begin = runBegin;
    FitRecipient(whole, known, false, lineStart);
    if (!whole.HasWellFormedRecipient()) return true;
    // A reading that is no address ran late where the address bytes in front make one with it. But the check lets a
    // recipient hold bytes that no address holds ("HANS#MEIER@BOX.ZER"): behind a text, one with no address bytes in
    // front, as a word begins, or behind address bytes that hold an "@" (an address that ends the text: a recipient
    // holds one), whose own front cut off behind such a byte leaves an address, stands as it is, and so does one that
    // begins a line of the text or stands behind its Ctrl-Z, as above; so does, behind a text or a binary, a user's
    // address with such bytes that begins as a user's name does, a capital and another address byte, behind a byte
    // that no address holds or the digits that end a text ("4711" in front of "HANS#MEIER@BOX.ZER"): bytes of a body
    // that a length landed early on begin so only by chance. None stands where a Ctrl-Z that ends a text lies in it,
    // or it reads as bytes of a text, as above. Else a binary ends in any bytes: there what a length lands on must be
    // an address.
    // A body may end in an address without a line end, in front of a recipient that is no address ("/BIONIC/SYSOP"
    // in front of "SYSOP"): where the buffer holds that ending elsewhere at the start of a line, and the two glued
    // together nowhere else, the reading stands.
    if (!wellFormed) {
        const std::string_view glued = whole.lines[CallHeader::kRecipient].text;
        // The address bytes in front of the reading that the whole one begins with: none where the fit cut its front
        // behind where the length lands.
        const std::string_view ending =
            whole.start() < start ? std::string_view(line).substr(static_cast<std::size_t>(whole.start() - runBegin),
                                                                  static_cast<std::size_t>(start - whole.start()))
                                  : std::string_view();
        const bool gluedItself = IsLineEnd(source.At(whole.start() - 1));
        if (!recipient.empty() && known.Complete() && IsWellFormedAddress(ending) &&
            known.Elsewhere(ending, false) > 0 && known.Elsewhere(glued, gluedItself) == 0) {
            return true;
        }
        if (whole.start() > start && endsText()) return true;
        const bool beginsAsWord = runBegin == start || front.find('@') != kNowhere;
        const bool cutsOwnFront = whole.start() > start && IsOutsideAddress(source.At(whole.start() - 1));
        const char before = source.At(start - 1);
        const bool beginsAsName = whole.start() > start && HoldsOddBytes(recipient) && BeginsName(recipient.front()) &&
                                  !IsOutsideAddress(recipient[1]) && (IsOutsideAddress(before) || IsDigit(before));
        return whole.start() == start || (recipient.find('\x1A') == kNowhere && !ReadBehindText(recipient) &&
                                          ((text && (ownLine || (beginsAsWord && cutsOwnFront))) || beginsAsName));
    }
    if (whole.start() >= start) return true;
    // A name glued to a colon or the Ctrl-Z that ends the text in front is the recipient that the length ran into. A
    // text that lost line feeds has as many stray CRs as its length runs late, into a recipient that began its line.
    return !BeginsGluedToText(source, floor, whole.start()) &&
           !(BeginsLineAt(source, floor, whole.start()) &&
             StrayCrs(source, {floor, whole.start()}) == start - whole.start());
}

bool LostOneLineFeed(Source& source, Stretch text) {
    std::int64_t pairs = 0;
    std::int64_t lone = 0;
    for (std::int64_t at = text.begin; at < text.end; ++at) {
        const char c = source.At(at);
        if (c == '\r' && at + 1 < text.end && source.At(at + 1) == '\n') {
            ++pairs;
            ++at;
        } else if (c == '\r' && !IsLineEnd(source.At(at + 1))) {
            ++lone;
        } else if (c == '\n') {
            return false;
        }
    }
    return pairs > 0 && lone == 1;
}

bool FindFittingHeader(Source& source, KnownAddresses& known, std::int64_t offset,
                       const std::function<bool(const CallHeader&)>& fits, CallHeader& header) {
    // The last eight lines, the oldest at `first`.
    CallHeader window;
    if (!ReadCallHeader(source, offset, window)) return false;
    for (std::size_t first = 0;; first = (first + 1) % CallHeader::kLineCount) {
        const auto line = [&](std::size_t index) -> CallLine& {
            return window.lines[(first + index) % CallHeader::kLineCount];
        };
        if (IsType(line(CallHeader::kType))) {
            for (std::size_t index = 0; index < CallHeader::kLineCount; ++index) header.lines[index] = line(index);
            FitRecipient(header, known, true);
            if (!header.lines[CallHeader::kRecipient].text.empty() && header.IsSound() && header.BodyLength() &&
                fits(header)) {
                return true;
            }
        }
        if (!ReadLine(source, line(CallHeader::kLength).next, line(0))) return false;
    }
}

namespace {

bool ReadsLikeHeader(Source& source, std::int64_t offset, bool lfEnds) {
    CallHeader header;
    for (std::size_t read = 0; read <= CallHeader::kDate; ++read) {
        if (!ReadLine(source, read == 0 ? offset : header.lines[read - 1].next, header.lines[read], lfEnds)) {
            return false;
        }
    }
    if (IsDate(header.lines[CallHeader::kDate].text)) return true;
    // Or a recipient that begins right there, and its line or a sender two lines on.
    if (!header.HasWellFormedRecipient()) return false;
    if (offset == 0 || BeginsLineAt(source, 0, offset)) return true;
    const std::string_view sender = header.lines[CallHeader::kSender].text;
    return IsOutsideAddress(source.At(offset - 1)) && !sender.starts_with('/') &&
           IsWellFormedAddress(sender.substr(0, sender.find(' ')));
}

}  // namespace

bool BeginsLikeHeader(Source& source, std::int64_t offset) {
    return ReadsLikeHeader(source, offset, false) || ReadsLikeHeader(source, offset, true);
}

bool IsPlainLength(const CallLine& line) { return IsDigits(line.text) && line.next == line.place.end + 2; }

bool BeginsAsRecipient(Source& source, std::int64_t offset) {
    if (offset >= source.size() || kRecipientFronts.find(source.At(offset)) == kNowhere) return false;
    if (offset + 1 >= source.size() || IsOutsideAddress(source.At(offset + 1))) return false;
    return offset == 0 || IsOutsideAddress(source.At(offset - 1));
}

std::optional<Stretch> DamagedMessageBody(Source& source, std::int64_t offset, std::int64_t trailer) {
    CallLine line;
    for (std::size_t read = 0; read < kMostDamagedLines; ++read, offset = line.next) {
        if (!ReadLine(source, offset, line)) return std::nullopt;
        if (read + 1 < kFewestDamagedLines) continue;
        // A length line that lost its CR ends at its LF, and the body begins behind that.
        const std::size_t digits = std::min(line.text.find_first_not_of("0123456789"), line.text.size());
        const bool heldWhole = std::ssize(line.text) == line.place.end - line.place.begin;
        const bool lostCr = heldWhole && digits > 0 && digits < line.text.size() && line.text[digits] == '\n';
        if (!lostCr && !IsDigits(line.text)) continue;
        const std::int64_t body = lostCr ? line.place.begin + static_cast<std::int64_t>(digits) + 1 : line.next;
        const std::int64_t end = body + ValueOf(std::string_view(line.text).substr(0, digits));
        if (end > body && end <= source.size() && (end >= trailer || IsSoundHeaderAt(source, end))) {
            return Stretch{body, end};
        }
    }
    return std::nullopt;
}

namespace {

// Whether the sender is an address, with a "." behind its "@", that a real name may follow behind a blank.
bool HasSenderAddress(const CallHeader& header) {
    const std::string_view sender = header.lines[CallHeader::kSender].text;
    const std::string_view address = sender.substr(0, sender.find(' '));
    const std::size_t at = address.find('@');
    return at != kNowhere && address.find('.', at) != kNowhere;
}

// Whether the eight lines are a header that passes every check, once the first is cut behind its last blank or small
// letter and its recipient fitted as behind any other damage; a sender may carry a real name, as everywhere else.
bool TakeCandidate(CallHeader& header, KnownAddresses& known) {
    CallLine& first = header.lines[CallHeader::kRecipient];
    const std::size_t cut = first.text.find_last_of(kNotInRecipient);
    // What is left begins a line where it was the whole line or stood behind an LF.
    const bool lineStart =
        cut == kNowhere ? std::ssize(first.text) == first.place.end - first.place.begin : first.text[cut] == '\n';
    first.text.erase(0, cut + 1);
    first.place.begin = first.place.end - std::ssize(first.text);
    FitRecipient(header, known, true, lineStart);
    return !first.text.empty() && header.IsSound() && HasSenderAddress(header) && header.BodyLength() &&
           header.lines[CallHeader::kMessageId].text.find('@') != kNowhere;
}

}  // namespace

bool FindCallHeader(Source& source, KnownAddresses& known, std::int64_t offset, CallHeader& header) {
    if (!ReadCallHeader(source, offset, header)) return false;
    // A window of eight lines slides on until its seventh is a type and the rest fits.
    while (!IsType(header.lines[CallHeader::kType]) || !TakeCandidate(header, known)) {
        offset = header.bodyStart();
        std::rotate(header.lines.begin(), header.lines.begin() + 1, header.lines.end());
        if (!ReadLine(source, offset, header.lines.back())) return false;
    }
    return true;
}

}  // namespace vlm::repair
