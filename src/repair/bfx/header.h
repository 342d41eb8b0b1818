// The header of a message in a ZConnect buffer: reading it where a length lands (one with every mandatory kind is
// trusted there, unless the length landed inside a name), reading the lines of a place that the search chose as damage
// left them, and writing it anew.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "repair/buffer_files.h"

namespace vlm::repair {

// In the order of kHeaderKinds.
enum class Kind {
    Unknown,
    Sender,
    ReplyTo,
    Subject,
    Reference,
    Crypt,
    FileDate,
    DiscussIn,
    Receipt,
    Date,
    Recipient,
    File,
    Length,
    MessageId,
    OriginalDate,
    OriginalSender,
    Priority,
    Route,
    Phone,
    Trace,
    Forwarder,
};

inline constexpr int kPersonalMail = 1;
inline constexpr int kAreaMail = 2;
inline constexpr int kAnyMail = kPersonalMail | kAreaMail;

struct HeaderKind {
    std::string_view name;
    bool mayRepeat = false;
    int allowedIn = kAnyMail;
};

inline constexpr std::array<HeaderKind, 21> kHeaderKinds{{
    {"", true},
    {"ABS"},
    {"ANTWORT-AN", true},
    {"BET"},
    {"BEZ", true},
    {"CRYPT", false, kPersonalMail},
    {"DDA"},
    {"DISKUSSION-IN", true, kAreaMail},
    {"EB", true, kPersonalMail},
    {"EDA"},
    {"EMP", true},
    {"FILE"},
    {"LEN"},
    {"MID"},
    {"O-EDA"},
    {"OAB"},
    {"PRIO"},
    {"ROT"},
    {"TELEFON"},
    {"TRACE", false, kPersonalMail},
    {"WAB"},
}};
inline constexpr std::array kMandatoryKinds{Kind::Length,    Kind::Sender,    Kind::Subject, Kind::Date,
                                            Kind::Recipient, Kind::MessageId, Kind::Route};
// Other names of the format, which the checks leave alone: a writer's own are no less names than these.
inline constexpr std::array<std::string_view, 14> kOtherNames{"TYP",       "LDA",   "F-TO", "ORG",    "POST",
                                                              "OEM",       "O-ROT", "KOP",  "MAILER", "ZUSAMMENFASSUNG",
                                                              "STICHWORT", "ERR",   "STAT", "KOM"};
inline bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsSmall(char c) { return c >= 'a' && c <= 'z'; }
inline bool IsLetter(char c) { return IsCapital(c) || IsSmall(c); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// A character of a header line's name, as the writers make them: letters, digits and -_./
inline bool IsNameCharacter(char c) {
    return IsLetter(c) || IsDigit(c) || c == '-' || c == '_' || c == '.' || c == '/';
}
// Whether the name is one of the format's, of either table, in any case.
bool IsFormatName(std::string_view name);
// The length of the longest name of the format that the text ends with, or 0.
std::size_t FormatNameAtEnd(std::string_view text);

// Whether a header whose first line has that name begins inside it, where `front` stands right in front, as a length
// that damage made short lands: the name does not begin with a capital, as the writers' names do, or it is the end
// of one of the format that begins in front of it, or of one that a dash joins, which begins a text's line or follows
// the name and colon that end a text; or a byte or two too early, in front of one of the format's names.
bool Bfx_CutsName(std::string_view front, std::string_view name);
// The part of that which the bytes alone prove where a length lands right on a whole header: the name does not begin
// with a capital (one that begins with a small letter only behind name characters among which a name may begin, at a
// line's start, behind a sign or binary byte, or glued to a text, or where its first capital follows a small letter),
// or it is the end of one of the format's that begins in front of it. A writer may name a line as he likes ("WEB",
// "TEMP"), and a text may end in a word ("Tschuess, Ute", "Gruss-") right in front of the next header.
bool Bfx_LandsInsideName(std::string_view front, std::string_view name);
// Of the format's names, the longest one is this long.
inline constexpr std::int64_t kLongestName = 15;
// Of a header line, only this many characters are examined; the rest is kept as it is.
inline constexpr std::int64_t kExaminedCharacters = 253;

// Lines behind these are kept, but not examined.
inline constexpr std::size_t kExaminedLines = 100;

inline const HeaderKind& Describe(Kind kind) { return kHeaderKinds[static_cast<std::size_t>(kind)]; }

struct HeaderLine {
    std::string text;  // as far as it is examined; empty once the line is removed
    Stretch rest;      // what a long line has beyond that
    std::size_t valueStart = 0;
    Kind kind = Kind::Unknown;
    bool cleaned = false;      // of control characters; its rest must be so too
    bool checked = false;      // its warnings have been given
    bool nameless = false;     // it has no name: damage made it, and the checks remove it
    bool controlFree = false;  // its text was seen to hold no control character when it was read
    std::string asRead;        // its text before the checks changed it, to be shown; empty while unchanged

    std::string_view value() const { return std::string_view(text).substr(valueStart); }
    // Takes kind and value start from the text, which must hold a colon.
    void Classify();
    void Classify(std::size_t colon);
    void ReplaceValue(std::string_view value);
    void KeepAsRead() {
        if (asRead.empty()) asRead = text;
    }
};

struct BfxHeader {
    Stretch place;  // with the empty line that ends it
    std::vector<HeaderLine> lines;
    Stretch unexamined;
    // The kinds of the lines there, and the types of mail of the recipients among them: a header is whole, and of a
    // type of mail, by all its lines.
    std::uint32_t unexaminedKinds = 0;
    int unexaminedMail = 0;
    bool hasLoneSeparator = false;
    bool ended = false;  // by its empty line
    // It reads as the format wants it: named lines only, as the writers make them, and no kind repeated that may not
    // be. A whole header may begin a message where no length leads to it.
    bool whole = false;
    std::int64_t length = 0;   // of the body, as the last LEN line has it
    bool lengthRead = false;   // a LEN line was read, not added
    bool lengthSound = false;  // and its value could be read
    int droppedLengths = 0;    // LEN lines beyond the examined ones that a later one replaced
    std::string messageId;
    int netType = 0;
    bool faulty = false;
    std::vector<HeaderLine> spare;  // lines of an earlier header, whose storage the next one reads into

    HeaderLine* First(Kind kind);
    const HeaderLine* First(Kind kind) const { return const_cast<BfxHeader*>(this)->First(kind); }
    void SetLength(std::int64_t bodyLength);
    // Where its own length says that the next message begins; -1 when it says nothing that can be.
    std::int64_t Following() const { return lengthSound && length >= 0 ? place.end + length : -1; }
};

// True when a header stands there that has a LEN line and that many of the mandatory kinds; either way, its place
// tells how far it was read. Gives up beyond `mostLines`, having read nothing then.
[[nodiscard]] bool Bfx_ReadHeader(Source& source, std::int64_t offset, std::size_t leastMandatory, BfxHeader& header,
                                  std::size_t mostLines = std::numeric_limits<std::size_t>::max());
// The first name of the header, up to its colon; into `front`, the bytes in front of it that a name may begin in.
std::string_view Bfx_FirstName(Source& source, const BfxHeader& header, std::string& front);

// The header from `place.begin` up to its empty line, which ends at `place.end`, as damage may have left it: a line
// without a name behind one that a stray CR or LF ended is the rest of that one, any other is kept without a name.
void Bfx_ReadBetween(Source& source, Stretch place, BfxHeader& header);

// Lines that were removed from a full header make room for unexamined ones, which then need checking.
// False when there is no such room.
[[nodiscard]] bool Bfx_CloseUp(Source& source, BfxHeader& header);

void Bfx_WriteHeader(const BfxHeader& header, Source& source, Sink& sink);

inline constexpr std::uint32_t KindBit(Kind kind) { return std::uint32_t{1} << static_cast<unsigned>(kind); }
// The bits of the kinds that its lines have.
std::uint32_t KindsIn(const BfxHeader& header);
// Personal mail, area mail or both, by the recipients' lines, the unexamined ones too; area mail without any.
int Bfx_MessageType(const BfxHeader& header);

// The kind of a header line's name: the text in front of its first colon, in capitals.
Kind KindOfName(std::string_view name);
// Decimal, or hexadecimal behind "$"; blanks may lead, nothing may follow.
std::optional<std::int32_t> ReadNumber(std::string_view text);
// As a LEN line is read: a leading "+" and blanks and TABs around do not count.
std::optional<std::int32_t> LenientNumber(std::string_view text);
std::string_view Trimmed(std::string_view text);
inline bool IsControl(char c) { return static_cast<unsigned char>(c) < ' ' && c != '\t'; }
inline bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
// Whether the text holds a control character: faster than looking at each.
bool HasControl(std::string_view text);
// Where the first CR or LF is, or the size; and whether a control character comes in front of it. Eight bytes at a
// time past those that are none.
std::size_t LineEndIn(std::string_view bytes, bool& controls);

}  // namespace vlm::repair
