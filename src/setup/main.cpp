// vlmsetup: the board's configuration program. It ends with exit code 0 also after a failed check.
#include "comm/modem/line_port.h"
#include "foundation/io/dos_files.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/startup/runner.h"
#include "foundation/startup/startup.h"
#include "foundation/util/numbers.h"
#include "install/make_board.h"
#include "platform/process.h"
#include "setup/setup_app.h"

namespace {

using namespace vlm;

constexpr TextId kCannotInstallText{36413};
constexpr TextId kNotPortOneText{36416};
constexpr TextId kNoDataDirText{36419};

constexpr std::int32_t kMemoryToInstall = 140000;
constexpr std::int32_t kConnectSpeed = 38400;
constexpr int kRemoteColumns = 80;
constexpr int kRemoteRows = 25;

void ShowUsage() {
    Init_ShowHelp();
    Init_ShowLine();
    Init_ShowTexts(TextId{36377}, TextId{36386});
    Init_ShowLine();
    Init_ShowTexts(TextId{36389}, TextId{36401});
    Init_ShowLine();
    Init_ShowTexts(TextId{36404}, TextId{36410});
}

std::optional<TextId> InstallationRefusal(std::string_view option) {
    if (Dos_MemAvail() < kMemoryToInstall) return kCannotInstallText;
    if (option != "/INSTALL130") return std::nullopt;
    const std::string port = platform::GetEnv("VLMPORT");
    if (port.empty()) return kCannotInstallText;
    if (Str_TextToLong(port) != 1) return kNotPortOneText;
    return platform::GetEnv("VLMDATA").empty() ? std::optional(kNoDataDirText) : std::nullopt;
}

void Install(Board& board, const SetupOptions& options, std::string_view option) {
    const auto refusal = InstallationRefusal(option);
    if (!refusal) return SetupApp(board, options).RunSession();
    if (refusal == kCannotInstallText) Init_ShowLine();
    Init_ShowLine(Lang_SysText(*refusal));
}

void RunRemote(Board& board, const SetupOptions& options) {
    LinePort& line = Mode_CreateLine(board, 0, false);
    if (line.Open({kConnectSpeed, options.bps, options.com})) {
        line.EndOrphans();
        SetupApp(board, options, &line.port()).RunSession();
        line.Close(options.drop);
    }
    Mode_ExitProc();
}

}  // namespace

int main(int argc, char** argv) {
    Lang_SetBuiltInSystem(Install_SystemTexts);
    Board& board = Init_InitUnit();
    Log_SetHooks({Log_Discard, Log_Discard});

    const auto arguments = platform::Arguments(argc, argv);
    platform::HideArgumentValues(argc, argv, kSecretSetupOptions);
    SetupOptions options = Setup_ReadOptions(arguments);
    if (Init_HelpWanted(arguments)) {
        ShowUsage();
        return 0;
    }
    if (options.installMode) {
        Install(board, options, arguments.front());
        return 0;
    }

    // The size of the local terminal says nothing about that of the remote one.
    if (!options.localRun) platform::TheConsole().Resize(kRemoteColumns, kRemoteRows);
    if (!Init_CheckDos() || !Init_TakePort(board, arguments) || !Init_Startup(board, StartupMode::Tool)) return 0;
    Log_Open(board, LogKind::None);
    Swap_InitUnitDirect(board);
    options.languageNumber = Setup_ReadLanguage();
    if (options.localRun) {
        SetupApp(board, options).RunSession();
    } else {
        RunRemote(board, options);
    }
    return 0;
}
