#include "repair/tolvarn/call_repair.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "repair/resync.h"

namespace vlm::repair {
namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsOutsideRecipient(char c) { return c == ' ' || c == '\n' || (c >= 'a' && c <= 'z'); }

// A message's length is trusted only once a sound header that begins where it lands, or the end of
// the buffer (the end of the file, or the line ends and Ctrl-Z in front of it), is seen behind it.
// Where it is not, the damaged stretch is read again as the chain of messages whose lengths explain
// its bytes best.
class CallRepair {
public:
    CallRepair(Source& input, Sink& output, const CallRepairOptions& options, CallRepairUser& user)
        : input_(input), output_(output), options_(options), user_(user), trailer_(TrailerStart(input)) {}

    CallRepairCounts Run() {
        bool more = ReadFirst();
        while (more && !(counts_.aborted = user_.WantsAbort())) more = Advance();
        return counts_;
    }

private:
    bool ReadFirst() {
        if (AtEnd(0)) return CopyTrailer(0);
        counts_.messages = 1;
        if (ReadCallHeader(input_, 0, next_) && next_.IsSound()) return Take();
        return Resynchronise(std::nullopt);
    }

    // Settles the current message. False when no other follows.
    bool Advance() {
        const auto length = current_.BodyLength();
        const std::int64_t end = length ? current_.bodyStart() + *length : input_.size() + 1;
        if (AtEnd(end)) {
            Deliver(end);
            return CopyTrailer(end);
        }
        if (end < input_.size() && LandsLateBehindLostLineFeed(end)) {
            Drop({current_.start(), end - 1}, "Neu aufsetzen...");
            ++counts_.messages;
            return Take();
        }
        if (end < input_.size() && LandsOnSoundHeader(current_, end, next_)) {
            Deliver(end);
            ++counts_.messages;
            return Take();
        }
        // A length that runs past the end of the file, and with one digit fewer leads exactly to its end, gained that
        // digit: the message is the last one, and what its body holds that reads as headers is its own.
        if (const auto last = end > input_.size() ? EndWithoutADigit(current_) : std::nullopt) {
            Drop({current_.start(), *last}, "Datei-Ende");
            return CopyTrailer(*last);
        }
        return Resynchronise(end);
    }

    // Where the length of `header` without one of its digits leads to the end of the buffer, the earliest such place,
    // unless without another it leads to a sound header: then the message behind may be that one.
    std::optional<std::int64_t> EndWithoutADigit(const CallHeader& header) {
        const CallLine& line = header.lines[CallHeader::kLength];
        if (!IsPlainLength(line) || line.text.size() < 2) return std::nullopt;
        std::optional<std::int64_t> end;
        for (std::size_t at = 0; at < line.text.size(); ++at) {
            const std::string fewer = std::string(line.text).erase(at, 1);
            std::int64_t length = 0;
            if (std::from_chars(fewer.data(), fewer.data() + fewer.size(), length).ec != std::errc{}) continue;
            const std::int64_t landing = header.bodyStart() + length;
            CallHeader there;
            if (landing < trailer_ && LandsOnSoundHeader(header, landing, there)) return std::nullopt;
            if (AtEnd(landing) && (!end || landing < *end)) end = landing;
        }
        return end;
    }

    // Whether the current text lost a line feed, so that its length lands a byte late, inside the recipient behind:
    // its line ends are CR LF but one, a CR alone between two lines, and a sound header whose recipient is an address
    // begins a byte early, at a user's name or an area's slash that stands as a word of the text does behind its last
    // one, a byte that no address holds (not a blank: "Gruss A" of a text with a lone CR of its own ends in a word),
    // unless the text ends where the length lands as its lines end elsewhere ("AT&F"). That header is read into
    // `next_`, and the message in front is damage.
    bool LandsLateBehindLostLineFeed(std::int64_t end) {
        const std::int64_t early = end - 1;
        const char last = input_.At(early - 1);
        if (current_.lines[CallHeader::kType].text != "T" || early <= current_.bodyStart() || last == ' ' ||
            last == '\t' || !IsOutsideAddress(last) ||
            kRecipientFronts.find(input_.At(early)) == std::string_view::npos) {
            return false;
        }
        CallHeader there;
        if (!ReadCallHeader(input_, early, there) || !there.IsSound() || !there.HasWellFormedRecipient() ||
            !LostOneLineFeed(input_, {current_.bodyStart(), early})) {
            return false;
        }
        const std::string_view whole = there.lines[CallHeader::kRecipient].text;
        if (EndsTextAsElsewhere(input_, known_, current_.bodyStart(), end, whole.substr(1))) return false;
        next_ = there;
        return true;
    }

    // Whether a sound header that begins where the length of `header` lands is read at `end`, into `there`.
    bool LandsOnSoundHeader(const CallHeader& header, std::int64_t end, CallHeader& there) {
        return ReadCallHeader(input_, end, there) && there.IsSound() && BeginsItsLine(input_, known_, header, there);
    }

    bool Take() {
        std::swap(current_, next_);
        if (current_.IsPersonal()) ++counts_.personal;
        user_.ShowHeader(current_, counts_);
        return true;
    }

    void Deliver(std::int64_t end) {
        if (options_.dropFaultySenders && !current_.HasSoundSender()) return Drop({current_.start(), end}, "Absender");
        if (options_.dropFaultyMessageIds && !current_.HasSoundMessageId()) {
            return Drop({current_.start(), end}, "Message-Id");
        }
        if (options_.personalOnly && !current_.IsPersonal()) return;
        for (const CallLine& line : current_.lines) {
            output_.Copy(input_, line.place);
            output_.Write("\r\n");
        }
        output_.Copy(input_, {current_.bodyStart(), end});
    }

    // The current message's length, landing at `end` (if it has one), met no sound header that
    // begins where it lands. The stretch behind ends where the first header whose length lands
    // exactly on a sound header (or the end of the buffer) lands; the chain of messages through it is
    // the one that explains its bytes best. Where no length fits, the first header that passes
    // every check is taken.
    bool Resynchronise(std::optional<std::int64_t> end) {
        const std::int64_t from = end ? current_.bodyStart() : 0;
        if (from >= noFitFrom_) return Fallback(end);
        Places places;
        places.Add(current_, end ? Landing(current_) : -1, end.has_value());
        if (!end) {
            // The buffer's first header is damaged: where its own length lands on a whole header, or on the end, it
            // leads to the message behind.
            places.starts.front() = {.start = 0, .bodyStart = 0};
            if (const auto body = DamagedMessageBody(input_, 0, trailer_)) {
                CallHeader behind;
                if (AtEnd(body->end)) {
                    places.starts.front().next = body->end;
                } else if (ReadCallHeader(input_, body->end, behind) && behind.IsSound() &&
                           behind.HasWellFormedRecipient()) {
                    places.starts.front().next = body->end;
                    places.Add(behind, Landing(behind), true);
                }
            }
        }
        auto landed = end && *end < input_.size() ? std::optional(LookAt(*end)) : std::nullopt;
        std::int64_t stretchEnd = input_.size();
        CallHeader found;
        // Whole headers on the way whose length lands where a damaged one begins, and the stretches that whole
        // headers fill: no header begins inside one, and a length that leads across one is doubtful.
        std::vector<CallHeader> passed;
        std::vector<Stretch> wholeHeaders;
        const auto fits = [&](const CallHeader& header) {
            // A header whose second line holds where the current length lands, on what begins as a header does, reads
            // the end of the current body as its recipient: by that length, the next message begins inside that line,
            // at its start or behind the text's last bytes that cling to it.
            if (end && *end >= header.lines[CallHeader::kRecipient].next &&
                *end < header.lines[CallHeader::kSubject].next && BeginsLikeHeader(input_, *end)) {
                return false;
            }
            const bool whole = header.HasWellFormedRecipient();
            if (landed && whole) landed->Note(header);
            if (whole) wholeHeaders.push_back({header.start(), header.bodyStart()});
            const std::int64_t landing = Landing(header);
            CallHeader there;
            if (!AtEnd(landing) && (landing < 0 || !LandsOnSoundHeader(header, landing, there))) {
                if (whole && landing >= 0 && DamagedHeaderAt(header, landing)) passed.push_back(header);
                return false;
            }
            // Where the current length lands on a header whole but for its length line, whose own length fits, a header
            // inside the current body (a forwarded one, a binary's bytes) whose length fits in front of that ends
            // nothing: the stretch goes on past it.
            if (landed && landed->wholeButItsLength && header.start() < *end && landing < *end) return false;
            stretchEnd = landing;
            return true;
        };
        if (!FindFittingHeader(input_, known_, from, fits, found)) {
            noFitFrom_ = from;
            return Fallback(end);
        }
        if (end) FitRecipientToLength(input_, current_, found);
        places.Add(found, stretchEnd, found.HasWellFormedRecipient());
        for (const CallHeader& header : passed) {
            const std::int64_t landing = Landing(header);
            const auto across = [&header, landing](Stretch span) {
                return landing > span.begin && span.end > header.bodyStart();
            };
            if (landing >= stretchEnd || std::ranges::any_of(wholeHeaders, across)) continue;
            places.Add(header, landing, true);
            places.Add(DamagedPlace(landing), -1, false);
        }
        if (landed && *end < stretchEnd && !landed->inWholeHeader) {
            AddDamagedMessage(*landed, stretchEnd, found, places);
        }
        return Follow(Resync_ChooseChain(places.starts, stretchEnd), places, stretchEnd);
    }

    // The places where a header could begin, and the headers read there.
    struct Places {
        std::vector<MessageStart> starts;
        std::vector<CallHeader> headers;

        void Add(const CallHeader& header, std::int64_t landing, bool whole) {
            starts.push_back({header.start(), header.bodyStart(), landing, whole});
            headers.push_back(header);
        }
    };

    // Where a length lands that met no sound header there, and what the whole headers found behind
    // the message say about it.
    struct LandingPlace {
        std::int64_t offset;
        std::int64_t lineEnd;
        // Of a damaged message there, as its own length line says.
        std::optional<Stretch> body;
        // The length missed a whole header that it lands inside of.
        bool inWholeHeader = false;
        // A whole header whose recipient ends the line that the length lands in, behind it.
        std::optional<std::int64_t> recipientBehind;
        // A damaged message begins there whose header is whole but for its length line, and its own length fits.
        bool wholeButItsLength = false;
        // The whole header whose length line the damaged message's is.
        std::optional<CallHeader> lengthLineOwner;

        void Note(const CallHeader& whole) {
            const auto inside = [&whole](std::int64_t at) { return at > whole.start() && at < whole.bodyStart(); };
            inWholeHeader = inWholeHeader || inside(offset);
            if (whole.start() > offset && whole.lines[CallHeader::kRecipient].place.end == lineEnd) {
                recipientBehind = whole.start();
            }
            if (body && inside(body->begin - 1)) lengthLineOwner = whole;
        }
    };

    LandingPlace LookAt(std::int64_t offset) {
        LandingPlace place{.offset = offset,
                           .lineEnd = input_.Find(offset, IsLineEnd),
                           .body = DamagedMessageBody(input_, offset, trailer_)};
        CallHeader there;
        place.wholeButItsLength = place.body && ReadCallHeader(input_, offset, there) && there.IsWholeButItsLength();
        return place;
    }

    // Where the current message's length lands, a damaged message may begin: one whose header
    // begins as a header does in front of the header found behind (`found`), or whose length lands
    // exactly on a sound header, which then begins right there, even where the text in front of it
    // clings to its recipient. Bytes in front of a whole header's recipient in its line are what
    // damage left there.
    void AddDamagedMessage(const LandingPlace& landed, std::int64_t stretchEnd, const CallHeader& found,
                           Places& places) {
        const CallHeader damaged = DamagedPlace(landed.offset);
        if (landed.recipientBehind) return places.Add(damaged, *landed.recipientBehind, false);
        // A length line of a whole header is that header's, unless a stray CR split its recipient; and
        // no message runs across the sound header where the stretch ends.
        auto body = landed.body;
        if (landed.lengthLineOwner && !SplitsRecipient(landed.offset, *landed.lengthLineOwner)) body.reset();
        if (body && body->end > stretchEnd) body.reset();
        // A length that lands inside the recipient of the whole header found behind, on what is no address, ran late
        // over bytes that its body lost: the message ends where that header begins.
        CallHeader behind;
        if (body && found.HasWellFormedRecipient() && body->end > found.start() &&
            body->end < found.lines[CallHeader::kRecipient].place.end && ReadCallHeader(input_, body->end, behind) &&
            !behind.HasWellFormedRecipient()) {
            return places.Add(damaged, found.start(), false);
        }
        if (!body && !(landed.offset < found.start() && DamagedHeaderAt(current_, landed.offset))) return;
        places.Add(damaged, body ? body->end : -1, false);
        if (body && !AtEnd(body->end) && ReadCallHeader(input_, body->end, behind)) {
            places.Add(behind, Landing(behind), behind.HasWellFormedRecipient());
        }
    }

    // Whether the line at `offset`, ended by a CR without an LF, and the whole line behind it, which
    // ends in the header's recipient, make one address: a stray CR parted them.
    bool SplitsRecipient(std::int64_t offset, const CallHeader& header) {
        CallHeader joined;
        if (!ReadCallHeader(input_, offset, joined)) return false;
        const CallLine &front = joined.lines[0], &rest = joined.lines[1];
        const bool parted = !front.text.empty() && front.next == front.place.end + 1;
        if (!parted || rest.place.end != header.lines[CallHeader::kRecipient].place.end) return false;
        joined.lines[0].text = front.text + rest.text;
        return joined.HasWellFormedRecipient();
    }

    static CallHeader DamagedPlace(std::int64_t offset) {
        CallHeader damaged;
        damaged.lines.front().place = {offset, offset};
        damaged.lines.back().next = offset + 1;
        return damaged;
    }

    // Delivers the whole messages of the chain whose lengths fit, drops the rest, and goes on with
    // the sound header where the stretch ends.
    bool Follow(std::vector<std::size_t> chain, const Places& places, std::int64_t stretchEnd) {
        // Where a damaged message's length leads to a sound header whose recipient begins with bytes that no address
        // holds (the Ctrl-Z that ends its text), and the search reads the same header from behind them, as an address,
        // that reading is the message there.
        std::unordered_multimap<std::int64_t, std::size_t> wholeByBody;
        for (std::size_t j = 0; j < places.starts.size(); ++j) {
            if (places.starts[j].whole) wholeByBody.emplace(places.starts[j].bodyStart, j);
        }
        for (std::size_t k = 1; k < chain.size(); ++k) {
            const MessageStart& front = places.starts[chain[k - 1]];
            const MessageStart& place = places.starts[chain[k]];
            if (front.whole || place.whole || front.next != place.start) continue;
            const std::string& recipient = places.headers[chain[k]].lines[CallHeader::kRecipient].text;
            // Of several such readings, the one found last.
            std::optional<std::size_t> chosen;
            const auto [first, last] = wholeByBody.equal_range(place.bodyStart);
            for (auto it = first; it != last; ++it) {
                const std::size_t j = it->second;
                const MessageStart& other = places.starts[j];
                const auto cut = static_cast<std::size_t>(other.start - place.start);
                if (other.start >= place.start && other.next == place.next && cut <= recipient.size() &&
                    std::all_of(recipient.begin(), recipient.begin() + static_cast<std::ptrdiff_t>(cut),
                                IsOutsideAddress)) {
                    chosen = std::max(chosen.value_or(j), j);
                }
            }
            if (chosen) chain[k] = *chosen;
        }
        for (std::size_t k = 0; k < chain.size(); ++k) {
            const MessageStart& place = places.starts[chain[k]];
            const std::int64_t until = k + 1 < chain.size() ? places.starts[chain[k + 1]].start : stretchEnd;
            if (k > 0) ++counts_.messages;
            const MessageStart* front = k > 0 ? &places.starts[chain[k - 1]] : nullptr;
            const bool confirmed =
                front && !place.whole && place.next == until &&
                (front->whole || ((until == stretchEnd || AtEnd(until)) && IsLineEnd(input_.At(place.start - 1)))) &&
                IsConfirmed(*front, place.start, until);
            if (confirmed) {
                Take();
            } else if (k > 0 && place.whole) {
                next_ = places.headers[chain[k]];
                Take();
            }
            if (confirmed || (place.whole && place.next == until)) {
                Deliver(until);
            } else if (until > place.start) {
                Drop({place.start, until}, AtEnd(until) ? "Datei-Ende" : "Neu aufsetzen...");
            }
        }
        if (AtEnd(stretchEnd)) return CopyTrailer(stretchEnd);
        if (!ReadCallHeader(input_, stretchEnd, next_)) return false;
        ++counts_.messages;
        return Take();
    }

    // Whether the chain goes by the length of the message in front to `start`, where the reading doubted that a
    // message begins, and on from there exactly by the length of a sound header that begins there, to `until` (behind
    // a damaged message, only where that header begins its line and the stretch ends on a trusted header or the end,
    // as a damaged length may have run into a recipient): then nothing reads those bytes otherwise, and that header,
    // read into `next_`, is the message that the length in front leads to, whatever its recipient reads as. Dropped, it
    // would be a sound message lost, and behind a whole one, leave that glued in the output to the one behind, a join
    // that the same reading would judge anew.
    bool IsConfirmed(const MessageStart& front, std::int64_t start, std::int64_t until) {
        if (front.next != start || !ReadCallHeader(input_, start, next_) || !next_.IsSound()) {
            return false;
        }
        const auto length = next_.BodyLength();
        return length && next_.bodyStart() + *length == until;
    }

    // Nothing behind has a length that fits. The current message stands where its length lands on
    // a damaged message that ends on a sound header or begins as a header does, or on what the end of
    // the file cuts off before eight lines, where that begins as a recipient does or the body can end
    // there (no message begins there or behind: those bytes are damage at the buffer's end); the next
    // header that passes every check ends that.
    bool Fallback(std::optional<std::int64_t> end) {
        const std::int64_t damageStart = end ? current_.start() : 0;
        if (end && *end < input_.size()) {
            const auto body = DamagedMessageBody(input_, *end, trailer_);
            const auto damagedEnd = body ? std::optional(body->end) : std::nullopt;
            const bool cutOff = !ReadCallHeader(input_, *end, next_) && (BeginsWithRecipient(*end) || EndsBodyAt(*end));
            if (damagedEnd || cutOff || DamagedHeaderAt(current_, *end)) {
                Deliver(*end);
                ++counts_.messages;
                const std::int64_t lineEnd = input_.Find(*end, IsLineEnd);
                const std::int64_t behind =
                    lineEnd + (input_.At(lineEnd) == '\r' && input_.At(lineEnd + 1) == '\n' ? 2 : 1);
                const std::int64_t until = damagedEnd                                                 ? *damagedEnd
                                           : !cutOff && FindCallHeader(input_, known_, behind, next_) ? next_.start()
                                                                                                      : input_.size();
                Drop({*end, until}, AtEnd(until) ? "Datei-Ende" : "Neu aufsetzen...");
                if (AtEnd(until)) return CopyTrailer(until);
                if (!ReadCallHeader(input_, until, next_)) return false;
                ++counts_.messages;
                return Take();
            }
        }
        if (!FindCallHeader(input_, known_, end ? current_.bodyStart() : 0, next_)) return DropRest(damageStart);
        Drop({damageStart, next_.start()}, "Neu aufsetzen...");
        ++counts_.messages;
        return Take();
    }

    // Whether the length of `header` lands where a header begins that damage hit: one that begins as a
    // header does, or, where that length stands as digits alone, whose recipient's first bytes stand there, or its
    // whole first line, an address up to its CR, glued to whatever the text in front ends in. A length line that
    // damage reached holds other bytes, and then its length tells nothing of where a header begins.
    bool DamagedHeaderAt(const CallHeader& header, std::int64_t offset) {
        return BeginsLikeHeader(input_, offset) || (IsPlainLength(header.lines[CallHeader::kLength]) &&
                                                    (BeginsAsRecipient(input_, offset) || IsAddressLine(offset)));
    }

    // Whether the bytes from `offset` up to the CR that ends their line are an address, and not the back of one whose
    // front, glued to them, holds a name's capitals: a length that lands inside a name lands on no header, while digits
    // or signs in front of an address end a text.
    bool IsAddressLine(std::int64_t offset) {
        const auto longest = static_cast<std::int64_t>(kLongestKnown);
        const std::int64_t end = input_.FindLineEnd(offset, true);
        if (input_.At(end) != '\r' || end - offset > longest) return false;
        std::int64_t front = offset;
        while (front > 0 && offset - front < longest && !IsOutsideAddress(input_.At(front - 1))) --front;
        std::string line;
        input_.AppendTo(line, {front, end});
        const std::string_view glued = std::string_view(line).substr(0, static_cast<std::size_t>(offset - front));
        const bool inName = std::ranges::any_of(glued, [](char c) { return kCapitals.find(c) != kCapitals.npos; });
        return IsWellFormedAddress(std::string_view(line).substr(glued.size())) &&
               !(inName && IsWellFormedAddress(line));
    }

    // Whether the line at `offset` passes as a recipient as far as the file goes.
    bool BeginsWithRecipient(std::int64_t offset) {
        const std::int64_t end = input_.Find(offset, [](char c) { return c == '\r' || IsOutsideRecipient(c); });
        return end > offset && (end == input_.size() || input_.At(end) == '\r');
    }

    // Whether the current body can end at `offset`: a binary anywhere, a text behind a line end or the Ctrl-Z that
    // ends it. Inside a line of a text, its length may have run on into the rest of a message that lost its header.
    bool EndsBodyAt(std::int64_t offset) {
        const char last = input_.At(offset - 1);
        return current_.lines[CallHeader::kType].text == "B" || IsLineEnd(last) || last == '\x1A';
    }

    // Where the header's length says that the next message begins; -1 beyond the end of the file.
    std::int64_t Landing(const CallHeader& header) const {
        const auto length = header.BodyLength();
        const std::int64_t landing = length ? header.bodyStart() + *length : -1;
        return landing <= input_.size() ? landing : -1;
    }

    bool DropRest(std::int64_t start) {
        Drop({start, input_.size()}, "Datei-Ende");
        return false;
    }

    void Drop(Stretch damage, const char* reason) {
        ++counts_.errors;
        user_.ShowError("Fehler in Nachricht " + std::to_string(counts_.messages) + ". " + reason);
        user_.ErrorFile().Copy(input_, damage);
    }

    // Line ends and Ctrl-Z that DOS tools leave behind the last message are no message: the buffer ends where
    // nothing else follows, and a length that lands anywhere in them lands on its end.
    static std::int64_t TrailerStart(Source& input) {
        std::int64_t start = input.size();
        while (start > 0 && (IsLineEnd(input.At(start - 1)) || input.At(start - 1) == '\x1A')) --start;
        return start;
    }
    bool AtEnd(std::int64_t offset) const { return offset >= trailer_ && offset <= input_.size(); }

    bool CopyTrailer(std::int64_t offset) {
        output_.Copy(input_, {offset, input_.size()});
        return false;
    }

    Source& input_;
    Sink& output_;
    const CallRepairOptions& options_;
    CallRepairUser& user_;
    std::int64_t trailer_;
    KnownAddresses known_{input_};
    CallHeader current_;
    CallHeader next_;
    CallRepairCounts counts_;
    // No header from here on has a length that fits.
    std::int64_t noFitFrom_ = std::numeric_limits<std::int64_t>::max();
};

}  // namespace

CallRepairCounts RepairCallBuffer(Source& input, Sink& output, const CallRepairOptions& options, CallRepairUser& user) {
    return CallRepair(input, output, options, user).Run();
}

}  // namespace vlm::repair
