/*
 * Compares the console with a shadow copy of the terminal's screen, sends the differences as
 * AVATAR or ANSI codes, and turns the bytes that come back into console keys. Output gathers in
 * outBuf_ and leaves through Write, which waits for room on the port. The shadow, curAttr_ and
 * cursor_ record what the terminal is believed to hold, so they must change together with what is
 * sent. Keys are taken on each Update, but the screen is sent only when timer_ has expired.
 */
#include "setup/remote_screen.h"

#include <utility>
#include <variant>

#include "comm/port/async_port.h"
#include "comm/terminal/colors.h"
#include "foundation/startup/program_end.h"
#include "platform/key_decoder.h"

namespace vlm {
namespace {

using platform::TheConsole;

constexpr std::size_t kChunkSize = 100;
constexpr std::int32_t kSendTimeoutSeconds = 1080;
constexpr int kKeyWaitMs = 200;
constexpr int kSequenceWaitMs = 60;
constexpr int kSequencePollMs = 10;
constexpr char kEscape = '\x1B';
constexpr std::string_view kAvatarColor = "\x16\x01", kAvatarGoto = "\x16\x08";
constexpr std::string_view kAvatarClear = "\x0C", kAnsiClear = "\x1B[0m\x1B[2J";

// A terminal would obey the control codes instead of showing their glyphs.
char Printable(char character) {
    constexpr std::string_view kGlyphs = "\x07\x10\x11\x19\x1E\x1F";
    constexpr std::string_view kStandIns = "\xF9<>+\\v";
    if (static_cast<std::uint8_t>(character) >= ' ') return character;
    const std::size_t place = kGlyphs.find(character);
    return place == std::string_view::npos ? '?' : kStandIns[place];
}

}  // namespace

RemoteScreen::RemoteScreen(AsyncPort& port, Settings settings) : port_(port), settings_(settings) {
    FollowScreenSize();
    Timer_StartTicks(timer_, 1);
}

void RemoteScreen::FollowScreenSize() {
    if (rows_ == TheConsole().rows() && cols_ == TheConsole().columns()) return;
    // The shadow is still empty when the constructor calls, so the terminal is cleared only on a
    // later change of size.
    if (!shadow_.empty()) Write(settings_.avatar ? kAvatarClear : kAnsiClear);
    rows_ = TheConsole().rows();
    cols_ = TheConsole().columns();
    // None of these values match a usual screen: nearly any cell then differs from the shadow, the
    // colour is sent anew, and the first GotoXY is not skipped.
    shadow_.assign(std::size_t(rows_) * cols_, {'\0', 0});
    curAttr_ = kUnknownAttr;
    cursor_ = {0, 0};
}

void RemoteScreen::Update() {
    if (Timer_Expired(timer_)) {
        // Must come before SendChanges, which indexes the shadow by the current rows and columns.
        FollowScreenSize();
        SendChanges();
        Timer_StartTicks(timer_, settings_.updateTicks);
        GotoXY(TheConsole().cursor());
        // The changes may still lie in outBuf_, as Write holds back up to 100 bytes; the flush
        // brings them and the cursor's place to the line.
        Write({}, true);
    }
    while (KeyReady()) ReceiveKey();
}

void RemoteScreen::SendChanges() {
    // The last cell is left out: writing it would scroll the terminal.
    for (int index = 0; index < rows_ * cols_ - 1; ++index) {
        const platform::Point at{index % cols_ + 1, index / cols_ + 1};
        const platform::Cell cell = TheConsole().At(at);
        // The shadow takes the new cell in the same step as the comparison, so a change is sent
        // once.
        if (std::exchange(shadow_[index], cell) == cell) continue;
        GotoXY(at);
        SetAttr(cell.attribute);
        PutChar(cell.character);
    }
}

void RemoteScreen::RequireCarrier() {
    if (!port_.Carrier()) Program_End(ProgramEnd::Finished, kLineLostExitCode);
}

void RemoteScreen::Write(std::string_view text, bool flush) {
    outBuf_ += text;
    if (!flush && outBuf_.size() <= kChunkSize) return;
    RequireCarrier();
    TimerRec timeout;
    Timer_StartSeconds(timeout, kSendTimeoutSeconds);
    // The port may take less than is offered, so the rest is retried after a short pause. Carrier
    // and timeout are checked on each round, or a dead line would hold the program here.
    while (!outBuf_.empty()) {
        if (port_.OutFree() > 0)
            outBuf_.erase(0, port_.WriteBlockEx(std::string_view(outBuf_).substr(0, port_.OutFree())));
        if (outBuf_.empty()) break;
        Timer_Delay(1);
        RequireCarrier();
        if (Timer_Expired(timeout)) Program_End(ProgramEnd::Finished, kLineLostExitCode);
    }
}

void RemoteScreen::SetAttr(std::uint8_t attr) {
    const std::uint8_t before = std::exchange(curAttr_, attr);
    // In mono mode the attribute is still noted, but no colour code goes out.
    if (attr == before || settings_.mono) return;
    Write(settings_.avatar ? std::string(kAvatarColor) + static_cast<char>(attr & ~kAttrBlink)
                           : Term_AnsiColorCode(before, attr));
}

void RemoteScreen::PutChar(char character) {
    Write(std::string(1, Printable(character)));
    // Relies on the terminal to wrap at the right edge as well: after column 80 of row 2, the cell
    // at column 1 of row 3 needs no cursor code.
    if (++cursor_.column > cols_) cursor_ = {1, cursor_.row + 1};
}

void RemoteScreen::GotoXY(platform::Point to) {
    if (std::exchange(cursor_, to) == to) return;
    Write(settings_.avatar ? std::string(kAvatarGoto) + static_cast<char>(to.row) + static_cast<char>(to.column)
                           : "\x1B[" + std::to_string(to.row) + ';' + std::to_string(to.column) + 'H');
}

bool RemoteScreen::KeyReady() {
    RequireCarrier();
    return port_.CharReady();
}

char RemoteScreen::ReadKey() {
    if (!KeyReady()) Timer_Delay(kKeyWaitMs);
    return KeyReady() ? port_.GetChar() : kNoChar;
}

// Only time tells the Esc key from the start of an ANSI terminal's cursor or function key.
bool RemoteScreen::SequenceFollows() {
    for (int waited = 0; waited < kSequenceWaitMs && !KeyReady(); waited += kSequencePollMs)
        Timer_Delay(kSequencePollMs);
    // The character is only peeked at. After Esc and 'b' the 'b' stays in the port and becomes a
    // key of its own.
    const char next = KeyReady() ? port_.PeekChar(1) : kNoChar;
    return next == '[' || next == 'O';
}

void RemoteScreen::ReceiveKey() {
    const char character = ReadKey();
    // A zero byte announces an extended key, and the byte after it is the scan code: 0x00 0x48
    // becomes {0, 0x48}.
    if (character == '\0') return TheConsole().PushKey({0, static_cast<std::uint8_t>(ReadKey())});
    if (character != kEscape || !SequenceFollows()) {
        const bool hasScanCode = character == '\r' || character == kEscape || character == '\t';
        return TheConsole().PushKey(hasScanCode ? platform::CharKey(character)
                                                : platform::Key{static_cast<std::uint8_t>(character), 0});
    }
    platform::KeyDecoder decoder;
    decoder.Feed({&character, 1});
    std::optional<platform::KeyDecoder::Input> input;
    while (!input) {
        const char next = ReadKey();
        decoder.Feed({&next, 1});
        // If nothing arrives within ReadKey's 200 ms, the decoder is told that the input has
        // ended, so a sequence that breaks off is not waited for any longer.
        input = decoder.Next(next == kNoChar);
    }
    if (const auto* key = std::get_if<platform::Key>(&*input)) TheConsole().PushKey(*key);
}

}  // namespace vlm
