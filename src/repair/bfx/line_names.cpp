#include "repair/bfx/line_names.h"

#include <algorithm>

#include "platform/codepage.h"

namespace vlm::repair {

// Names are short: a search of its own finds the colon sooner than the library's.
std::size_t ColonFrom(std::string_view text, std::size_t from) {
    const auto colon = std::ranges::find(text.substr(std::min(from, text.size())), ':');
    return colon == text.end() ? std::string_view::npos : static_cast<std::size_t>(colon - text.begin());
}

namespace {

bool IsWriterColon(std::string_view text, std::size_t colon) {
    return colon + 1 == text.size() || text[colon + 1] == ' ' || text[colon + 1] == '\t';
}

// A value may follow a name of the format right behind its colon ("LEN:715"), unless it begins with a letter: then the
// name and colon may be a body's end, glued to a line of its own ("EMP:X-Charset: IBM437").
// `formatName` tells whether the name in front is one of the format's, asked only where that decides.
template <typename FormatName>
bool IsHeaderColon(std::string_view text, std::size_t colon, FormatName formatName) {
    return IsWriterColon(text, colon) || (!IsLetter(text[colon + 1]) && formatName());
}

// Whether damage may have made the name of the kind: one or two bytes came in, one took a letter's place, or one was
// lost.
bool NearName(std::string_view name, std::string_view kind) {
    const auto upper = [](char c) { return IsSmall(c) ? static_cast<char>(c - 'a' + 'A') : c; };
    if (name.size() == kind.size()) {
        std::size_t differing = 0;
        for (std::size_t at = 0; at < name.size(); ++at) differing += upper(name[at]) != kind[at];
        return differing == 1;
    }
    if (name.size() + 1 < kind.size() || name.size() > kind.size() + 2) return false;
    // The letters of the shorter one stand in the longer one in their order.
    const std::string_view shorter = name.size() < kind.size() ? name : kind;
    const std::string_view longer = name.size() < kind.size() ? kind : name;
    std::size_t matched = 0;
    for (const char c : longer) matched += matched < shorter.size() && upper(c) == upper(shorter[matched]);
    return matched == shorter.size();
}

// The mandatory kind whose name damage may have made of this one, where it is none of the format's. Their names are
// three letters long, so such a name has two to five. The lines of a log or a list repeat their names: the last
// answer is kept.
Kind NearMandatory(std::string_view name) {
    if (name.size() < 2 || name.size() > 5) return Kind::Unknown;
    std::uint64_t word = name.size();
    for (const char c : name) word = word << 8 | static_cast<unsigned char>(IsSmall(c) ? c - 'a' + 'A' : c);
    thread_local std::uint64_t lastWord = 0;
    thread_local Kind lastKind = Kind::Unknown;
    if (word == lastWord) return lastKind;
    Kind near = Kind::Unknown;
    for (const Kind kind : kMandatoryKinds) {
        if (NearName(name, Describe(kind).name)) {
            near = kind;
            break;
        }
    }
    if (near != Kind::Unknown && FormatNameAtEnd(name) == name.size()) near = Kind::Unknown;
    lastWord = word;
    lastKind = near;
    return near;
}

}  // namespace

void Judge(std::string_view text, bool strayEnd, std::optional<bool> controls, Named& line) {
    line = {};
    line.cut = strayEnd;
    const bool control = controls.value_or(false) || (!controls && HasControl(text));
    line.damaged = strayEnd || control;
    const std::size_t colon = ColonFrom(text, 0);
    line.foreign = true;
    if (colon == std::string_view::npos) {
        // A lone separator ends a body's line as well; only a word of name characters may be the front of a name.
        line.word = !text.empty() && std::ranges::all_of(text, IsNameCharacter);
        line.text = !control && (!strayEnd || !line.word);
        return;
    }
    const std::string_view name = text.substr(0, colon);
    line.named = true;
    line.kind = KindOfName(name);
    line.wellNamed = !name.empty() && IsLetter(name.front()) && std::ranges::all_of(name, IsNameCharacter);
    line.foreign = !line.wellNamed || control;
    line.writerForm = IsHeaderColon(text, colon, [&] { return IsFormatName(name); });
    if (line.kind == Kind::Length) line.length = LenientNumber(text.substr(colon + 1));
    const std::string_view value = Trimmed(text.substr(colon + 1));
    // A name of none of the format's that damage may have made of a mandatory one stands for it where a header lacks
    // that kind; of "LEN", only with digits alone, which give its length.
    if (line.kind == Kind::Unknown) {
        const Kind near = NearMandatory(name);
        if (near != Kind::Unknown &&
            (near != Kind::Length || (!value.empty() && std::ranges::all_of(value, IsDigit)))) {
            line.nearKind = near;
            if (near == Kind::Length) line.nearLength = ReadNumber(value);
        }
    }
    if (line.kind == Kind::Recipient)
        line.mailType = text.find('@', colon) == std::string_view::npos ? kAreaMail : kPersonalMail;
}

std::vector<Inside> NamesInside(std::string_view text) {
    std::vector<Inside> found;
    for (std::size_t colon = ColonFrom(text, 0); colon != std::string_view::npos; colon = ColonFrom(text, colon + 1)) {
        std::size_t run = colon;
        while (run > 0 && IsNameCharacter(text[run - 1])) --run;
        const std::string_view name = text.substr(run, colon - run);
        std::size_t known = 0;
        if (!IsHeaderColon(text, colon, [&] { return (known = FormatNameAtEnd(name)) > 0; })) continue;
        if (known == 0) known = FormatNameAtEnd(name);
        // A dash joins a writer's own name to one of the format's ("X-Mailer").
        if (known > 0 && known < name.size() && name[name.size() - known - 1] == '-') known = 0;
        // A blank in front parts the words of a text; a body's end clings.
        const auto clings = [&](std::size_t at) { return at > 0 && text[at - 1] != ' ' && text[at - 1] != '\t'; };
        // A text may end in blanks behind its words, without a line end ("Gruss aus der Box "), but a quote's mark
        // stands in front of the blank of a quoted line ("> EMP: ...", "HM> ABS: ...").
        const auto behindWords = [&](std::size_t at) {
            const std::size_t word = text.substr(0, at).find_last_not_of(" \t");
            return word != std::string_view::npos && text[word] != '>';
        };
        if (known == 0) {
            // A word in capitals or one that begins with a capital, behind a word of small letters ("BoxX-Q.V"),
            // also behind the dot that ends it ("Soundkarte.X-QV-NTP"), or else at the first letter of the name
            // characters: a name begins with one, and digits or a dash in front are a text's ("4711X-Gate").
            // Behind a blank, only where no colon stands in front: the last words of a text may be glued to a writer's
            // line ("Gruss X-Mailer: ..."), but behind a colon, it is a word of a value ("BET: Re: Treffen").
            std::size_t at = run;
            while (at < colon && !IsLetter(text[at])) ++at;
            for (std::size_t i = run + 1; i < colon; ++i) {
                const bool sentenceEnd = i >= run + 2 && text[i - 1] == '.' && IsSmall(text[i - 2]);
                if (IsCapital(text[i]) && (IsSmall(text[i - 1]) || sentenceEnd)) at = i;
            }
            // Behind bytes that no text's line holds, a binary body's, the name characters in front of the "X-" that
            // begins a writer's own name are that body's last bytes ("AX-Charset"), unless a dash joins them to it
            // ("U-X-Newsreader").
            if (HasControl(text.substr(0, run))) {
                std::size_t own = name.find("X-", at - run + 1);
                while (own != std::string_view::npos && name[own - 1] == '-') own = name.find("X-", own + 1);
                if (own != std::string_view::npos) at = run + own;
            }
            const bool behindText = at > 0 && text.substr(0, at).find(':') == std::string_view::npos;
            if (at < colon && IsCapital(text[at]) && (clings(at) || behindText)) found.push_back({at, false});
        } else if (colon > known && (clings(colon - known) || behindWords(colon - known))) {
            found.push_back({colon - known, true});
        }
    }
    return found;
}

bool CutsName(Source& source, std::int64_t start, std::string& text) {
    // A name and a stray separator's bytes, or a name cut and the one it joins, fit in twice the longest name behind
    // the place. Without a colon there, it begins no name that could be cut: mostly the bytes at hand tell.
    const Stretch behind{start, std::min(source.size(), start + 2 * kLongestName)};
    if (const std::string_view bytes = source.Front(behind);
        std::ssize(bytes) == behind.end - behind.begin && bytes.find(':') == std::string_view::npos)
        return false;
    text.clear();
    source.AppendTo(text, {std::max<std::int64_t>(start - kLongestName, 0), start});
    const auto front = text.size();
    source.AppendTo(text, behind);
    std::erase_if(text, [&, at = std::size_t{0}](char c) mutable { return at++ >= front && IsLineEnd(c); });
    const std::string_view after = std::string_view(text).substr(front);
    const std::size_t colon = after.find(':');
    return colon != std::string_view::npos &&
           Bfx_CutsName(std::string_view(text).substr(0, front), after.substr(0, colon));
}

namespace {

constexpr std::size_t kMostNames = 1024;  // a buffer of many writers: enough to know the common ones
constexpr std::int64_t kMostName = 64;

}  // namespace

void OwnNames::Learn(const std::vector<HeaderLine>& lines) {
    int types = 0;
    for (const HeaderLine& line : lines) {
        if (line.kind == Kind::Recipient)
            types |= line.value().find('@') != std::string_view::npos ? kPersonalMail : kAreaMail;
    }
    mixesMail_ = mixesMail_ || types == kAnyMail;
    for (const HeaderLine& line : lines) {
        const std::size_t colon = line.text.find(':');
        if (names_.size() >= kMostNames) return;
        if (line.kind == Kind::Unknown && colon != std::string::npos && colon > 0)
            names_.insert(platform::UpperName(std::string_view(line.text).substr(0, colon)));
    }
}

void OwnNames::ReadBuffer(Source& source) {
    read_ = true;
    struct Line {
        std::string name;
        std::int64_t at;
    };
    constexpr std::size_t kMostLines = 256;  // more lines of names than a header holds: a body's
    std::vector<Line> block;
    bool length = false;
    std::string line;  // the line's first bytes, enough for its name and colon
    std::int64_t lineStart = 0;
    std::int64_t lineSize = 0;
    const auto endLine = [&] {
        if (!line.empty() && line.back() == '\r' && line.size() == static_cast<std::size_t>(lineSize))
            line.pop_back(), --lineSize;
        const std::size_t colon = line.find(':');
        const std::string_view name = std::string_view(line).substr(0, colon);
        if (lineSize == 0 || colon == std::string::npos || colon == 0 || block.size() >= kMostLines ||
            !std::ranges::all_of(name, IsNameCharacter)) {
            // Only an empty line ends a header.
            for (Line& held : block) {
                if (!length || lineSize != 0 || anywhere_.size() >= kMostNames) break;
                Held& names = anywhere_[std::move(held.name)];
                if (names.count < 2) names.lines[names.count] = held.at;
                ++names.count;
            }
            block.clear();  // a block begins behind it
            length = false;
            return;
        }
        const Kind kind = KindOfName(name);
        length = length || kind == Kind::Length;
        if (kind == Kind::Unknown) block.push_back({platform::UpperName(name), lineStart});
    };
    for (std::int64_t offset = 0; offset < source.size();) {
        const std::string_view bytes = source.Front({offset, source.size()});
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
            if (line.size() <= static_cast<std::size_t>(kMostName))
                line.append(bytes.substr(at, std::min(end - at, kMostName + 1 - line.size())));
            lineSize += static_cast<std::int64_t>(end - at);
            if (end == bytes.size()) break;
            endLine();
            line.clear();
            lineSize = 0;
            lineStart = offset + static_cast<std::int64_t>(end) + 1;
            at = end + 1;
        }
        offset += static_cast<std::int64_t>(bytes.size());
    }
}

// Not counting the line of the name itself, which damage glued to the text in front ("GrussZNETZ-CONV: 3.8").
int OwnNames::HeldElsewhere(const std::string& name, std::int64_t at) const {
    const auto found = anywhere_.find(name);
    if (found == anywhere_.end()) return 0;
    const Held& held = found->second;
    return held.count - static_cast<int>(std::ranges::count(held.lines, at));
}

bool OwnNames::Holds(Source& source, std::string_view name, std::int64_t at) {
    const std::string upper = platform::UpperName(name);
    if (names_.contains(upper)) return true;
    if (!read_) ReadBuffer(source);
    return HeldElsewhere(upper, at) > 0;
}

std::int64_t OwnNames::NameStart(Source& source, std::int64_t start, std::int64_t from, std::string& text) {
    std::int64_t front = start;
    while (front > from && start - front < kMostName && IsNameCharacter(source.At(front - 1))) --front;
    if (front == start) return start;
    text.clear();
    source.AppendTo(text, {front, std::min(source.size(), start + kMostName)});
    const std::size_t colon = text.find(':');
    const auto inFront = static_cast<std::size_t>(start - front);
    if (colon == std::string::npos || colon <= inFront) return start;
    const std::string_view name = std::string_view(text).substr(0, colon);
    if (!std::ranges::all_of(name, IsNameCharacter) || IsFormatName(name.substr(inFront))) return start;
    // The longest of them; not where a dash ends the part in front, as a text may end in a word with a dash.
    if (name[inFront - 1] == '-') return start;
    for (std::size_t at = 0; at < inFront; ++at) {
        if (names_.contains(platform::UpperName(name.substr(at)))) return front + static_cast<std::int64_t>(at);
    }
    // A header read before names its first line so: it stands ("OK" and "Organisation: Dorfbox").
    const std::string landed = platform::UpperName(name.substr(inFront));
    if (names_.contains(landed)) return start;
    // Else the headers anywhere decide, where they hold the longer name more often than the one where it landed.
    if (!read_) ReadBuffer(source);
    const int landings = HeldElsewhere(landed, -1);
    for (std::size_t at = 0; at < inFront; ++at) {
        const std::int64_t begin = front + static_cast<std::int64_t>(at);
        if (HeldElsewhere(platform::UpperName(name.substr(at)), begin) > landings) return begin;
    }
    return start;
}

}  // namespace vlm::repair
