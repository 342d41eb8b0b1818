#include "repair/bfx/same_end.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "repair/bfx/header.h"

namespace vlm::repair {
namespace {

// The recipients of some lines: the types of mail they make, and whether one is neither a user's address nor an area's
// name ("EMP: 60"). `text` is room to read them into.
struct Recipients {
    int types = 0;
    bool stray = false;
    bool only = false;  // the lines are recipients' only
};

Recipients RecipientsIn(Source& source, Stretch lines, std::string& text) {
    constexpr std::int64_t kMostRead = 32 * 1024;
    text.clear();
    source.AppendTo(text, {lines.begin, std::min(lines.end, lines.begin + kMostRead)});
    Recipients found;
    found.only = true;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", begin), text.size());
        const std::string_view line = std::string_view(text).substr(begin, end - begin);
        begin = end + 1;
        const std::size_t colon = ColonFrom(line, 0);
        if (colon == std::string_view::npos || KindOfName(line.substr(0, colon)) != Kind::Recipient) {
            found.only = found.only && line.empty();
            continue;
        }
        const std::string_view value = Trimmed(line.substr(colon + 1));
        const bool address = value.find('@') != std::string_view::npos;
        found.types |= address ? kPersonalMail : kAreaMail;
        found.stray |= !address && !value.starts_with('/');
    }
    return found;
}

// The line that ends right in front of `start` with CR LF, as a text's lines do, where it is one of the format's: as
// read, its kind and whether it is a recipient that is neither a user's address nor an area's name.
struct LineInFront {
    Kind kind = Kind::Unknown;
    bool stray = false;
};

LineInFront ReadLineInFront(Source& source, std::int64_t start, std::string& text) {
    if (start < 2 || source.At(start - 1) != '\n' || source.At(start - 2) != '\r') return {};
    const std::int64_t end = start - 2;
    std::int64_t begin = end;
    while (begin > 0 && end - begin < kExaminedCharacters && !IsLineEnd(source.At(begin - 1))) --begin;
    const Recipients recipients = RecipientsIn(source, {begin, end}, text);
    const std::size_t colon = ColonFrom(text, 0);
    if (colon == std::string::npos) return {};
    return {KindOfName(std::string_view(text).substr(0, colon)), recipients.stray};
}

// Of readings that end at the same empty line, an earlier one's lines in front of a later one are the end of the
// body in front, as quoted lines are, or the header's own first lines. They are doubtful where they hold a recipient
// that no header holds, and so is every reading in front of them. Lines that hold recipients only are doubtful too
// where those make a type of mail that the later one's own do not (unless a header read sends one message both to users
// and to areas: this buffer's writers mix the two), or where they stand right behind a quoted line (one of the
// format's that no reading holds, or a recipient that no header holds), unless the length in front points within a
// byte or two of them.
void MarkDoubtful(Source& source, std::int64_t pointed, bool mixesMail, Places& places,
                  const std::vector<std::size_t>& order) {
    constexpr std::int64_t kSlip = 2;
    std::string text;
    for (std::size_t group = 0, behind = 0; group < order.size(); group = behind) {
        const std::int64_t bodyStart = places.starts[order[group]].bodyStart;
        while (behind < order.size() && places.starts[order[behind]].bodyStart == bodyStart) ++behind;
        if (behind - group < 2) continue;
        // From the latest back, the later one's own recipients are those of the one behind it and of its lines in
        // front of that one.
        bool stray = false;
        int own = RecipientsIn(source, {places.starts[order[behind - 1]].start, bodyStart}, text).types;
        for (std::size_t k = behind - 1; k-- > group;) {
            MessageStart& earlier = places.starts[order[k]];
            const Recipients front = RecipientsIn(source, {earlier.start, places.starts[order[k + 1]].start}, text);
            stray = stray || front.stray;
            const bool vouched = std::abs(earlier.start - pointed) <= kSlip;
            const bool otherMail = !mixesMail && own != 0 && (front.types & ~own) != 0;
            // The line in front matters only where nothing else decides, as few readings' lines are recipients only.
            const auto quoted = [&] {
                const LineInFront quote = ReadLineInFront(source, earlier.start, text);
                return quote.stray || (k == group && quote.kind != Kind::Unknown);
            };
            earlier.doubtful = stray || (!vouched && front.only && (otherMail || quoted()));
            own |= front.types;
        }
    }
}

// The names of the lines in the stretch, in capitals, each with where its line begins; an empty one for a line without.
void NamesIn(Source& source, Stretch lines, std::string& text,
             std::vector<std::pair<std::string, std::int64_t>>& names) {
    constexpr std::int64_t kMostRead = 32 * 1024;
    text.clear();
    source.AppendTo(text, {lines.begin, std::min(lines.end, lines.begin + kMostRead)});
    names.clear();
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", begin), text.size());
        const std::string_view line = std::string_view(text).substr(begin, end - begin);
        if (!line.empty()) {
            const std::size_t colon = ColonFrom(line, 0);
            names.emplace_back(
                colon == std::string_view::npos ? std::string() : platform::UpperName(line.substr(0, colon)),
                lines.begin + static_cast<std::int64_t>(begin));
        }
        begin = end + 1;
    }
}

// Where the run of named lines begins that the line at `start` is one of, reading back no farther than `from`: behind
// a line that holds no name as the writers make them, as a text's lines mostly do. None where more lines of it stand
// in front than a header's examined ones, as in a list or a log: they are no header's first lines.
std::optional<std::int64_t> RunStart(Source& source, std::int64_t start, std::int64_t from, std::string& text) {
    for (std::size_t count = 0; start > from && source.At(start - 1) == '\n'; ++count) {
        if (count == kExaminedLines) return std::nullopt;
        const std::int64_t end = start - (start - 2 >= from && source.At(start - 2) == '\r' ? 2 : 1);
        std::int64_t begin = end;
        while (begin > from && end - begin < kExaminedCharacters && !IsLineEnd(source.At(begin - 1))) --begin;
        text.clear();
        source.AppendTo(text, {begin, end});
        const std::size_t colon = ColonFrom(text, 0);
        if (begin == end || colon == std::string::npos || colon == 0 || !IsLetter(text.front()) ||
            !std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), IsNameCharacter))
            break;
        start = begin;
    }
    return start;
}

// Of readings that end at the same empty line, a later one is that header read late where each line in front of it,
// back to the first of their run of named lines, is of a kind that none of its own lines is: one of the format's, or a
// writer's own that another header of the buffer names so. Those lines complete the header, as its own first lines
// do, where a text's last lines that read as a header's mostly quote the kinds that it holds ("EMP: ...") or name a
// line as no header does ("Fon: ...").
void MarkLate(Source& source, std::int64_t from, Places& places, OwnNames& names,
              const std::vector<std::size_t>& order) {
    std::string text;
    std::vector<std::pair<std::string, std::int64_t>> lines;
    std::vector<std::pair<std::string, std::int64_t>> all;
    std::unordered_map<std::string, std::size_t> last;
    for (std::size_t group = 0, behind = 0; group < order.size(); group = behind) {
        const std::int64_t bodyStart = places.starts[order[group]].bodyStart;
        while (behind < order.size() && places.starts[order[behind]].bodyStart == bodyStart) ++behind;
        if (behind - group < 2) continue;
        const std::optional<std::int64_t> run = RunStart(source, places.starts[order[group]].start, from, text);
        if (!run) continue;
        // The lines as read from each reading's start on, where a header would begin inside a line.
        std::int64_t at = *run;
        all.clear();
        for (std::size_t k = group; k <= behind; ++k) {
            const std::int64_t to = k < behind ? places.starts[order[k]].start : bodyStart;
            if (to <= at) continue;
            NamesIn(source, {at, to}, text, lines);
            std::ranges::move(lines, std::back_inserter(all));
            at = to;
        }
        // A line in front is of a kind that none of a reading's own lines is where its name stands last in front of
        // them. The readings come in their order, so the lines in front of one are those in front of the one before
        // and more; once one of them is of no kind that completes a header, none of the later ones is read late.
        last.clear();
        for (std::size_t line = 0; line < all.size(); ++line) last[all[line].first] = line;
        std::size_t own = 0;
        std::size_t reach = 0;  // the last place among the lines of a name of those in front
        bool completes = true;
        for (std::size_t k = group + 1; k < behind; ++k) {
            MessageStart& later = places.starts[order[k]];
            for (; own < all.size() && all[own].second < later.start; ++own) {
                const auto& [name, begin] = all[own];
                completes = completes && !name.empty() &&
                            (KindOfName(name) != Kind::Unknown || names.Holds(source, name, begin));
                if (!completes) break;
                reach = std::max(reach, last[name]);
            }
            later.late = completes && own > 0 && reach < own;
        }
    }
}

}  // namespace

void Bfx_MarkSameEnd(Source& source, std::int64_t from, std::int64_t pointed, Places& places, OwnNames& names) {
    // Sorted with their keys at hand, as a long stretch's places are many.
    struct Keyed {
        std::int64_t bodyStart;
        std::int64_t start;
        std::size_t place;
    };
    std::vector<Keyed> keyed(places.starts.size());
    for (std::size_t i = 0; i < keyed.size(); ++i) keyed[i] = {places.starts[i].bodyStart, places.starts[i].start, i};
    std::ranges::sort(keyed, {}, [](const Keyed& k) { return std::pair(k.bodyStart, k.start); });
    std::vector<std::size_t> order(keyed.size());
    for (std::size_t k = 0; k < keyed.size(); ++k) order[k] = keyed[k].place;
    keyed = {};
    MarkDoubtful(source, pointed, names.MixesMail(), places, order);
    MarkLate(source, from, places, names, order);
}

}  // namespace vlm::repair
