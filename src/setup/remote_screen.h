// Mirrors the console to a terminal on the line, and makes what is typed there the console's keys.
// A lost carrier, or a line that takes no output for 18 minutes, ends the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/util/timer.h"
#include "platform/console.h"

namespace vlm {

class AsyncPort;

class RemoteScreen {
public:
    static constexpr int kLineLostExitCode = 10;

    struct Settings {
        bool mono = false;
        bool avatar = false;
        std::int32_t updateTicks = 0;
    };

    // The port must outlive it.
    RemoteScreen(AsyncPort& port, Settings settings);

    // Sends the changed cells if their time has come, then takes in the keys.
    void Update();

private:
    static constexpr std::uint8_t kUnknownAttr = 0xFF;

    void FollowScreenSize();
    void SendChanges();
    void Write(std::string_view text, bool flush = false);
    void SetAttr(std::uint8_t attr);
    void PutChar(char character);
    void GotoXY(platform::Point to);
    void RequireCarrier();
    bool KeyReady();
    char ReadKey();
    bool SequenceFollows();
    void ReceiveKey();

    AsyncPort& port_;
    Settings settings_;
    int rows_ = 0;
    int cols_ = 0;
    std::vector<platform::Cell> shadow_;  // what the terminal shows
    TimerRec timer_;
    std::uint8_t curAttr_ = kUnknownAttr;
    platform::Point cursor_{0, 0};
    std::string outBuf_;
};

}  // namespace vlm
