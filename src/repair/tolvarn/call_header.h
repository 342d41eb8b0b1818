// The eight header lines of a message in a Netcall 3.8 buffer: reading them, judging whether a sound header begins
// where a length lands (where its recipient begins, as the bytes around it and the buffer's own addresses tell), and
// finding the headers of a damaged stretch, from which the repair takes the chain that explains the most bytes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "repair/buffer_files.h"
#include "repair/tolvarn/known_addresses.h"

namespace vlm::repair {

struct CallLine {
    Stretch place;          // without its line end
    std::int64_t next = 0;  // where the following line begins
    std::string text;       // of a very long line, only its end
};

struct CallHeader {
    enum Line : std::size_t { kRecipient, kSubject, kSender, kDate, kRoute, kMessageId, kType, kLength, kLineCount };
    std::array<CallLine, kLineCount> lines;

    std::int64_t start() const { return lines.front().place.begin; }
    std::int64_t bodyStart() const { return lines.back().next; }
    bool IsPersonal() const { return !lines[kRecipient].text.starts_with('/'); }

    // Recipient, date and type are well formed, and the length is a number alone (blanks around it allowed), not 0.
    bool IsSound() const;
    bool HasSoundSender() const;
    bool HasSoundMessageId() const;
    // An area name, or a name, an "@" and a system with its domain.
    bool HasWellFormedRecipient() const;
    // A well-formed recipient, date and type, and a length line that is not sound: whole but for that line.
    bool IsWholeButItsLength() const;
    // Nothing for a length that is negative or beyond 31 bits.
    std::optional<std::int64_t> BodyLength() const;
};

// False when the file ends inside the header.
[[nodiscard]] bool ReadCallHeader(Source& source, std::int64_t offset, CallHeader& header);
// Whether a sound header begins at `offset`.
[[nodiscard]] bool IsSoundHeaderAt(Source& source, std::int64_t offset);

// Moves the start of the first line to where a recipient can begin in it: on an address that the
// buffer holds elsewhere, else (`byName`) on a user's name that it holds elsewhere, else behind the
// last byte that no address holds, and on the slash of an area name that other bytes cling to. With
// `byName`, a user's address begins at its name, behind digits and signs in front, but for digits
// that begin its line where the buffer holds the name with them elsewhere and not the one behind;
// slashes behind other bytes in front are the text's: a user's address begins behind the last, an
// area at the first that a name the buffer's areas begin with follows, else at the first that no digits stand on both
// sides of (a number's: "0451/975751"), and none where all are so.
void FitRecipient(CallHeader& header, KnownAddresses& known, bool byName);
// The same for a first line whose text begins a line of the buffer or not.
void FitRecipient(CallHeader& header, KnownAddresses& known, bool byName, bool lineStart);

// Where the length of `damaged` met no header and the search found `header` in a line that the body in front
// clings to: moves the start of its recipient to the one place in the address bytes that end that line where a
// recipient can begin and where the damaged length would land had it one digit more or one less, or, in front of where
// the search read it, one digit changed. Nothing moves where no place or more than one fits so, where the length lands
// in that line or on what begins as another header, where its line is not digits (blanks or a plus in front allowed)
// ended by CR LF, where the text in front lost line feeds, and, behind a text, where the recipient begins a line of
// it, or later where the address bytes are glued to it (a word of a text begins behind a blank or a line end). A
// binary has no lines or words.
void FitRecipientToLength(Source& source, const CallHeader& damaged, CallHeader& header);

// Whether a header begins where the length of the message in front lands. One whose recipient
// begins its line with an address byte, behind an LF and any Ctrl-Z, does, and so does one whose
// recipient begins lines elsewhere whole, whatever it holds, or is a user's address that begins
// as a name does behind a byte that no address holds or the digits that end a text, or that begins a line of the text
// in front, behind its LF, or stands behind the Ctrl-Z that ends it, with any other bytes (unless the buffer holds the
// user's address behind them elsewhere and not the reading); one whose recipient has digits, signs or a Ctrl-Z in
// front of a user's name or an area's slash inside a line of the text does not (signs, where address bytes that hold
// a name's first byte run on in front of them; digits or signs as many as the text holds stray CRs, which let its
// length land as many bytes early), unless, but for those stray CRs, the text ends there in a word that lines of the
// buffer end in elsewhere and that, glued to the reading or to a front of it, begins none. Where a body lost or gained
// bytes, its length lands inside the next recipient or in front of it: then what is read there is an address that the
// buffer holds nowhere else while the address bytes of its line from some place in front of it on are one that it
// holds, or it is no address while the whole line holds one (unless the address bytes in front are one that lines of
// the buffer begin with elsewhere and the whole line's are not), or a text that lost line feeds has as many stray CRs
// (lone ones that stand alone) as there are bytes of the address in front of it, which begin a line of the text (or at
// least as many, where they begin with a user's name and neither they nor the reading are known elsewhere), or, in a
// text, the whole address is a name glued to a colon or the Ctrl-Z that ends the text in front (its first Ctrl-Z: a
// body that holds one further in front is a binary's bytes).
[[nodiscard]] bool BeginsItsLine(Source& source, KnownAddresses& known, const CallHeader& previous,
                                 const CallHeader& header);

// Whether every line end of the text is a CR LF but one, a CR alone between two lines: what a text written so leaves
// when one of its lines loses its LF. (A CR in front of a line end doubles that line end; it is not one.)
[[nodiscard]] bool LostOneLineFeed(Source& source, Stretch text);
// Whether a text that begins at `floor` ends at `at` as its lines end elsewhere: in a word behind a blank, a tab or a
// line end, with no control byte, that lines of the buffer end in (a greeting's name, a tagline's "##", "3.1" of a
// program's version), while no line begins with that word glued to `reading`, what follows, or to a front of it
// ("EMP:" of "E" and "MP:/Z-NETZ/ALT", "HANS@BOX.ZER" of "HA" and "NS@BOX.ZER"). A text ends at the end of a word, and
// a word cut by a length a few bytes off reads as the front of one that the buffer holds. A text ends at its Ctrl-Z:
// in the reading, one is the text's end.
[[nodiscard]] bool EndsTextAsElsewhere(Source& source, KnownAddresses& known, std::int64_t floor, std::int64_t at,
                                       std::string_view reading);

// Calls `fits` for each sound header that can begin at a line from `offset` on, its recipient
// fitted, until one fits; that one is `header`. False when none does.
[[nodiscard]] bool FindFittingHeader(Source& source, KnownAddresses& known, std::int64_t offset,
                                     const std::function<bool(const CallHeader&)>& fits, CallHeader& header);

// Where the body of a damaged message that begins at `offset` begins and ends: its header is one of
// two to ten lines whose last is a length that lands exactly on a sound header or on the end of the
// buffer, anywhere in the line ends and Ctrl-Z from `trailer` on that end the file. A length line
// that lost its CR ends at its LF.
[[nodiscard]] std::optional<Stretch> DamagedMessageBody(Source& source, std::int64_t offset, std::int64_t trailer);

// Whether the fourth line from `offset` on is a date, as that of a header, or a recipient begins
// right at `offset`, where a line begins or with a sender two lines on; the lines read as the format
// ends them, or with a lone LF ending one as well, as a header line that lost its CR leaves it.
[[nodiscard]] bool BeginsLikeHeader(Source& source, std::int64_t offset);

// Whether a length line is digits alone, ended by CR LF: one that damage reached holds other bytes, or lost its LF.
[[nodiscard]] bool IsPlainLength(const CallLine& line);

// Whether a recipient's first bytes stand at `offset`: a user's name or an area's slash and another address byte,
// where a line begins or behind a byte that no address holds. What damage leaves of a header that it hit behind them.
[[nodiscard]] bool BeginsAsRecipient(Source& source, std::int64_t offset);

// The first header from `offset` on that is beyond doubt, with what clings to the front of its
// recipient cut off and the recipient fitted.
[[nodiscard]] bool FindCallHeader(Source& source, KnownAddresses& known, std::int64_t offset, CallHeader& header);

}  // namespace vlm::repair
