#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "setup/backdrop.h"

namespace vlm {

// The options whose values are secrets: they are masked in the command line that the program keeps and in the
// list of processes.
inline constexpr std::array<std::string_view, 1> kSecretSetupOptions{"/PWD:"};

struct SetupOptions {
    bool installMode = false;
    std::string password;  // in capitals
    std::int32_t bps = 0;  // 0 keeps the port record's, as for `com`
    std::int32_t com = 0;
    bool localRun = true;
    bool avatar = false;
    bool mono = false;
    bool drop = true;
    std::int32_t updateTicks = 18;
    int lines = 0;  // 0: not given, as for `videoMode`
    int videoMode = 0;
    PatternKind pattern = PatternKind::Plain;
    int languageNumber = 1;   // 0: not chosen yet
    std::string commandLine;  // without the password
};

// In installation mode no other option counts.
[[nodiscard]] SetupOptions Setup_ReadOptions(std::span<const std::string> arguments);

// The language number in the program's .INI file; 0 without the file.
[[nodiscard]] int Setup_ReadLanguage();
[[nodiscard]] bool Setup_WriteLanguage(int number);

}  // namespace vlm
