/*
 * Checks the header of one message, reports what is wrong in it and corrects the lines in memory.
 * Bfx_CheckMessage hands the work to Checks, whose Run first clears away unreadable, repeated and
 * garbled lines, then judges each line by the message type, and at last adds the mandatory lines
 * that are missing. A fault marks the header as faulty, while a warning only reports. Apart from
 * control characters, which stay unless options.repair is set, corrections are made whatever that
 * option says.
 */
#include "repair/bfx/checks.h"

#include <algorithm>
#include <utility>

namespace vlm::repair {
namespace {

constexpr auto kNowhere = std::string::npos;
// Four digits of year and two each of month, day, hour, minute and second. The zone follows
// directly.
constexpr std::size_t kDateLength = 14;
// A longer zone is cut here, and CheckDate then finds a difference and reports it.
constexpr std::size_t kLongestZone = 20;
constexpr std::size_t kLongestPhoneNumber = 80;

std::string NameOf(Kind kind) { return kind == Kind::Unknown ? "Headerzeile" : std::string(Describe(kind).name); }

// The address, message ID and date pass the strict checks, so an added line is not reported as a
// new fault. The date is also what SoundDate and SoundZone make of an empty value. A LEN line gets
// its value in AddMissing.
std::string_view Placeholder(Kind kind) {
    switch (kind) {
        case Kind::Sender:
            return "Absender_fehlt@bfx.invalid";
        case Kind::Subject:
            return "(BFX: Betreff fehlt)";
        case Kind::Date:
            return "19800101000000W+0";
        case Kind::Recipient:
            return "/UNZUSTELLBAR";
        case Kind::MessageId:
            return "Message-ID_fehlt@bfx.invalid";
        default:
            return "";
    }
}

bool IsAddress(std::string_view text) {
    const std::size_t at = text.find('@');
    const std::size_t point = text.find('.', at);
    return at > 0 && point != kNowhere && point > at + 1 && !text.ends_with('.');
}

bool IsPhoneNumber(std::string_view number) {
    // Only the first 80 characters are judged, and the cut comes before the look for a final Q.
    // "VF+49-30-123Q" is reduced to "+49-30-123" and passes.
    number = number.substr(0, kLongestPhoneNumber);
    number.remove_prefix(std::min(number.find_first_not_of("BFV"), number.size()));
    if (number.ends_with('Q')) number.remove_suffix(1);
    return number.starts_with('+') && number.find_first_not_of("0123456789-", 1) == kNowhere;
}

// The loop runs at least once, so an empty value fails for want of a '+'. One bad number fails the
// whole list.
bool ArePhoneNumbers(std::string_view rest) {
    do {
        rest = Trimmed(rest);
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (!IsPhoneNumber(rest.substr(0, end))) return false;
        rest.remove_prefix(end);
    } while (!rest.empty());
    return true;
}

std::string Digits(std::int32_t number, std::size_t width) {
    const std::string text = std::to_string(number);
    // The minimum keeps the subtraction from wrapping when the number is wider than the field;
    // such a number is left whole. 7 in width 2 gives "07".
    return std::string(width - std::min(width, text.size()), '0') + text;
}

// Brings each field into its range: "20231345126099" becomes "20231231125959". A date with nothing
// wrong comes back as it was.
std::string SoundDate(std::string_view date) {
    struct Field {
        std::size_t width;
        std::int32_t least;
        std::int32_t most;
    };
    std::string rebuilt;
    bool changed = date.size() < kDateLength;
    for (const Field field : {Field{4, 1980, 2099}, {2, 1, 12}, {2, 1, 31}, {2, 0, 23}, {2, 0, 59}, {2, 0, 59}}) {
        // The length rebuilt so far is also the place to read from, as each field is written in
        // its full width. The minimum keeps substr from throwing on a short date.
        const auto read = ReadNumber(date.substr(std::min(rebuilt.size(), date.size()), field.width));
        const std::int32_t value = read.value_or(0);
        // A field that is no number is rebuilt too: left as it is, it would become part of the zone.
        changed |= !read || value < field.least || value > field.most;
        rebuilt += Digits(std::clamp(value, field.least, field.most), field.width);
    }
    return changed ? rebuilt : std::string(date);
}

// Returns a zone of W or S, a sign, hours and optional minutes, and keeps the numbers that can be
// read: "S 2:x" becomes "S+2:00". Fewer than three characters leave no room for hours.
std::string SoundZone(std::string zone) {
    if (zone.size() <= 2) return "W+0";
    if (zone[0] != 'S') zone[0] = 'W';
    if (zone[1] != '-') zone[1] = '+';
    const std::size_t colon = zone.find(':');
    // The first two characters are fixed by now, so a colon is at 2 or later. Without one, the
    // count is still huge and substr takes all the rest.
    const auto hours = ReadNumber(zone.substr(2, colon - 2));
    if (colon == kNowhere) return hours ? zone : zone.substr(0, 2) + '0';
    const auto minutes = ReadNumber(zone.substr(colon + 1));
    if (hours && minutes) return zone;
    return zone.substr(0, 2) + std::to_string(hours.value_or(0)) + ':' + Digits(minutes.value_or(0), 2);
}

// Takes one header through all checks. A removed line is overwritten with an empty one rather than
// erased, so loops and pointers into the lines stay valid.
class Checks {
public:
    Checks(BfxHeader& header, const BfxOptions& options, BfxReport& report)
        : header_(header), options_(options), report_(report), would_(report.Would()) {}

    void Run() {
        for (HeaderLine& line : header_.lines) {
            if (!line.nameless || line.text.empty()) continue;
            Fault("unlesbare Headerzeile " + would_ + "entfernt", line);
            line = {};
        }
        // The flag is cleared as it is read, so another check of the same header does not report
        // it again.
        if (std::exchange(header_.hasLoneSeparator, false))
            Fault("Zeilentrennungen " + report_.Would("würden ") + "korrigiert");
        RemoveRepeats();
        // A name that was hidden by a control character may turn out to be one too many.
        if (RemoveControls()) RemoveRepeats();
        // Taken once, after the clean-up and before CheckLine empties anything, so all lines are
        // judged by the same type.
        const int type = Bfx_MessageType(header_);
        for (HeaderLine& line : header_.lines) {
            CheckLine(line, type);
            line.checked = true;
        }
        // Comes last, so that a mandatory line taken out above can be replaced.
        AddMissing();
    }

private:
    void Fault(const std::string& text) {
        header_.faulty = true;
        report_.Bfx_Report(text);
    }
    void Fault(const std::string& text, const HeaderLine& line) {
        Fault(text);
        report_.Bfx_ShowLine(line);
    }
    // For what is reported but not corrected. As the line stays as it is, the checked flag keeps a
    // later check from repeating the warning.
    void Warn(const std::string& text, const HeaderLine& line) {
        if (line.checked) return;
        report_.Bfx_Warn(text);
        report_.Bfx_ShowLine(line);
    }

    void RemoveRepeats() {
        if (!HasRepeats()) return;
        std::array<int, kHeaderKinds.size()> counts{};
        for (const HeaderLine& line : header_.lines) ++counts[static_cast<std::size_t>(line.kind)];
        // Dropped LEN lines are no longer among the lines but still count as repeats: one line
        // present and two dropped are reported as two too many.
        counts[static_cast<std::size_t>(Kind::Length)] += std::exchange(header_.droppedLengths, 0);
        for (std::size_t i = 0; i < counts.size(); ++i) {
            const auto kind = static_cast<Kind>(i);
            if (counts[i] <= 1 || Describe(kind).mayRepeat) continue;
            Fault(std::to_string(counts[i] - 1) + " mehrfache " + NameOf(kind) + ' ' + report_.Would("würde(n) ") +
                  "entfernt");
            const HeaderLine* const kept = header_.First(kind);
            for (HeaderLine& line : header_.lines) {
                if (line.kind != kind || &line == kept) continue;
                report_.Bfx_ShowLine(line);
                line = {};
            }
            if (kind == Kind::Length) header_.SetLength(header_.length);
        }
    }

    // Whether a kind that may not repeat does, before counting them.
    bool HasRepeats() const {
        // One bit for each kind that may occur only once, worked out at compile time.
        static constexpr std::uint32_t kOnce = [] {
            std::uint32_t kinds = 0;
            for (std::size_t kind = 0; kind < kHeaderKinds.size(); ++kind) {
                if (!kHeaderKinds[kind].mayRepeat) kinds |= KindBit(static_cast<Kind>(kind));
            }
            return kinds;
        }();
        std::uint32_t seen = 0;
        std::uint32_t twice = 0;
        for (const HeaderLine& line : header_.lines) {
            // Must come before the kind is added to seen, or every line would count as its own
            // repeat.
            twice |= seen & KindBit(line.kind);
            seen |= KindBit(line.kind);
        }
        return (twice & kOnce) != 0 || header_.droppedLengths > 0;
    }

    bool RemoveControls() {
        bool removed = false;
        for (HeaderLine& line : header_.lines) {
            if (line.controlFree || !HasControl(line.text)) continue;
            // Without repair the text and its kind stay as read, and the line does not count as
            // removed.
            if (!options_.repair) {
                Warn("Steuerzeichen in " + NameOf(line.kind), line);
                continue;
            }
            Fault("Steuerzeichen in " + NameOf(line.kind) + " entfernt", line);
            line.KeepAsRead();
            std::erase_if(line.text, IsControl);
            // The name may read differently without the control characters, so the kind is found
            // anew. This is why Run looks for repeats a second time.
            line.Classify();
            line.cleaned = removed = true;
            // The header's length is the one that holds, whatever number the cleaned line shows.
            if (line.kind == Kind::Length) line.ReplaceValue(std::to_string(header_.length));
        }
        return removed;
    }

    // The first branch that fits decides, so the strict checks see only lines that passed the
    // others. A CRYPT line in an AM is kept with a warning, and a priority of 0 may stay there.
    void CheckLine(HeaderLine& line, int type) {
        if (line.kind == Kind::Crypt && type == kAreaMail) {
            Warn("CRYPT-Zeile in AM", line);
        } else if (line.kind == Kind::Priority && type == kAreaMail && line.value() != "0") {
            Fault("PRIO " + would_ + "aus AM entfernt", line);
            line = {};
        } else if ((Describe(line.kind).allowedIn & type) == 0) {
            Fault(NameOf(line.kind) + ' ' + would_ + (type == kPersonalMail ? "aus PM entfernt" : "aus AM entfernt"));
            line = {};
        } else if (line.kind == Kind::Length && !ReadNumber(line.value())) {
            Fault("LEN " + would_ + "korrigiert", line);
            line.KeepAsRead();
            // Puts a tab after a bare "LEN:" and moves the start of the value past it, from 4 to
            // 5, so that a number can follow.
            if (line.text.ends_with(':') && line.value().empty()) line.text.insert(line.valueStart++, "\t");
            header_.SetLength(header_.length);
        } else if (options_.strict) {
            CheckStrictly(line);
        }
    }

    void CheckStrictly(HeaderLine& line) {
        const bool isZConnect = header_.netType == 0;
        switch (line.kind) {
            case Kind::Sender:
            case Kind::ReplyTo:
            case Kind::OriginalSender:
            case Kind::Forwarder:
                if (isZConnect) CheckAddress(line);
                break;
            case Kind::Receipt:
                // A receipt line may be empty; the address is checked only when there is one.
                if (isZConnect && !line.value().empty()) CheckAddress(line);
                break;
            case Kind::MessageId:
                if (isZConnect && !IsAddress(line.value())) Warn("Fehler in Message-ID", line);
                break;
            case Kind::Date:
            case Kind::FileDate:
            case Kind::OriginalDate:
                CheckDate(line);
                break;
            case Kind::File:
                CheckFileName(line);
                break;
            case Kind::Priority:
                if (ReadNumber(line.value())) break;
                Fault("PRIO " + would_ + "korrigiert", line);
                line.ReplaceValue("0");
                break;
            case Kind::Phone:
                if (!ArePhoneNumbers(line.value())) Warn("TELEFON: falsches Format", line);
                break;
            default:
                break;
        }
    }

    void CheckAddress(HeaderLine& line) {
        const std::size_t realName = line.value().find(" (");
        std::string address(line.value().substr(0, realName));
        if (realName != kNowhere && address.ends_with(' ')) {
            Fault("Leerzeichen " + would_ + "aus " + NameOf(line.kind) + " entfernt", line);
            // The address is a copy, since changing the text would invalidate a view into it.
            address = std::string(Trimmed(address));
            line.text.replace(line.valueStart, realName, address);
        }
        if (!IsAddress(address)) Warn("Fehler in " + NameOf(line.kind), line);
    }

    void CheckDate(HeaderLine& line) {
        // Holds at most 14 characters, so the zone can be taken from its end even when the value
        // is short. "2024" alone becomes "20240101000000W+0".
        const std::string_view date = line.value().substr(0, kDateLength);
        const std::string sound =
            SoundDate(date) + SoundZone(std::string(line.value().substr(date.size(), kLongestZone)));
        if (sound == line.value()) return;
        Fault("Datum " + would_ + "korrigiert", line);
        line.ReplaceValue(sound);
    }

    void CheckFileName(HeaderLine& line) {
        // Covers both kinds of slash and the colon of a drive. "C:\TMP\A.TXT" has its last
        // separator at 6, so 7 characters go and "A.TXT" stays. With nothing after the separator
        // there is no name to keep, and the line goes.
        const std::size_t separator = line.value().find_last_of("\\/:");
        if (separator == kNowhere) return;
        if (separator + 1 == line.value().size()) {
            Fault("fehlerhafter Dateiname " + would_ + "entfernt", line);
            line = {};
        } else {
            Fault("Dateipfad " + would_ + "entfernt", line);
            line.text.erase(line.valueStart, separator + 1);
        }
    }

    void AddMissing() {
        const std::uint32_t present = KindsIn(header_);
        for (const Kind kind : kMandatoryKinds) {
            // Emptied lines still take up room in this limit. A header that has reached it gets no
            // more lines, even if a mandatory one is missing.
            if ((present & KindBit(kind)) != 0 || header_.lines.size() >= kExaminedLines) continue;
            // A LEN line says the length that the body has so far; the scan fits it later.
            const std::string value =
                kind == Kind::Length ? std::to_string(header_.length) : std::string(Placeholder(kind));
            header_.lines.push_back({NameOf(kind).append(": ").append(value)});
            header_.lines.back().Classify();
            Fault(NameOf(kind) + ' ' + would_ + "ergänzt");
        }
    }

    BfxHeader& header_;
    const BfxOptions& options_;
    BfxReport& report_;
    std::string would_;
};

}  // namespace

// Checks lasts for this call only. What a later call must know, such as the checked lines and the
// cleared counts, is kept in the header.
void Bfx_CheckMessage(BfxHeader& header, const BfxOptions& options, BfxReport& report) {
    Checks(header, options, report).Run();
}

}  // namespace vlm::repair
