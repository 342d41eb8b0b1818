/*
 * Turns the argument text of a RIPscrip command into typed values and passes them to an operation
 * of RipLocal. Rip_FindCommand looks a command up by level and letter; the form and length of its
 * entry tell the interpreter how many characters to collect before it runs the entry's draw
 * function. That function reads the text from front to back through Arguments. Entries made with
 * Call derive their reads from the operation's parameter list, while functions written by hand
 * serve commands with fields of other widths, text or reserved characters.
 */
#include "comm/rip/rip_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "comm/rip/rip_local.h"
#include "comm/rip/rip_tools.h"

namespace vlm {
namespace {

using platform::Pixel;
using platform::PixelRect;
using platform::Sweep;

// Takes values from the front of a command's arguments. Braces around several calls keep them in order.
class Arguments {
public:
    explicit Arguments(std::string_view text) : rest_(text) {}

    // Text that is too short gives a shorter or empty piece and no exception: substr cuts the
    // count to what is there. The prefix is removed by the size really taken, as removing more
    // than is left would be undefined.
    std::string_view Take(std::size_t count) {
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(taken.size());
        return taken;
    }
    // The next command may cut it to one digit.
    int Number() {
        const std::string_view digits = Take(2);
        // In "c5|" the interpreter has counted two characters and hands over "5|"; just the "5" is
        // converted. The bar is not lost, because the interpreter remembers it as the start of the
        // next command.
        return RipTool_MegaVal2(digits.ends_with('|') ? digits.substr(0, 1) : digits);
    }
    // Four base-36 digits reach 1679615, so the cast keeps the low 16 bits and the result lies
    // between 0 and 65535.
    int Word() { return static_cast<std::uint16_t>(RipTool_MegaVal4(Take(4))); }
    int Digit() { return RipTool_MegaVal2(Take(1)); }
    bool Flag() { return Take(1) == "1"; }
    std::string Text() const { return RipTool_Unescape(rest_); }

    void Read(int& number) { number = Number(); }
    // Two digits reach 1295 and only the low eight bits are kept, so "ZZ" becomes 15.
    void Read(std::uint8_t& byte) { byte = static_cast<std::uint8_t>(Number()); }
    void Read(Pixel& point) { point = {Number(), Number()}; }
    void Read(Sweep& sweep) { sweep = {Number(), Number()}; }
    void Read(PixelRect& area) { area = {Number(), Number(), Number(), Number()}; }
    void Read(std::vector<Pixel>& points) {
        // The count comes first and has two digits: "03" is followed by three points of four
        // digits each, 14 characters in all.
        points.resize(static_cast<std::size_t>(Number()));
        for (Pixel& point : points) Read(point);
    }
    // Reads element by element with the overload for the element's type, so a fill pattern of
    // eight bytes takes 16 digits and four Bezier points take 16 as well.
    template <typename Element, std::size_t Count>
    void Read(std::array<Element, Count>& elements) {
        for (Element& element : elements) Read(element);
    }
    template <typename Value>
    Value Next() {
        Value value{};
        Read(value);
        return value;
    }

private:
    std::string_view rest_;
};

// The parameter types are deduced from the member pointer and stripped of const and reference, so
// that each can be read into a value. The values go through a braced tuple first because braces
// evaluate from left to right, which the arguments of a call need not do. For LocalLine,
// "00001010" gives the points (0, 0) and (36, 36). An operation without parameters leaves
// `arguments` unread.
template <typename... Parameters>
void ReadAndCall(RipLocal& screen, [[maybe_unused]] Arguments arguments, void (RipLocal::*operation)(Parameters...)) {
    const std::tuple<std::decay_t<Parameters>...> values{arguments.Next<std::decay_t<Parameters>>()...};
    std::apply([&](const auto&... value) { (screen.*operation)(value...); }, values);
}

// For a command whose arguments are just the parameters of its operation, as two-digit numbers.
template <auto Operation>
void Call(RipLocal& screen, std::string_view text) {
    // The operation is a template argument, so that each instance is a plain function that fits
    // RipCommand::draw.
    ReadAndCall(screen, Arguments(text), Operation);
}

// A skipped command still needs its table entry: the interpreter then consumes its arguments,
// whereas an unknown letter would be written to the text window.
void Skip(RipLocal& /*screen*/, std::string_view /*text*/) {}

// The pattern has four digits between two numbers of two, which Call could not tell from the int
// parameters.
void LineStyle(RipLocal& screen, std::string_view text) {
    Arguments arguments(text);
    const int style = arguments.Number();
    const int pattern = arguments.Word();
    screen.LocalLineStyle(style, pattern, arguments.Number());
}

void TextHere(RipLocal& screen, std::string_view text) { screen.LocalText(Arguments(text).Text()); }

void TextAt(RipLocal& screen, std::string_view text) {
    Arguments arguments(text);
    // Read in a statement of its own, because Text() gives all that is left and the order of a
    // call's arguments is not fixed.
    const auto at = arguments.Next<Pixel>();
    screen.LocalTextXY(at, arguments.Text());
}

template <bool Closed>
void Poly(RipLocal& screen, std::string_view text) {
    screen.LocalPoly(Arguments(text).Next<std::vector<Pixel>>(), Closed);
}

void TextWindow(RipLocal& screen, std::string_view text) {
    Arguments arguments(text);
    const auto [left, top, right, bottom] = arguments.Next<std::array<std::uint8_t, 4>>();
    // The flag stands before the last digit in the text, so it has to be read first although it is
    // passed last.
    const bool wrap = arguments.Flag();
    screen.LocalTextWindow({left, top, right, bottom, arguments.Digit()}, wrap);
}

void ButtonStyle(RipLocal& screen, std::string_view text) {
    Arguments arguments(text);
    const auto number = [&] { return arguments.Number(); };
    // The braces fill RipButtonStyle in the order of its members, so that order must stay the
    // order of the arguments. Thirteen numbers of two digits and one word of four take 30 of the
    // 36 characters; the last six are left unread.
    screen.LocalButtonStyle({number(), number(), static_cast<LabelPlace>(number()), arguments.Word(), number(),
                             number(), number(), number(), number(), number(), number(), number(), number(), number()});
}

void Button(RipLocal& screen, std::string_view text) {
    constexpr std::string_view kSeparator = "<>";
    Arguments arguments(text);
    RipButton button{arguments.Next<PixelRect>(), arguments.Number(), static_cast<ButtonType>(arguments.Digit())};
    arguments.Take(1);
    std::string rest = arguments.Text();
    // Cuts the text at each "<>". Without a separator find gives npos, the part takes everything,
    // and erase stops at the end of the string, which leaves the later parts empty: "A<>B" gives
    // icon "A", label "B" and no host command.
    for (std::string* part : {&button.icon, &button.label, &button.hostCommand}) {
        *part = rest.substr(0, rest.find(kSeparator));
        rest.erase(0, part->size() + kSeparator.size());
    }
    screen.LocalButton(button);
}

void Mouse(RipLocal& screen, std::string_view text) {
    constexpr std::size_t kFieldNumber = 2, kReserved = 5;
    Arguments arguments(text);
    // The number is passed over, not stored. With the area, two flags and the reserved characters,
    // 17 characters precede the host command.
    arguments.Take(kFieldNumber);
    MouseField field{arguments.Next<PixelRect>(), arguments.Flag(), arguments.Flag()};
    arguments.Take(kReserved);
    field.hostCommand = arguments.Text();
    screen.LocalMouse(field);
}

void LoadIcon(RipLocal& screen, std::string_view text) {
    Arguments arguments(text);
    const auto at = arguments.Next<Pixel>();
    const int mode = arguments.Number();
    const bool toClipboard = arguments.Flag();
    // In "1I101000010DOT" the 1010 is the point (36, 36), 00 the mode, 0 the clipboard flag, and
    // the 10 passed over here comes before the name DOT.
    arguments.Take(2);
    screen.LocalLoadIcon(at, mode, toClipboard, arguments.Text());
}

void WriteIcon(RipLocal& screen, std::string_view text) {
    Arguments arguments(text);
    arguments.Take(1);
    screen.LocalWriteIcon(arguments.Text());
}

using enum RipCommand::Form;

// A Fixed length must cover at least the digits that its function reads, as the command is drawn
// once that many characters have come. It may be greater: LocalGetImage reads 8 of its 9 and the
// last one is ignored. A new symbol, unlike a new letter, must also be admitted by IsCommandLetter
// in the interpreter.
constexpr auto kCommands = std::to_array<RipCommand>({
    {0, '*', Bare, 0, Call<&RipLocal::LocalReset>},
    {0, '#', Bare, 0, Skip},
    {0, '=', Fixed, 8, LineStyle},
    {0, '>', Bare, 0, Call<&RipLocal::LocalEraseEol>},
    {0, '@', Text, 0, TextAt},
    {0, 'A', Fixed, 10, Call<&RipLocal::LocalArc>},
    {0, 'B', Fixed, 8, Call<&RipLocal::LocalBar>},
    {0, 'C', Fixed, 6, Call<&RipLocal::LocalCircle>},
    {0, 'E', Bare, 0, Call<&RipLocal::LocalEraseView>},
    {0, 'F', Fixed, 6, Call<&RipLocal::LocalFill>},
    {0, 'H', Bare, 0, Call<&RipLocal::LocalHome>},
    {0, 'I', Fixed, 10, Call<&RipLocal::LocalPieSlice>},
    {0, 'L', Fixed, 8, Call<&RipLocal::LocalLine>},
    {0, 'O', Fixed, 12, Call<&RipLocal::LocalOval>},
    {0, 'P', Points, 0, Poly<true>},
    {0, 'Q', Fixed, 32, Call<&RipLocal::LocalPalette>},
    {0, 'R', Fixed, 8, Call<&RipLocal::LocalRectangle>},
    {0, 'S', Fixed, 4, Call<&RipLocal::LocalFillStyle>},
    {0, 'T', Text, 0, TextHere},
    {0, 'V', Fixed, 12, Call<&RipLocal::LocalOval>},
    {0, 'W', Fixed, 2, Call<&RipLocal::LocalWriteMode>},
    {0, 'X', Fixed, 4, Call<&RipLocal::LocalPixel>},
    {0, 'Y', Fixed, 8, Call<&RipLocal::LocalFontStyle>},
    {0, 'Z', Fixed, 18, Call<&RipLocal::LocalBezier>},
    {0, 'a', Fixed, 4, Call<&RipLocal::LocalOnePalette>},
    {0, 'c', Fixed, 2, Call<&RipLocal::LocalColor>},
    {0, 'e', Bare, 0, Call<&RipLocal::LocalEraseWindow>},
    {0, 'g', Fixed, 4, Call<&RipLocal::LocalGotoXY>},
    {0, 'i', Fixed, 12, Call<&RipLocal::LocalOvalPieSlice>},
    {0, 'l', Points, 0, Poly<false>},
    {0, 'm', Fixed, 4, Call<&RipLocal::LocalMove>},
    {0, 'o', Fixed, 8, Call<&RipLocal::LocalFilledOval>},
    {0, 'p', Points, 0, Call<&RipLocal::LocalFillPoly>},
    {0, 's', Fixed, 18, Call<&RipLocal::LocalFillPattern>},
    {0, 'v', Fixed, 8, Call<&RipLocal::LocalViewport>},
    {0, 'w', Fixed, 10, TextWindow},

    {1, 'B', Fixed, 36, ButtonStyle},
    {1, 'C', Fixed, 9, Call<&RipLocal::LocalGetImage>},
    {1, 'I', Text, 0, LoadIcon},
    {1, 'K', Bare, 0, Call<&RipLocal::ClearMouseFields>},
    {1, 'M', Text, 0, Mouse},
    {1, 'P', Fixed, 7, Call<&RipLocal::LocalPutImage>},
    {1, 'U', Text, 0, Button},
    {1, 'W', Text, 0, WriteIcon},

    // Left to the caller's terminal: copied regions, text blocks, queries, variables and files.
    {1, 'G', Fixed, 12, Skip},
    {1, 'T', Fixed, 10, Skip},
    {1, 't', Text, 0, Skip},
    {1, 'E', Bare, 0, Skip},
    {1, '\x1B', Text, 0, Skip},
    {1, 'D', Text, 0, Skip},
    {1, 'F', Text, 0, Skip},
    {1, 'R', Text, 0, Skip},
    {9, '\x1B', Text, 0, Skip},
});

}  // namespace

// The result points into the constant table, so the interpreter can keep it from one character to
// the next. Case matters: T and t are two commands.
const RipCommand* Rip_FindCommand(int level, char letter) {
    const auto found = std::ranges::find_if(
        kCommands, [&](const RipCommand& command) { return command.level == level && command.letter == letter; });
    return found == kCommands.end() ? nullptr : &*found;
}

}  // namespace vlm
