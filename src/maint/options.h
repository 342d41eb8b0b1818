// What the command line asks of the maintenance utility. All values are in capitals.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "maint/command_message.h"
#include "maint/file_list.h"

namespace vlm {

// The option whose value is a secret: it is masked in the log and in the list of processes.
inline constexpr std::array<std::string_view, 1> kSecretUtilOptions{"/PWD:"};

struct UtilOptions {
    std::string commandText;  // for the log: without the access word

    // Records of CDROM.DAT; 0: none.
    int cdToDelete = 0;
    int cdToActivate = 0;
    int cdToDeactivate = 0;
    bool checkCds = false;
    bool forceCdState = false;

    bool rebuildDupes = false;

    bool checkHold = false;
    bool holdOn = false;
    bool holdOff = false;
    std::string holdSystem;

    std::string searchList;  // "!": the usual one
    FileListOptions fileList;
    std::string ticDirectory;
    MessageOptions message;
};

// Follows response files, and ignores what is no option.
[[nodiscard]] UtilOptions Util_ReadOptions(std::vector<std::string> arguments);

void Util_ShowHelp();

}  // namespace vlm
