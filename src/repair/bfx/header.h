// The header of a message in a ZConnect buffer: reading it, finding it, writing it anew.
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
// Lines behind these are kept, but not examined.
inline constexpr std::size_t kExaminedLines = 100;

inline const HeaderKind& Describe(Kind kind) { return kHeaderKinds[static_cast<std::size_t>(kind)]; }

struct HeaderLine {
    std::string text;  // as far as it is examined; empty once the line is removed
    Stretch rest;      // what a long line has beyond that
    std::size_t valueStart = 0;
    Kind kind = Kind::Unknown;
    bool cleaned = false;   // of control characters; its rest must be so too
    bool checked = false;   // its warnings have been given
    bool nameless = false;  // damage took its name, and the checks remove it
    std::string asRead;     // its text before the checks changed it, to be shown; empty while unchanged

    std::string_view value() const { return std::string_view(text).substr(valueStart); }
    // Takes kind and value start from the text, which must hold a colon.
    void Classify();
    void ReplaceValue(std::string_view value);
    void KeepAsRead() {
        if (asRead.empty()) asRead = text;
    }
};

struct BfxHeader {
    Stretch place;  // with the empty line that ends it
    std::vector<HeaderLine> lines;
    Stretch unexamined;
    bool hasLoneSeparator = false;
    bool ended = false;             // by its empty line
    std::int64_t lastOddName = -1;  // where the last line begins whose name no writer makes
    std::string unreadable;         // a first line that damage left without a name; it is not written again
    // Every line has a header name, and the empty line ends it: no text of a body that merely looks so.
    bool isWhole = false;
    std::int64_t length = 0;   // of the body, as the last LEN line has it
    bool lengthRead = false;   // a LEN line was read, not added
    bool lengthSound = false;  // and its value could be read
    int droppedLengths = 0;    // LEN lines beyond the examined ones that a later one replaced
    std::string messageId;
    int netType = 0;
    bool faulty = false;
    std::int64_t followedAt = -1;  // where the next header begins, when this one ran into it
    std::int64_t searchedTo = -1;  // where the next header was found, with none but this one in between

    HeaderLine* First(Kind kind);
    const HeaderLine* First(Kind kind) const { return const_cast<BfxHeader*>(this)->First(kind); }
    void SetLength(std::int64_t bodyLength);
};

// True when a header stands there that has a LEN line and that many of the mandatory kinds.
// Either way, its place tells how far it was read; up to the line that makes it invalid, if one does.
// Reads no line that begins at `limit` or behind it, and gives up beyond `mostLines`, having read nothing then.
inline constexpr std::int64_t kEndless = std::numeric_limits<std::int64_t>::max();
[[nodiscard]] bool Bfx_ReadHeader(Source& source, std::int64_t offset, std::size_t leastMandatory, BfxHeader& header,
                                  std::int64_t limit = kEndless,
                                  std::size_t mostLines = std::numeric_limits<std::size_t>::max());

// A header with a repeated line that holds a whole header from one of its later lines on has lost its empty line:
// it ends before that line, and what clings to the front of the inner header is its body. Its separators are then
// faulty.
void Bfx_SplitMerged(Source& source, BfxHeader& header);

// Where the next whole header begins that lacks one mandatory kind at most, or the size of the file. It begins with
// a known name, at the start of a line or behind the end of a body that clings to it.
// A line that begins at `limit` or behind it is not sought in, but for a better one within a header found before.
std::int64_t Bfx_FindNextHeader(Source& source, std::int64_t offset, BfxHeader& header, std::int64_t limit = kEndless);

// Names in capitals that writers make their own are no shorter; a body's text has shorter words in capitals too.
inline constexpr std::size_t kShortestOwnName = 3;

// How far in front of where a length lands the front of a name that it cut in two is sought.
inline constexpr std::int64_t kLongestNameFront = 16;

inline constexpr unsigned char kLastPrintable = 0x7e;  // of ASCII

inline bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// How far from where a length lands the next header is sought first: a stretch of damage seldom reaches further.
inline constexpr std::int64_t kReach = 256;

// A header where a length says that one begins, damaged perhaps: lines that a stray separator cut are joined, an empty
// line that one made is read over, a colon lost behind a known name comes back, a line hit in its name is kept, and
// one without a colon becomes part of the line before it. It ends at its empty line, or before a line that no header
// holds, or that begins at `limit` or behind it. True when enough of it is left to be a header.
[[nodiscard]] bool Bfx_ReadDamaged(Source& source, std::int64_t offset, BfxHeader& header,
                                   std::int64_t limit = kEndless);

// A header where a length says that one begins, whose later lines damage hit: its own LEN line, read from the lines
// that have names, lands where the next whole header begins, or at the end of the file. Its first line has a name as
// the writers make them, or one that damage hit; the lines without a name are joined to the line before, and empty
// lines that damage made are read over, up to the empty line behind which its body begins.
[[nodiscard]] bool Bfx_ReadChained(Source& source, std::int64_t offset, BfxHeader& header);

// Where the header begins that holds `at` when the body before lost bytes, so that its length lands inside the next
// header: a whole one with every mandatory kind, within reach before `at` and not before `from`, with the lines of
// the writers' names right in front of it. `headerAt`: a whole one begins at `at` too, which then stands unless the
// length cut its first name or a line of a kind that may repeat and that it holds too stands right in front of it;
// or, `behindBinaryBody`, unless a binary body's end clings to its first name a few lines before.
std::optional<std::int64_t> Bfx_HeaderAround(Source& source, std::int64_t from, std::int64_t at, bool headerAt,
                                             BfxHeader& header, bool behindBinaryBody = false);

// The first whole header with every mandatory kind that begins within reach behind `at`, perhaps one that ran into
// the next.
std::optional<std::int64_t> Bfx_HeaderNear(Source& source, std::int64_t at, BfxHeader& header);

// Where a header begins whose first name the length before it cut in two at `at`: the front of a known name, or of
// one that begins with "X-", which the name at `at` is not. Not before `from`.
std::optional<std::int64_t> Bfx_CutName(Source& source, std::int64_t from, std::int64_t at);

// A header where a length lands at the start of a line that damage left without a name, bytes of its own in it, when
// the lines behind it are a whole header but for one mandatory kind at most, or a block that damage hit in several
// lines: that line is the header's, damaged beyond reading.
// `inLine`: the length before is trusted, so that a header may begin inside a line where it lands, behind the end
// of the body that damage ran into its first line. `behindBinaryBody`: the body in front is a binary one, whose bytes
// would run on into a piece without a colon where the length lands.
[[nodiscard]] bool Bfx_ReadUnreadableFirst(Source& source, std::int64_t offset, BfxHeader& header, bool inLine,
                                           bool behindBinaryBody = false);
// Whether its body is a binary one ("TYP: BIN").
[[nodiscard]] bool Bfx_IsBinary(const BfxHeader& header);

// How many mandatory kinds a block holds at least; behind a right length that lands where one begins, fewer do.
inline constexpr std::size_t kBlockMandatory = 4;
inline constexpr std::size_t kBlockMandatoryAtLength = 2;

// A header that damage hit in several lines, read as a block: lines that begin with names, the first one a name as the
// writers make them, four mandatory kinds among them (or `leastMandatory`) and none repeated that may not be, pieces
// that a stray separator or a control character cut off joined to the line before, up to an empty line in front of
// `limit`.
[[nodiscard]] bool Bfx_ReadBlock(Source& source, std::int64_t offset, std::int64_t limit, BfxHeader& header,
                                 std::size_t leastMandatory = kBlockMandatory);

// A header that lost its empty line to damage that ran on into its body: where its length, counted back from the
// whole header with every mandatory kind that follows, lands inside its last line, behind the name and bytes that
// damage leaves, in front of any stray separator, the header ends and the body begins there.
void Bfx_BodyInLastLine(Source& source, BfxHeader& header);

// Where a header begins that damage hit in so many lines that it lacks most mandatory kinds, whose own length leads
// right to `to`: a block of named lines up to an empty line, beginning at a line's start or at a known name glued to a
// body's end, in the line that holds `from` or behind it.
std::optional<std::int64_t> Bfx_BlockLeadingTo(Source& source, std::int64_t from, std::int64_t to, BfxHeader& header);

// Where a header begins in front of `to`, not before `from`, that damage hit in so many lines that no reading above
// finds it: lines that have names, the first at the start of a line or glued to a body's end, four mandatory kinds
// among them and none repeated, up to an empty line in front of `to`. Where a length was wrong, a body's text holds no
// such block: it is the next header.
std::optional<std::int64_t> Bfx_HeaderBlockIn(Source& source, std::int64_t from, std::int64_t to, BfxHeader& header);

// Where a whole header with every mandatory kind begins inside this one, behind a line that holds bytes that damage
// leaves and perhaps lines without a name, and ends with it.
std::optional<std::int64_t> Bfx_WholeBehindDamage(Source& source, const BfxHeader& header, BfxHeader& rest);

// Whether the lines from `from` to `to`, in front of the header `behind` that damage hit, hold one of a kind that may
// not repeat and that it lacks: a body's text as well as that header's own, as the damage may have hit its line of
// that kind. Where two readings are as good, the messages stay apart.
bool Bfx_FrontIsDoubtful(Source& source, std::int64_t from, std::int64_t to, const BfxHeader& behind);

// Where the line behind the one at `offset` begins.
// Whether the line at `offset` ends at a CR or LF alone, which damage leaves.
bool Bfx_EndsAtLoneSeparator(Source& source, std::int64_t offset);
// Whether the line that holds `at` has bytes that damage leaves in front of it.
bool Bfx_DamageInFront(Source& source, std::int64_t at);

std::int64_t Bfx_NextLine(Source& source, std::int64_t offset);

// Whether one has more lines of known kinds than the other, and no fewer of the mandatory ones: the lines that the
// other has in front of it are a body's text.
bool Bfx_HoldsMore(const BfxHeader& one, const BfxHeader& other);

// Whether its first line has a sound name: a known one, or one that begins with a capital as the writers make them,
// not with a small letter or a digit; whether one that is not a name at all.
bool Bfx_BeginsWell(const BfxHeader& header);
bool Bfx_HasAllMandatory(const BfxHeader& header);
std::size_t Bfx_MandatoryCount(const BfxHeader& header);

// Whether a line holds a control character, or a blank inside a value that the writers never give one: what is left
// where damage ran two lines into one; or a known name that gained a byte or lost a letter.
bool Bfx_ShowsDamage(const BfxHeader& header);

// How much the first name of a header says that one begins there: 2 for a known one, 1 for one that a writer makes its
// own (beginning with "X-", a word in capitals, or words joined by dashes), 0 for any other, as a body's text may have
// it.
int Bfx_NameWeight(const BfxHeader& header);
// Whether its first name is a word of a text, as no writer makes one: small letters behind a capital, or too few
// capitals for a writer's own.
bool Bfx_NameIsWord(const BfxHeader& header);
// Whether the value of its first line begins with two words in small letters, as a text's does ("PS: bis bald").
bool Bfx_ValueIsProse(const BfxHeader& header);
bool Bfx_HasOddName(const BfxHeader& header);
// Reads a whole header with every kind at `offset` whose first line has a name of a writer's own with dots or slashes,
// which only later names are read with ("X-Q.V: 1"), and no byte that damage leaves.
bool Bfx_ReadOwnFirst(Source& source, std::int64_t offset, BfxHeader& header);
// Whether it lacks its sender and has a line of another kind whose value ends as a sender's does, with an address and
// a name in brackets behind it: damage ran the sender's line into that one.
bool Bfx_HoldsLostSender(const BfxHeader& header);
// Whether the line at `place` is a sender's with words behind the address and no bytes that damage leaves, as a text
// quotes one ("ABS: quoted@box.zer #0001#"): no writer puts more than a name in brackets there.
bool Bfx_TextSender(Source& source, std::int64_t place);
// Personal mail, area mail or both, by the recipients' lines; area mail without any.
int Bfx_MessageType(const BfxHeader& header);
// Whether its first name is a known one that lost a letter ("LE", "MD"); with `mayHold`, of a kind that the message
// may hold by its recipients.
bool Bfx_NameLostALetter(const BfxHeader& header, bool mayHold = false);
// Where a header begins behind `at` at a name of a writer's own to which the end of a binary body clings, in the line
// that holds `at` or in one that only stray separators part from it ("\x04#0001#X-Gate: ZCONNECT"): one that lacks a
// mandatory kind at most and ends at `end`.
std::optional<std::int64_t> Bfx_OwnNameGlued(Source& source, std::int64_t at, std::int64_t end, BfxHeader& header);
// Whether damage hit its first name, which but for control characters is a known one with a byte other or more
// ("\x18\xbbMP").
bool Bfx_NameHitInKnown(const BfxHeader& header);
// Whether the first line's name is none that a table holds and no dash joins, as a deletion makes one of a text's
// "PS:" ("MPS: bis bald").
bool Bfx_NameUndashed(const BfxHeader& header);

// Where a name begins in the line at `at`, behind it: the first known one followed by a colon, else the one in front
// of the first colon.
std::optional<std::int64_t> Bfx_NameInLine(Source& source, std::int64_t at);

// Lines that were removed from a full header make room for unexamined ones, which then need checking.
// False when there is no such room.
[[nodiscard]] bool Bfx_CloseUp(Source& source, BfxHeader& header);

void Bfx_WriteHeader(const BfxHeader& header, Source& source, Sink& sink);

// Decimal, or hexadecimal behind "$"; blanks may lead, nothing may follow.
std::optional<std::int32_t> ReadNumber(std::string_view text);
std::string_view Trimmed(std::string_view text);
inline bool IsControl(char c) { return static_cast<unsigned char>(c) < ' ' && c != '\t'; }
// The bytes that damage leaves, which no text of a header or a body holds.
inline bool IsJunk(char c) {
    constexpr unsigned char kDelete = 0x7f;
    constexpr unsigned char kFirstBoxCharacter = 0xb0;
    constexpr unsigned char kLastBoxCharacter = 0xdf;
    const auto code = static_cast<unsigned char>(c);
    return IsControl(c) || code == kDelete || (code >= kFirstBoxCharacter && code <= kLastBoxCharacter);
}

}  // namespace vlm::repair
