#include "repair/bfx/scan.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <string>
#include <unordered_set>
#include <utility>

#include "platform/process.h"
#include "repair/bfx/checks.h"
#include "repair/bfx/line_names.h"
#include "repair/bfx/places.h"
#include "repair/resync.h"

namespace vlm::repair {
namespace {

// The messages of a buffer one after the other. Where a length leads to a header with every mandatory kind, or to
// the end of the file, that is where the next message begins; only where one does not, the reading that explains
// the most of the stretch behind is chosen, up to where a sound run of lengths begins again.
class Messages {
public:
    explicit Messages(Source& source) : source_(source) {}

    // The message behind `current`, or the first one, into `next`, whose storage it reuses; one that begins at the
    // file's size when none is left. `current` has been checked: its lines are as the repair writes them.
    void Next(const BfxHeader* current, BfxHeader& next) {
        if (current != nullptr) names_.Learn(current->lines);
        if (!chosen_.empty() || !Follow(current, next)) {
            std::swap(next, chosen_.front());
            chosen_.pop_front();
        }
    }

private:
    // False when the length does not lead to a whole header, nor to the end of the file.
    bool Follow(const BfxHeader* current, BfxHeader& next) {
        const std::int64_t expected = current == nullptr ? 0 : current->Following();
        if (current != nullptr && expected == source_.size()) {
            next.lines.clear();
            next = {.place = {expected, expected}, .lines = std::move(next.lines)};
            return true;
        }
        if (expected >= 0 && expected < source_.size() &&
            Bfx_ReadHeader(source_, expected, kMandatoryKinds.size(), next) && !LandsInsideName(next) &&
            !RunsTogether(next)) {
            // The same lines from where a writer's name begins, where the length lands inside it.
            if (const std::int64_t begin =
                    names_.NameStart(source_, expected, current == nullptr ? 0 : current->place.end, text_);
                begin < expected)
                static_cast<void>(Bfx_ReadHeader(source_, begin, kMandatoryKinds.size(), next));
            next.whole = true;
            return true;
        }
        Resynchronise(current);
        return false;
    }

    // A header whose empty line damage took runs on into the next one: its lines repeat kinds that may not repeat,
    // and the last of them hold a whole header of their own (lacking one mandatory kind at most), behind a LEN line of
    // the first.
    static bool RunsTogether(const BfxHeader& header) {
        std::array<int, kHeaderKinds.size()> counts{};
        bool repeats = false;
        for (const HeaderLine& line : header.lines) {
            repeats |= ++counts[static_cast<std::size_t>(line.kind)] > 1 && !Describe(line.kind).mayRepeat;
        }
        if (!repeats) return false;
        std::array<int, kHeaderKinds.size()> behind{};
        const auto of = [](Kind kind) { return static_cast<std::size_t>(kind); };
        for (std::size_t k = header.lines.size(); k-- > 1;) {
            const Kind kind = header.lines[k].kind;
            if (++behind[of(kind)] > 1 && !Describe(kind).mayRepeat) return false;
            const auto present = std::ranges::count_if(kMandatoryKinds, [&](Kind m) { return behind[of(m)] > 0; });
            if (present + 1 >= std::ssize(kMandatoryKinds) && counts[of(Kind::Length)] > behind[of(Kind::Length)])
                return true;
        }
        return false;
    }

    bool LandsInsideName(const BfxHeader& header) {
        const std::string& first = header.lines.front().text;
        std::string front;
        const std::string_view name = Bfx_FirstName(source_, header, front);
        const bool small = !name.empty() && IsSmall(name.front());
        // A writer's name in small letters that the buffer's headers hold stands; where one that they hold begins in
        // front of it, NameStart finds it.
        if (small && names_.Holds(source_, name, header.place.begin)) return false;
        if (Bfx_LandsInsideName(front, name)) return true;
        // Behind a text's word, the length landed inside that text where the line is its end glued to a header's line:
        // a name inside it behind the first one ("Gruss, H" and "ans:DDA: ..."), or inside the first one one of the
        // format's ("einf" and "ach.EB: ...") or one that no small letter stands in front of ("ht.Organisation"). A
        // later capital behind a small letter is a writer's own spelling ("z-NetZ-Conv").
        if (!small || IsFormatName(name) || front.empty() || !IsNameCharacter(front.back()) || front.back() == '-')
            return false;
        return std::ranges::any_of(NamesInside(first), [&](const Inside& inside) {
            return inside.known || inside.at > name.size() || !IsSmall(first[inside.at - 1]);
        });
    }

    void Resynchronise(const BfxHeader* current) {
        // The buffer's first message begins where the buffer does.
        const MessageStart front = current == nullptr ? MessageStart{-1, 0, 0, true}
                                                      : MessageStart{current->place.begin, current->place.end,
                                                                     current->Following(), current->whole};
        Places places = Bfx_PlacesFrom(source_, front.bodyStart, current == nullptr ? -1 : front.next, names_);
        places.starts.insert(places.starts.begin(), front);
        if (current != nullptr) places.starts.front().next = MendedFollowing(*current, places);
        const auto chain = Resync_ChooseChain(places.starts, places.end);
        // Each message of the chain brings the names of its lines, which a later one may begin inside, as where a
        // length lands that lost bytes.
        std::int64_t bodyStart = front.bodyStart;
        for (std::size_t i = 1; i < chain.size(); ++i) {
            const MessageStart& start = places.starts[chain[i]];
            if (i > 1) names_.Learn(chosen_.back().lines);
            BfxHeader& header = chosen_.emplace_back();
            const std::int64_t begin = names_.NameStart(source_, start.start, bodyStart, text_);
            Bfx_ReadBetween(source_, {begin, start.bodyStart}, header);
            header.whole = start.whole;
            bodyStart = start.bodyStart;
        }
        if (chain.size() > 1) names_.Learn(chosen_.back().lines);
        BfxHeader& end = chosen_.emplace_back();
        end.place = {places.end, places.end};
        if (places.end < source_.size()) {
            const std::int64_t begin = names_.NameStart(source_, places.end, bodyStart, text_);
            static_cast<void>(Bfx_ReadHeader(source_, begin, kMandatoryKinds.size(), end));
            end.whole = true;
        }
    }

    // Where a length leads to no place of the stretch, nor to its end, damage may have hit its LEN line: a character
    // came in ("LEN: 35x3"), as where damage brought bytes, or, where the line cannot be read as it stands, one took a
    // digit's place ("LEN: 3x3"). Read without one, or else with a digit in its place, it may lead to a whole header
    // that does not stand back for a stray recipient, or to the end. Where it so leads to exactly one, and no other
    // such header lies within a byte of where it points (which a body that lost or gained one explains as well), that
    // is where it points; else the same with two characters side by side, and two bytes. A lone LF that ends the line
    // tells, before all that, that damage overwrote its CR, and perhaps the digit in front with it ("LEN: 5204" of
    // "LEN: 526"): read without its last character, or with a digit in the place of the one in front, and two bytes.
    std::int64_t MendedFollowing(const BfxHeader& header, const Places& places) {
        constexpr std::size_t kMostHit = 2;  // characters, side by side
        const std::int64_t following = header.Following();
        std::unordered_set<std::int64_t> targets{places.end};
        for (const MessageStart& start : places.starts) {
            if (start.start == following) return following;
            if (start.whole && !start.doubtful && start.start >= header.place.end) targets.insert(start.start);
        }
        if (following == places.end) return following;
        std::string_view value;
        std::string_view lengthLine;
        for (const HeaderLine& line : header.lines) {
            const std::string_view text = line.asRead.empty() ? line.text : line.asRead;
            if (line.kind == Kind::Length)
                lengthLine = text, value = text.substr(std::min(text.find(':') + 1, text.size()));
        }
        std::unordered_set<std::int64_t> found;
        const auto lead = [&](std::string_view mended) {
            const auto length = LenientNumber(mended);
            if (length && *length >= 0 && targets.contains(header.place.end + *length))
                found.insert(header.place.end + *length);
        };
        const auto alone = [&](std::size_t bytes) {
            for (const std::int64_t to : targets) {
                if (following >= 0 && std::abs(to - following) <= static_cast<std::int64_t>(bytes)) found.insert(to);
            }
            return found.size() == 1 ? *found.begin() : following;
        };
        if (!value.empty() && EndsInLoneLf(header, lengthLine)) {
            std::string mended(value.substr(0, value.size() - 1));
            lead(mended);
            for (char digit = '0'; !mended.empty() && digit <= '9'; ++digit) lead((mended.back() = digit, mended));
            if (!found.empty()) return alone(kMostHit);
        }
        for (std::size_t count = 1; count <= kMostHit; ++count) {
            EachWithout(value, count, lead);
            if (found.empty() && !LenientNumber(value)) EachWithDigits(value, count, lead);
            if (!found.empty()) return alone(count);
        }
        return following;
    }

    // Whether the header's line ends in an LF without a CR in front, where it lies among the header's first bytes.
    bool EndsInLoneLf(const BfxHeader& header, std::string_view line) {
        constexpr std::int64_t kMostRead = 64 * 1024;
        std::string& bytes = headerBytes_;
        bytes.clear();
        source_.AppendTo(bytes, {header.place.begin, std::min(header.place.end, header.place.begin + kMostRead)});
        const std::size_t at = bytes.find(line);
        return !line.empty() && at != std::string::npos && at + line.size() < bytes.size() &&
               bytes[at + line.size()] == '\n';
    }

    // Calls `lead` with the value read without `count` characters side by side, at each place.
    template <typename Lead>
    static void EachWithout(std::string_view value, std::size_t count, const Lead& lead) {
        std::string mended;
        for (std::size_t at = 0; at + count <= value.size(); ++at) lead(mended.assign(value).erase(at, count));
    }

    // Calls `lead` with the value read with `count` digits side by side in the place of characters that are none, at
    // each place where they take that of every such character (a sign in front aside), and with every such digits.
    template <typename Lead>
    static void EachWithDigits(std::string_view value, std::size_t count, const Lead& lead) {
        constexpr std::string_view kDigits = "0123456789";
        const std::string_view number = Trimmed(value);
        const std::size_t sign = number.starts_with('+') || number.starts_with('-') ? 1 : 0;
        const std::size_t first = number.find_first_not_of(kDigits, sign);
        const std::size_t last = number.find_last_not_of(kDigits);
        if (first == std::string_view::npos || last - first >= count) return;
        const std::size_t front = static_cast<std::size_t>(number.data() - value.data());
        std::size_t choices = 1;
        for (std::size_t k = 0; k < count; ++k) choices *= kDigits.size();
        std::string mended;
        for (std::size_t at = std::max(last + 1, count) - count; at <= first && at + count <= number.size(); ++at) {
            for (std::size_t digits = 0; digits < choices; ++digits) {
                mended.assign(value);
                for (std::size_t k = count, rest = digits; k-- > 0; rest /= kDigits.size())
                    mended[front + at + k] = kDigits[rest % kDigits.size()];
                lead(mended);
            }
        }
    }

    Source& source_;
    std::deque<BfxHeader> chosen_;
    OwnNames names_;
    std::string text_;
    std::string headerBytes_;
};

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
    Messages messages(source);
    BfxHeader current;
    BfxHeader next;
    messages.Next(nullptr, next);
    if (next.place.begin > 0) {
        report.Bfx_Report("headerloser Text " + report.Would() + "entfernt");
        ++report.counts.headerless;
    }
    while (next.place.begin < source.size()) {
        if (platform::TerminationPending()) throw BfxFatal{"Abbruch"};
        report.ShowProgress(next.place.begin, source.size());
        ++report.counts.messages;
        std::swap(current, next);
        report.BeginMessage(current);
        do {
            Bfx_CheckMessage(current, options, report);
        } while (options.repair && Bfx_CloseUp(source, current));

        messages.Next(&current, next);
        Bfx_FitLength(current, next.place.begin - current.place.end, report);
        if (current.faulty) ++report.counts.faulty;
        if (Sink* const sink = current.faulty ? forFaulty : output) Bfx_WriteMessage(current, source, *sink);
    }
    report.ClearProgress();
}

}  // namespace vlm::repair
