#include "repair/bfx/places.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "repair/bfx/header.h"
#include "repair/bfx/line_names.h"
#include "repair/bfx/same_end.h"

namespace vlm::repair {
namespace {

// A damaged header still has this many of the mandatory kinds, a whole one all of them but one.
constexpr std::size_t kDamagedMandatory = 4;
constexpr std::size_t kWholeMandatory = kMandatoryKinds.size() - 1;
// Where a run of header lines came twice, damage made this many lines at most: where the second run begins, one glued
// to the line in front or parted by a stray separator.
constexpr int kRepeatedRunFaults = 3;
// Where a stretch ends, a header with more lines than this is not confirmed.
constexpr std::size_t kMostConfirmedLines = 200;

struct Line {
    std::int64_t begin = 0;
    Named whole;  // read from its start
    struct Begin {
        std::int64_t start;
        Named first;
        bool known;
    };
    std::vector<Begin> inside;      // where a name begins inside it, and the line from there
    bool pointed = false;           // a length leads to its start
    bool pointedInside = false;     // or inside it, and the line from there
    bool pointedBehindEnd = false;  // right behind the Ctrl-Z that ends a text, in front of the line's own bytes
    bool unknownName = false;       // its own name, in front of any that stands inside, is none of the format's
    bool joinedForeign = false;     // as the rest of a line that a stray separator cut, joined to that: no header's
    Named fromPointed;
    std::string value;  // of a LEN line
};

// The last lines read, up to as many as are examined, the oldest first; a line that comes in takes the storage of the
// one that goes.
class Block {
public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    const Line& operator[](std::size_t k) const { return lines_[(first_ + k) % kExaminedLines]; }
    const Line& back() const { return (*this)[count_ - 1]; }
    Line& operator[](std::size_t k) { return lines_[(first_ + k) % kExaminedLines]; }
    void clear() { first_ = count_ = 0; }
    // A line behind the others, cleared.
    Line& Add() {
        if (lines_.empty()) lines_.resize(kExaminedLines);
        Line& line = lines_[(first_ + count_) % kExaminedLines];
        if (count_ == kExaminedLines) {
            first_ = (first_ + 1) % kExaminedLines;
        } else {
            ++count_;
        }
        line.inside.clear();
        line.value.clear();
        line.pointed = line.pointedInside = line.pointedBehindEnd = line.unknownName = line.joinedForeign = false;
        return line;
    }

private:
    std::vector<Line> lines_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

// What the lines of a header from one of them on up to its empty line hold.
struct Tally {
    std::array<int, kHeaderKinds.size()> counts{};
    int repeats = 0;
    int faults = 0;                // lines without a name, or with one that no writer makes, or that damage hit
    int text = 0;                  // lines of a body
    std::int64_t unexplained = 0;  // bytes of lines that are no header's, as a body's are
    std::optional<std::int32_t> length;
    bool hasLength = false;
    int nearLengths = 0;  // lines whose name damage may have made of "LEN"
    std::optional<std::int32_t> nearLength;
    std::array<int, kHeaderKinds.size()> nearCounts{};  // lines whose name damage may have made of a mandatory kind's
    std::array<int, kAnyMail + 1> recipients{};         // by the type of mail they make

    // `bytes`: the line's, with what ends it.
    void Add(const Named& line, int step, std::int64_t bytes) {
        const auto kind = static_cast<std::size_t>(line.kind);
        recipients[static_cast<std::size_t>(line.mailType)] += step;
        if (line.named) {
            const bool single = !Describe(line.kind).mayRepeat;
            repeats -= single && counts[kind] > 1;
            counts[kind] += step;
            repeats += single && counts[kind] > 1;
        }
        faults += step * (!line.named || !line.wellNamed || line.damaged || line.glued);
        unexplained += line.foreign || line.glued ? step * bytes : 0;
        text += step * line.text;
        if (line.nearLength) nearLengths += step, nearLength = line.nearLength;
        nearCounts[static_cast<std::size_t>(line.nearKind)] += step;
    }
    // Whether the type of mail that its recipients make, as the checks take it (a header without any is area mail),
    // allows every kind of line it holds.
    bool Allowed() const {
        int type = (recipients[kPersonalMail] > 0 ? kPersonalMail : 0) | (recipients[kAreaMail] > 0 ? kAreaMail : 0);
        if (type == 0) type = kAreaMail;
        for (std::size_t kind = 0; kind < counts.size(); ++kind) {
            if (counts[kind] > 0 && (kHeaderKinds[kind].allowedIn & type) == 0) return false;
        }
        return true;
    }
    std::size_t Mandatory() const {
        return std::ranges::count_if(kMandatoryKinds,
                                     [&](Kind kind) { return counts[static_cast<std::size_t>(kind)] > 0; });
    }
    // The same, a line whose name damage may have made of a kind that the lines lack counted as one of it.
    std::size_t MandatoryNear() const {
        return std::ranges::count_if(kMandatoryKinds, [&](Kind kind) {
            return counts[static_cast<std::size_t>(kind)] > 0 || nearCounts[static_cast<std::size_t>(kind)] > 0;
        });
    }
};

class Collector {
public:
    Collector(Source& source, std::int64_t from, std::int64_t pointed, OwnNames& names)
        : source_(source), from_(from), pointed_(pointed), names_(names) {}

    Places Collect() {
        for (std::int64_t offset = from_; offset < source_.size();) {
            // Mostly, the line and what ends it are at hand in the bytes that the source has read.
            const std::string_view bytes = source_.Front({offset, source_.size()});
            bool controls = false;
            if (const std::size_t at = LineEndIn(bytes, controls); at > 0 && at + 1 < bytes.size()) {
                const bool pair = bytes[at] == '\r' && bytes[at + 1] == '\n';
                const std::size_t examined = std::min(at, static_cast<std::size_t>(kExaminedCharacters));
                text_.assign(bytes.substr(0, examined));
                Take(offset, offset + static_cast<std::int64_t>(at), !pair,
                     examined == at ? std::optional(controls) : std::nullopt);
                offset += static_cast<std::int64_t>(at + (pair ? 2 : 1));
                continue;
            }
            const std::int64_t end = source_.Find(offset, IsLineEnd);
            if (end == source_.size()) {
                // A header that damage left without its empty line may run to the end of the file.
                text_.clear();
                source_.AppendTo(text_, {offset, std::min(end, offset + kExaminedCharacters)});
                Take(offset, end, true);
                break;
            }
            const bool pair = source_.At(end) == '\r' && source_.At(end + 1) == '\n';
            const bool stray = !pair && !(source_.At(end) == '\r' && end + 1 == source_.size());
            const std::int64_t next = end + (pair ? 2 : 1);
            if (end > offset) {
                text_.clear();
                source_.AppendTo(text_, {offset, std::min(end, offset + kExaminedCharacters)});
                Take(offset, end, stray);
            } else {
                // An empty line that a stray separator made, or that stands behind a line that one ended, may end
                // the header, or damage made it inside: the lines behind it may still be the header's.
                const bool doubtful = stray || (!block_.empty() && block_.back().whole.cut);
                if (!block_.empty() && Settle(next)) return std::move(places_);
                if (!doubtful) block_.clear();
            }
            offset = next;
        }
        places_.end = source_.size();
        if (!block_.empty()) {
            countBack_ = true;
            static_cast<void>(Settle(source_.size()));
        }
        return std::move(places_);
    }

private:
    // `controls`: whether the text read holds a control character, where that is known already.
    void Take(std::int64_t begin, std::int64_t end, bool stray, std::optional<bool> controls = std::nullopt) {
        const bool rest = !block_.empty() && block_.back().whole.cut && !block_.back().whole.text;
        Line& line = block_.Add();
        line.begin = begin;
        Judge(text_, stray, controls, line.whole);
        line.pointed = begin == pointed_;
        // The rest of a line that a stray separator cut is no body's line, and a LEN line's value goes on in it where
        // the two read as one number ("LEN: 3\r53"), else it stands. Joined to it, the line is a header's or none, and
        // where the separator cut a LEN line's name, the line has the length that it gives so ("L\rEN: 353"). A text's
        // line ends there, as a body's lines may.
        if (rest) {
            line.whole.text = false;
            Line& cut = block_[block_.size() - 2];
            if (const auto length = LenientNumber(cut.value + text_);
                cut.whole.kind == Kind::Length && !line.whole.named && (length || !cut.whole.length))
                cut.whole.length = length;
            Named joined;
            Judge(cutText_.append(text_), false, std::nullopt, joined);
            cut.whole.foreign = line.joinedForeign = joined.foreign;
            if (!cut.whole.named && joined.kind == Kind::Length)
                cut.whole.kind = joined.kind, cut.whole.length = joined.length;
        }
        cutText_ = text_;
        if (line.whole.kind == Kind::Length) line.value = text_.substr(text_.find(':') + 1);
        if (pointed_ > begin && pointed_ - begin < std::ssize(text_)) {
            line.pointedInside = pointedInLine_ = true;
            line.pointedBehindEnd =
                std::ranges::all_of(std::string_view(text_).substr(0, static_cast<std::size_t>(pointed_ - begin)),
                                    [](char c) { return c == '\x1A'; });
            pointedInHeaderLine_ = line.whole.wellNamed && line.whole.writerForm;
            Judge(std::string_view(text_).substr(static_cast<std::size_t>(pointed_ - begin)), stray,
                  controls == false ? controls : std::nullopt, line.fromPointed);
        }
        // A header's first line that clings to a long body's end is that line's end.
        const std::int64_t tail = std::max(begin, end - kExaminedCharacters);
        if (tail > begin) {
            text_.clear();
            source_.AppendTo(text_, {tail, end});
            controls.reset();
        }
        line.unknownName = line.whole.kind == Kind::Unknown;
        for (const auto [at, known] : NamesInside(text_)) {
            Line::Begin& begins = line.inside.emplace_back();
            begins.start = tail + static_cast<std::int64_t>(at);
            begins.known = known;
            Judge(std::string_view(text_).substr(at), stray, controls == false ? controls : std::nullopt, begins.first);
            // Read from in front, the line is the one that begins at that name, behind bytes that are not its own.
            if (known && !line.whole.glued && line.unknownName) {
                line.whole.kind = line.inside.back().first.kind;
                line.whole.length = line.inside.back().first.length;
            }
            line.whole.glued |= known;
        }
        // Read from a place inside it, the line is two lines in one too where one of the format's names stands behind
        // that place.
        bool knownBehind = false;
        for (auto begins = line.inside.rbegin(); begins != line.inside.rend(); ++begins) {
            begins->first.glued |= knownBehind;
            knownBehind |= begins->known;
        }
        if (line.pointedInside) {
            line.fromPointed.glued |= std::ranges::any_of(
                line.inside, [&](const Line::Begin& begins) { return begins.known && begins.start > pointed_; });
        }
    }

    // The readings of a block of lines whose empty line ends at `bodyStart`. True when a whole one leads on to a
    // whole header or the end of the file: the stretch ends there.
    bool Settle(std::int64_t bodyStart) {
        const Block& block = block_;
        blockEnd_ = bodyStart;
        const std::size_t settled = places_.starts.size();
        wholeBehind_.reset();
        Tally tally;
        bool anyWhole = false;
        std::optional<std::int32_t> length;
        std::optional<std::int32_t> wholeLength;  // of the earliest whole reading
        bool bodyAhead = false;    // a line that ends a body in front of a name of the format lies behind
        bool gluedBehind = false;  // a whole reading begins inside the line behind, behind bytes glued to its name
        for (std::size_t k = block.size(); k-- > 0;) {
            const Line* const line = &block[k];
            // A text's line that the length points at, in front of a text's end glued to a whole header, is the end
            // of the body in front, which gained bytes; no header's line whose colon damage took.
            if (gluedBehind && (line->pointed ? line->whole.text : line->pointedInside && line->fromPointed.text))
                break;
            // What stands in front of such a name, where no name of the format begins the line, is a body's end;
            // unless a length lands on the start of a line in front, where damage hit the line behind, or in front,
            // where the lines from there repeat kinds that may not repeat: there the header begins whose lines came
            // twice.
            const bool pointedHere = line->pointed || line->pointedInside;
            if (bodyAhead && (pointed_ < block[0].begin || (line->begin < pointed_ && !pointedHere))) break;
            const bool lengthHere = line->whole.kind == Kind::Length && !tally.hasLength;
            if (lengthHere) tally.hasLength = true, length = line->whole.length;
            tally.Add(line->whole, 1, Bytes(k, line->begin));
            tally.unexplained += Rejoined(k, block.size() - 1);
            if (bodyAhead && !line->pointed && !(pointedHere && tally.repeats > 0)) {
                gluedBehind = false;
                continue;
            }
            // Read from a place inside it, the line is what stands from there: a LEN line only where that is one,
            // with the value that it holds from there ("LEN: 969" of ">LEN: 1003LEN: 969").
            const auto readFrom = [&](std::int64_t at, const Named& first, Tally& inside) {
                inside.Add(line->whole, -1, Bytes(k, line->begin));
                inside.Add(first, 1, Bytes(k, at));
                std::optional<std::int32_t> own = length;
                if (lengthHere) inside.hasLength = false, own.reset();
                if (first.kind == Kind::Length && !inside.hasLength) inside.hasLength = true, own = first.length;
                return own;
            };
            bool wholeInside = false;
            bool wholeKnownInside = false;
            for (const auto& [start, first, known] : line->inside) {
                Tally inside = tally;
                const std::optional<std::int32_t> own = readFrom(start, first, inside);
                const bool whole = Offer(start, first, inside, own, bodyStart);
                if (whole) wholeLength = own;
                wholeInside |= whole;
                wholeKnownInside |= whole && known;
            }
            gluedBehind = wholeInside;
            // Where the length in front points inside a line that begins no whole header, damage hit its first bytes;
            // so too right behind the Ctrl-Z that ends a text, where a whole one begins inside the line behind it:
            // damage hit the name of the line that the length vouches for.
            if (line->pointedInside && (!wholeInside || line->pointedBehindEnd) &&
                std::ranges::none_of(line->inside,
                                     [&](const Line::Begin& begins) { return begins.start == pointed_; }) &&
                !IsWhole(line->whole, tally, length)) {
                Tally inside = tally;
                const std::optional<std::int32_t> own = readFrom(pointed_, line->fromPointed, inside);
                Offer(pointed_, line->fromPointed, inside, own, bodyStart);
            }
            // A line that a stray separator cut may be the front of the first one. Bytes in front of the name that
            // begins a whole header are not its own, nor is a line in front of one of the format's names; unless the
            // length lands exactly on the line's start and the line begins as the writers begin one: that first line
            // lost its line end to the one behind it, and holds the length where that one is the LEN line.
            const bool lostLineEnd = line->pointed && line->whole.wellNamed && line->whole.writerForm;
            if ((line->whole.named || line->pointed ||
                 (line->whole.cut && !line->whole.text && k + 1 != block.size())) &&
                (!wholeKnownInside || lostLineEnd) &&
                (!wholeInside || line->pointed || IsWhole(line->whole, tally, length))) {
                Tally joined = tally;
                std::optional<std::int32_t> own = length;
                if (lostLineEnd && wholeKnownInside && !tally.hasLength) {
                    for (const Line::Begin& begins : line->inside) {
                        if (begins.first.kind == Kind::Length) joined.hasLength = true, own = begins.first.length;
                    }
                }
                if (Offer(line->begin, line->whole, joined, own, bodyStart)) wholeInside = true, wholeLength = own;
            }
            anyWhole |= wholeInside;
            bodyAhead |= wholeKnownInside && line->unknownName;
        }
        // Behind the beginning of a whole header, a damaged reading is that header read late, and so is one that
        // lacks a mandatory kind which it holds; a line whose name damage may have made of a kind counts as one of it.
        // Not a reading that the length points right at which holds as many: the kind that the lines in front add is
        // a quote's at the end of the body in front ("EMP: 60" in front of "EMMP: ..."), and its own is the line that
        // damage hit.
        std::int64_t earliestWhole = bodyStart;
        std::size_t most = 0;
        for (std::size_t i = settled; i < places_.starts.size(); ++i) {
            if (!places_.starts[i].whole) continue;
            if (mandatory_[i] > most || (mandatory_[i] == most && places_.starts[i].start < earliestWhole))
                most = mandatory_[i], earliestWhole = places_.starts[i].start;
        }
        // A whole one glued to bytes that no text's line holds begins the header: its lines are no text's end, and a
        // later reading of the block is that header read late, unless the length points right at it.
        std::int64_t gluedWhole = bodyStart;
        for (std::size_t i = settled; i < places_.starts.size(); ++i) {
            if (places_.starts[i].whole && GluedToNoText(places_.starts[i].start))
                gluedWhole = std::min(gluedWhole, places_.starts[i].start);
        }
        std::size_t kept = settled;
        for (std::size_t i = settled; i < places_.starts.size(); ++i) {
            const bool vouched = places_.starts[i].start == pointed_ && mandatory_[i] >= most;
            if (places_.starts[i].start > earliestWhole && (!places_.starts[i].whole || mandatory_[i] < most) &&
                !vouched)
                continue;
            if (places_.starts[i].start > gluedWhole && places_.starts[i].start != pointed_) continue;
            places_.starts[kept] = places_.starts[i];
            mandatory_[kept++] = mandatory_[i];
        }
        places_.starts.resize(kept);
        mandatory_.resize(kept);
        if (earliestWhole < bodyStart) CountBack(earliestWhole);
        // The stretch ends where a whole reading's own length leads to a whole header, also where its LEN line is glued
        // to a text's end ("EMP:LEN:715"); not where that header's first name, judged whole as where a length leads to
        // it, would begin inside one, as behind a binary body's bytes.
        if (!anyWhole || !wholeLength || *wholeLength < 0) return false;
        const std::int64_t following = bodyStart + *wholeLength;
        BfxHeader there;
        if (following != source_.size() &&
            (following > source_.size() ||
             !Bfx_ReadHeader(source_, following, kMandatoryKinds.size(), there, kMostConfirmedLines) ||
             Cuts(following) || FirstNameInside(there))) {
            return false;
        }
        places_.end = following;
        return true;
    }

    // A header that lost its empty line runs on into the whole one at `to` in the same block: its body is as long as
    // its LEN line says, counted back from there, and its lines are those in front of that.
    void CountBack(std::int64_t to) {
        std::ptrdiff_t ahead = 0;
        while (ahead < std::ssize(block_) && block_[static_cast<std::size_t>(ahead)].begin < to) ++ahead;
        for (std::ptrdiff_t k = 0; k < ahead; ++k) {
            const Line& own = block_[static_cast<std::size_t>(k)];
            if (own.whole.kind != Kind::Length || !own.whole.length || *own.whole.length < 0) continue;
            const std::int64_t bodyStart = to - *own.whole.length;
            if (bodyStart <= own.begin) continue;
            std::ptrdiff_t last = k;
            while (last + 1 < ahead && block_[static_cast<std::size_t>(last + 1)].begin < bodyStart) ++last;
            Tally tally;
            bool later = false;  // another LEN line is the one that counts
            for (std::ptrdiff_t i = last; i >= 0; --i) {
                const Line& line = block_[static_cast<std::size_t>(i)];
                later |= i > k && line.whole.kind == Kind::Length;
                tally.Add(line.whole, 1, Bytes(static_cast<std::size_t>(i), line.begin));
                tally.unexplained += Rejoined(static_cast<std::size_t>(i), static_cast<std::size_t>(last));
                if (i > k || later) continue;
                const auto offer = [&](std::int64_t start, const Tally& lines) {
                    if (lines.repeats > 0 || lines.text > 0 || lines.Mandatory() < kDamagedMandatory || Cuts(start))
                        return;
                    places_.starts.push_back(Reading(start, bodyStart, to, false, lines));
                    mandatory_.push_back(lines.MandatoryNear());
                };
                if (line.whole.named) offer(line.begin, tally);
                for (const auto& [start, first, known] : line.inside) {
                    Tally inside = tally;
                    inside.Add(line.whole, -1, Bytes(static_cast<std::size_t>(i), line.begin));
                    inside.Add(first, 1, Bytes(static_cast<std::size_t>(i), start));
                    if (known) offer(start, inside);
                }
            }
        }
    }

    // Whether the header's first name, read up to its colon however far that lies, begins inside a name by the bytes in
    // front of it, as the scan first judges a header that a length leads to.
    bool FirstNameInside(const BfxHeader& header) {
        const std::string_view name = Bfx_FirstName(source_, header, text_);
        return Bfx_LandsInsideName(text_, name);
    }

    bool Cuts(std::int64_t start) {
        return CutsName(source_, start, text_) || names_.NameStart(source_, start, from_, text_) < start;
    }

    // Whether bytes that no text's line holds stand in front of the place in its line: a control character, as the
    // Ctrl-Z that ends a text, or a binary body's bytes.
    bool GluedToNoText(std::int64_t start) {
        for (std::int64_t at = start - 1; at >= std::max(from_, start - kExaminedCharacters); --at) {
            const char c = source_.At(at);
            if (IsLineEnd(c)) return false;
            if (IsControl(c)) return true;
        }
        return false;
    }

    // The bytes of the block's line `k` from `from` on, and of any empty line behind it.
    std::int64_t Bytes(std::size_t k, std::int64_t from) const {
        return (k + 1 < block_.size() ? block_[k + 1].begin : blockEnd_) - from;
    }

    // Where the line `k` of the block is read with the rest that a stray separator cut off, up to line `last`, that
    // rest is a header's or none as the line joined: what that changes of the bytes that are no header's.
    std::int64_t Rejoined(std::size_t k, std::size_t last) const {
        if (!block_[k].whole.cut || block_[k].whole.text || k + 1 > last) return 0;
        const Line& rest = block_[k + 1];
        return (static_cast<int>(rest.joinedForeign) - static_cast<int>(rest.whole.foreign)) * Bytes(k + 1, rest.begin);
    }

    // A header's lines that are no header's, a binary body's read into it say, explain nothing.
    static MessageStart Reading(std::int64_t start, std::int64_t bodyStart, std::int64_t next, bool whole,
                                const Tally& lines) {
        return {start, bodyStart, next, whole, false, std::min(lines.unexplained, bodyStart - start)};
    }

    // Whether a place lies inside a word of a text or at its end: behind a letter or a digit, and not at a capital,
    // where a header's first line that damage took the colon of may begin behind a text without a line end.
    bool InsideWord(std::int64_t start) {
        const char front = source_.At(start - 1);
        const char here = source_.At(start);
        return (IsLetter(front) || (front >= '0' && front <= '9')) && !IsCapital(here);
    }

    // Whether the word that a stray separator ends at `start` may be the front of the name that begins the line behind:
    // where that is one of the format's names, only if the word makes a longer one of it ("O-" and "EDA", not "Modem"
    // and "EMP").
    bool PartsName(std::int64_t start) {
        const std::int64_t end = source_.Find(start, IsLineEnd);
        std::string joined;
        source_.AppendTo(joined, {start, end});
        const std::size_t word = joined.size();
        source_.AppendTo(joined, {end + 1, std::min(source_.size(), end + 1 + kLongestName)});
        const std::string_view name = std::string_view(joined).substr(0, joined.find(':'));
        return name.size() == joined.size() || !IsFormatName(name.substr(word)) ||
               FormatNameAtEnd(name) > name.size() - word;
    }

    static bool IsWhole(const Named& first, const Tally& tally, std::optional<std::int32_t> length) {
        return tally.repeats == 0 && tally.faults == 0 && first.writerForm && tally.hasLength && length &&
               tally.Mandatory() >= kWholeMandatory && tally.Allowed();
    }

    // True for a whole one.
    bool Offer(std::int64_t start, const Named& first, const Tally& tally, std::optional<std::int32_t> length,
               std::int64_t bodyStart) {
        // A header holds no line of a text; where a length points, damage may have left one, as it took a colon.
        // A length that lands on a header's first line vouches for it however few of the mandatory kinds are left,
        // as where damage took its first lines and its LEN line: it explains the body in front. So it does where
        // those lines repeat a kind that may not repeat, as where a run of them came twice. Such lines are a
        // header's but for a few where the second run begins. Up to a whole reading behind, if there is one, they are
        // also a damaged header of their own without a body, in front of the whole one.
        const int text = tally.text - first.text;
        const bool pointed = start == pointed_;
        const bool cameTwice =
            pointed && first.wellNamed && first.writerForm && !first.damaged && tally.faults <= kRepeatedRunFaults;
        // A line of a text that a lone separator ends, as a body's lines may end, or the rest of a line from inside
        // one of its words, in front of a whole header that holds every kind the reading does, is the end of the body
        // in front, which gained bytes; unless it may be the front of a name that a stray separator parted.
        const bool bodyEnd = pointed && !first.named &&
                             (first.cut ? !first.word || !PartsName(start) : pointedInLine_ && InsideWord(start)) &&
                             wholeBehind_ && wholeMandatory_ >= tally.Mandatory();
        // A length that lands on the first line of a run of header lines that holds no whole reading behind it lands
        // on what damage left of that header's first line ("291", "din"), not inside a name: unless inside a line as
        // a header's, as it does a few bytes late. In front of a whole one, such bytes are the body's that gained them.
        const int firstFault = !first.named || !first.wellNamed || first.damaged || first.glued;
        const bool landed =
            pointed && !wholeBehind_ && tally.faults == firstFault && !(pointedInLine_ && pointedInHeaderLine_);
        // Bytes that end the file without a name or a body behind them are no header, wherever a length points: a
        // Ctrl-Z behind the last message, a transfer's rest. They end the body in front, as the format reads them.
        const bool rest =
            bodyStart == source_.size() && std::ranges::all_of(tally.counts, [](int n) { return n == 0; });
        if ((tally.repeats > 0 && !cameTwice) || text > (pointed ? 1 : 0) ||
            (!pointed && tally.Mandatory() < kDamagedMandatory) || bodyEnd || rest || (Cuts(start) && !landed)) {
            return false;
        }
        const bool whole = IsWhole(first, tally, length);
        // Without a LEN line, the one line whose name damage may have made of one holds the length.
        if (!tally.hasLength && tally.nearLengths == 1) length = tally.nearLength;
        places_.starts.push_back(
            Reading(start, bodyStart, length && *length >= 0 ? bodyStart + *length : -1, whole, tally));
        mandatory_.push_back(tally.MandatoryNear());
        if (tally.repeats > 0 && wholeBehind_) {
            places_.starts.push_back(Reading(start, *wholeBehind_, *wholeBehind_, false, tally));
            mandatory_.push_back(tally.MandatoryNear());
        }
        if (whole) {
            wholeBehind_ = start;
            wholeMandatory_ = tally.Mandatory();
        }
        // Where the file ends, a header that lost its empty line has a body as long as its length, counted back.
        if (countBack_ && length && *length > 0 && source_.size() - *length > start) {
            places_.starts.push_back(Reading(start, source_.size() - *length, source_.size(), false, tally));
            mandatory_.push_back(tally.MandatoryNear());
        }
        return whole;
    }

    Source& source_;
    std::int64_t from_;
    std::int64_t pointed_;
    OwnNames& names_;
    bool countBack_ = false;
    std::int64_t blockEnd_ = 0;                // where the empty line of the block being settled ends
    bool pointedInLine_ = false;               // the length in front points inside a line, not at its start
    bool pointedInHeaderLine_ = false;         // and that line reads as a header's
    std::vector<std::size_t> mandatory_;       // of each place, as MandatoryNear counts them
    std::optional<std::int64_t> wholeBehind_;  // the earliest whole reading offered for the block being settled
    std::size_t wholeMandatory_ = 0;           // and the mandatory kinds it holds
    std::string text_;
    std::string cutText_;  // of the line in front
    Block block_;
    Places places_;
};

// Where a length leads to a header that runs on into a line that is no header's in front of its first empty line, as
// one does that damage took its empty line from, or whose lines from the first few on damage overwrote, the header ends
// in front of that line: one without a name and a colon as a header line's, or one that damage hit, the rest of a line
// that a stray separator cut as well, other than the one the length leads to. The length vouches for it however few of
// the mandatory kinds damage left. Its body is as long as its LEN line says, counted back from where a whole header or
// the end of the file follows, or else runs to whichever message follows.
void AddRunOn(Source& source, std::int64_t pointed, Places& places) {
    const auto following = [&](std::int64_t end) {
        return std::min(source.size(), end + (source.At(end) == '\r' && source.At(end + 1) == '\n' ? 2 : 1));
    };
    std::optional<std::int32_t> length;
    std::int64_t lengthEnd = 0;
    std::optional<std::int64_t> foreign;  // the first line that is no header's
    std::string text;
    bool cut = false;  // a stray separator ended the line in front: this is its rest
    std::int64_t offset = pointed;
    for (std::size_t count = 0; offset < places.end && count < kExaminedLines; ++count) {
        const std::int64_t end = source.Find(offset, IsLineEnd);
        if (end == offset) break;
        text.clear();
        source.AppendTo(text, {offset, std::min(end, offset + kExaminedCharacters)});
        Named line;
        Judge(text, false, std::nullopt, line);
        // The header begins with a line as the writers make them, not inside a text's, nor inside a name.
        if (offset == pointed && (!line.wellNamed || !line.writerForm ||
                                  std::ranges::any_of(NamesInside(text), [](const Inside& at) { return at.known; }) ||
                                  CutsName(source, pointed, text)))
            return;
        if (offset != pointed && (line.damaged || (!cut && (!line.named || !line.writerForm)))) {
            foreign = offset;
            break;
        }
        if (line.kind == Kind::Length && !length && line.length && *line.length >= 0)
            length = line.length, lengthEnd = following(end);
        cut = !(source.At(end) == '\r' && source.At(end + 1) == '\n');
        offset = following(end);
    }
    if (!foreign) return;
    places.starts.push_back({pointed, *foreign, -1, false});
    if (!length) return;
    // Where the header would end as read: the first empty line behind.
    std::int64_t ownBody = *foreign;
    for (std::int64_t end = 0; ownBody < places.end; ownBody = following(end)) {
        end = source.Find(ownBody, IsLineEnd);
        if (end == ownBody) {
            ownBody = following(end);
            break;
        }
    }
    std::vector<std::int64_t> ends{places.end};
    for (const MessageStart& start : places.starts) {
        if (start.whole && start.start > lengthEnd) ends.push_back(start.start);
    }
    // Where that empty line and the header's length lead to one of them, it did not run on.
    if (std::ranges::find(ends, ownBody + *length) != ends.end()) return;
    for (const std::int64_t to : ends) {
        const std::int64_t bodyStart = to - *length;
        // The lines behind the first one that is no header's are none either.
        if (bodyStart >= lengthEnd && bodyStart <= ownBody)
            places.starts.push_back(
                {pointed, bodyStart, to, false, false, std::max<std::int64_t>(bodyStart - *foreign, 0)});
    }
}

}  // namespace

Places Bfx_PlacesFrom(Source& source, std::int64_t from, std::int64_t pointed, OwnNames& names) {
    Places places = Collector(source, from, pointed, names).Collect();
    // Where a length points, and where a whole header's own length lands on none of the places: a header there ran on.
    // Whole ones are few among a long stretch's places: their landings are looked up, not all places kept at hand.
    std::vector<std::int64_t> wholeLandings;
    for (const MessageStart& start : places.starts) {
        if (start.whole) wholeLandings.push_back(start.next);
    }
    std::vector<std::int64_t> sorted = wholeLandings;
    std::ranges::sort(sorted);
    std::vector<bool> begun(sorted.size());  // whether a place begins at that landing
    for (const MessageStart& start : places.starts) {
        if (const auto at = std::ranges::lower_bound(sorted, start.start); at != sorted.end() && *at == start.start)
            begun[static_cast<std::size_t>(at - sorted.begin())] = true;
    }
    std::vector<std::int64_t> landings{pointed};
    for (const std::int64_t next : wholeLandings) {
        const auto at = std::ranges::lower_bound(sorted, next);
        if (!begun[static_cast<std::size_t>(at - sorted.begin())]) landings.push_back(next);
    }
    for (const std::int64_t at : landings) {
        if (at >= from && at < places.end) AddRunOn(source, at, places);
    }
    Bfx_MarkSameEnd(source, from, pointed, places, names);
    return places;
}

}  // namespace vlm::repair
