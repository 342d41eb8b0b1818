// Keys from the type-ahead, the line, the RIP mouse and the console.
#include <utility>

#include "comm/modem/line_port.h"
#include "comm/port/async_port.h"
#include "comm/terminal/terminal.h"
#include "foundation/log/log.h"
#include "foundation/startup/crash_report.h"
#include "platform/console.h"

namespace vlm {
namespace {

// How long the rest of a cursor key's sequence may take to follow its Esc.
constexpr int kEscapeMilliseconds = 500;

// After the end of the line every read answers "no key" at once, so a loop that reads keys must also ask
// Online(). A checked build stops a session that forgets, instead of letting it spin at full speed; a loop
// that winds down reads a few times at most.
constexpr int kNoKeysAfterEndLimit = 10'000;
#ifdef VLM_CHECKED_BUILD
constexpr bool kCheckedBuild = true;
#else
constexpr bool kCheckedBuild = false;
#endif

std::optional<KeyCode> AnsiCursorKey(KeyCode final) {
    switch (final) {
        case 'A':
            return kKeyUp;
        case 'B':
            return kKeyDown;
        case 'C':
            return kKeyRight;
        case 'D':
            return kKeyLeft;
        default:
            return std::nullopt;
    }
}

}  // namespace

KeyCode Terminal::ReadKey() { return isLocal() ? LocalReadKey() : RemoteReadKey(); }

KeyCode Terminal::RemoteReadKey() {
    session_.PrepareResume();
    StartInactivityTimer();
    if (const auto key = TakeTypeAhead()) return *key;

    while (Online() && !InactivityLimitReached()) {
        if (PollMouse()) return rip_->ReadMouseKey();
        if (LocalKeyPressed()) return LocalReadKey();
        if (LineCharReady()) {
            return static_cast<KeyCode>(settings_.inputTable[static_cast<KeyCode>(line_.port().GetChar())]);
        }
        MTask_ReleaseSlice();
        InactivityCheck();
    }
    return NoKey();
}

KeyCode Terminal::LocalReadKey() {
    if (statusMode_ != StatusMode::Off && Timer_Expired(statusTimer_)) ShowStatusLines();
    session_.PrepareResume();
    StartInactivityTimer();
    if (const auto key = TakeTypeAhead()) return *key;

    while (!sessionEnded_ && !InactivityLimitReached()) {
        if (PollMouse()) return rip_->ReadMouseKey();
        if (const auto key = platform::TheConsole().TakeKey()) {
            return key->ascii == kKeyExtended ? HandleSysopKey(key->scan) : key->ascii;
        }
        MTask_ReleaseSlice();
        InactivityCheck();
    }
    return NoKey();
}

KeyCode Terminal::NoKey() {
    if (!sessionEnded_) {
        noKeysAfterEnd_ = 0;
    } else if (kCheckedBuild && ++noKeysAfterEnd_ == kNoKeysAfterEndLimit) {
        Log_Write("A loop reads keys after the end of the line and never asks whether the caller is online", 0,
                  LogCategory::Error);
        Init_RuntimeErrorExit(RuntimeError::RangeCheck);
    }
    return kKeyNone;
}

KeyCode Terminal::GetKey() {
    KeyCode key = ReadKey();
    TranslateKey(key);
    return lastKey_ = key;
}

bool Terminal::TranslateKey(KeyCode& key) {
    if (key == kKeyExtended) return TranslateScanCode(key);
    return key == kKeyEsc && !isLocal() && TranslateEscape(key);
}

bool Terminal::TranslateScanCode(KeyCode& key) {
    const bool fromConsole = consoleScanCode_.has_value();
    const KeyCode scanCode = ReadScanCode();
    const auto folded = Term_CursorKeyOf(ScanCode{scanCode});
    if (folded) {
        key = *folded;
    } else if (fromConsole) {
        UnreadScanCode(scanCode);
    } else {
        UnreadKey(scanCode);
    }
    return folded.has_value();
}

KeyCode Terminal::ReadScanCode() {
    const std::optional<KeyCode> scanCode = std::exchange(consoleScanCode_, std::nullopt);
    return scanCode ? *scanCode : ReadKey();
}

bool Terminal::DropUnreadScanCode() { return std::exchange(consoleScanCode_, std::nullopt).has_value(); }

bool Terminal::TranslateEscape(KeyCode& key) {
    int millisecondsLeft = kEscapeMilliseconds;
    const auto moreArrives = [&] {
        for (; !LineCharReady() && millisecondsLeft > 0; --millisecondsLeft) Timer_Delay(1);
        return LineCharReady();
    };

    if (!moreArrives()) return false;
    const KeyCode second = ReadKey();
    if (second == '[') {
        moreArrives();
        const KeyCode final = ReadKey();
        if (const auto folded = AnsiCursorKey(final)) {
            key = *folded;
            return true;
        }
        UnreadKey(final);
    }
    UnreadKey(second);
    return false;
}

bool Terminal::KeyPressed() {
    DropUnreadScanCode();
    if (!typeAhead_.empty()) return true;
    TimeLeft();
    const bool waiting = PollMouse() || LineCharReady() || LocalKeyPressed();
    Online();
    return waiting;
}

bool Terminal::RemoteKeyPressed() {
    DropUnreadScanCode();
    return !typeAhead_.empty() || PollMouse() || LineCharReady();
}

bool Terminal::LocalKeyPressed() { return platform::TheConsole().HasKey(); }

bool Terminal::LineCharReady() const { return !isLocal() && line_.hasPort() && line_.port().CharReady(); }

bool Terminal::MouseKeyReady() const { return drawsLocalRip() && rip_->MouseKeyReady(); }

bool Terminal::PollMouse() {
    if (drawsLocalRip()) rip_->PollMouse();
    return MouseKeyReady();
}

void Terminal::StuffKeys(std::string_view keys) { typeAhead_ = Str_Left(typeAhead_.append(keys), kMaxText); }

void Terminal::StuffKey(KeyCode key) { StuffKeys(std::string(1, static_cast<char>(key))); }

void Terminal::UnreadKey(KeyCode key) {
    // A console key that arrived in the middle of a caller's sequence goes back without its scan code: it has no
    // meaning there, and its scan code must not come back as a typed character.
    const bool consoleKey = key == kKeyExtended && consoleScanCode_;
    DropUnreadScanCode();
    if (key == kKeyNone || consoleKey) return;
    typeAhead_.insert(typeAhead_.begin(), static_cast<char>(key));
}

void Terminal::UnreadScanCode(KeyCode scanCode) { consoleScanCode_ = scanCode; }

std::optional<KeyCode> Terminal::TakeTypeAhead() {
    DropUnreadScanCode();
    if (typeAhead_.empty()) return std::nullopt;
    const auto key = static_cast<KeyCode>(typeAhead_.front());
    typeAhead_.erase(0, 1);
    return key;
}

void Terminal::ClearInputState() {
    lastKey_ = kKeyNone;
    inputLine_.clear();
}

}  // namespace vlm
