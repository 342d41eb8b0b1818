// How one line reads as a line of a header: its name and colon, and the names inside it to which the end of a body
// may cling.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "repair/bfx/header.h"

namespace vlm::repair {

// The first colon from `from` on, or npos.
std::size_t ColonFrom(std::string_view text, std::size_t from);

// A line as a header's first or later line.
struct Named {
    Kind kind = Kind::Unknown;
    bool named = false;                  // it holds a colon
    bool wellNamed = false;              // a name as the writers make them: a letter, then letters, digits and -_./
    bool writerForm = false;             // its first colon stands as a header line's (IsHeaderColon)
    bool damaged = false;                // a control character, or a stray separator ends it
    bool cut = false;                    // a stray separator ends it
    bool text = false;                   // no name, no control character, and more than a word where a stray
                                         // separator ends it: a body's line, as no header holds one
    bool word = false;                   // no name, and name characters only: it may be the front of one
    bool glued = false;                  // one of the format's names and its colon stand inside: two lines in one
    bool foreign = false;                // no header's: without a name as the writers make them, or with a control
                                         // character; of a line that a stray separator cut, joined to its rest
    int mailType = 0;                    // of a recipient line: personal or area mail
    std::optional<std::int32_t> length;  // of a LEN line
    // Of a line whose name is none of the format's, but one that damage may have made of a mandatory kind's, a byte or
    // two more, one changed or one lost ("MD", "EMMP"); of "LEN" only where its value is digits alone ("LE\xfbN: 277",
    // "LE:3505"), which give its length.
    Kind nearKind = Kind::Unknown;
    std::optional<std::int32_t> nearLength;
};

// How `text` reads as a header's line, into `line`, which the caller reads from its own place. `controls`: whether
// the text holds a control character, where that is known already.
void Judge(std::string_view text, bool strayEnd, std::optional<bool> controls, Named& line);

// Where a name may begin inside the line, to which the end of a body clings ("see:ABS: ...", "EMP: /A/BEDA: ...",
// "Gruss^ZLEN:715"): in front of a colon as a header line's, the longest name of the format that ends there, or else,
// where a blank, a TAB or the line's end follows the colon, the last capital behind a small letter, or behind the dot
// of a sentence's end, among the name characters in front ("BoxX-Q.V", "Soundkarte.X-QV-NTP"), or their first letter
// ("4711X-Gate"). Not at the line's start, nor behind a blank or a TAB, unless a writer's name follows one in a line
// that holds no colon in front of it.
struct Inside {
    std::size_t at;
    bool known;  // a name of the format
};

std::vector<Inside> NamesInside(std::string_view text);

// Whether a header there would begin inside a name, `text` being room to read it into.
// The name is read as the repair writes it, its pieces that a stray separator parted joined again.
bool CutsName(Source& source, std::int64_t start, std::string& text);

// What a buffer's headers tell: the names that they give writers' own lines ("ZNETZ-CONV", "X-Charset"), those of the
// headers read so far, and where they do not decide, those of the header lines anywhere in the buffer, read once; and
// whether a header read sends one message both to users and to areas.
class OwnNames {
public:
    // Of a header's lines as the repair writes them.
    void Learn(const std::vector<HeaderLine>& lines);
    // Where a header at `start` would begin inside one of them, as a length that lost bytes lands ("NETZ-CONV" behind
    // "Gruss Z"): name characters in front of it, behind `from`, make one with its first name, one that a header
    // read holds, or else, where none of those holds its first name either, that more header lines elsewhere in the
    // buffer hold than its first name. Where that one begins then, the longest if several do, else `start`.
    std::int64_t NameStart(Source& source, std::int64_t start, std::int64_t from, std::string& text);
    // Whether a header read, or another header line of the buffer than the one at `at`, holds the name.
    bool Holds(Source& source, std::string_view name, std::int64_t at);
    // Whether a header read sends one message both to users and to areas: the buffer's writers mix the two.
    bool MixesMail() const { return mixesMail_; }

private:
    // The names of writers' lines in the buffer's blocks of header lines: runs of lines that each begin with a name
    // and colon, that hold a LEN line, and that an empty line ends, as every header does; a body's lines seldom all
    // do.
    void ReadBuffer(Source& source);
    // How many of those lines hold the name, but for one that begins `at`.
    int HeldElsewhere(const std::string& name, std::int64_t at) const;

    struct Held {
        int count = 0;
        std::array<std::int64_t, 2> lines{-1, -1};  // where the first two begin
    };

    std::unordered_set<std::string> names_;
    bool mixesMail_ = false;
    bool read_ = false;
    std::unordered_map<std::string, Held> anywhere_;
};

}  // namespace vlm::repair
