// For the tests of this folder: starts as every program does, shows what it was given, and fails on request.

#include <array>
#include <csignal>
#include <cstdint>
#include <new>
#include <string>

#include "foundation/io/port_status.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/startup/arg_list.h"
#include "foundation/startup/crash_report.h"
#include "foundation/startup/runner.h"
#include "foundation/startup/startup.h"
#include "foundation/util/screen.h"
#include "platform/clock.h"
#include "platform/faults.h"
#include "platform/file.h"
#include "platform/process.h"

namespace vlm {
namespace {

void WriteToNowhere() {
    constexpr std::uintptr_t kUnmapped = 0x1000;
    const volatile std::uintptr_t address = kUnmapped;
    *reinterpret_cast<volatile char*>(address) = 0;  // NOLINT(performance-no-int-to-ptr)
}

void Obey(const Board& board, const std::string& order) {
    if (order == "draw") {
        Scr_WriteAt("last words", 12, 1, 0x1F);
    } else if (order == "session") {
        Init_SetSessionSaver({.save = [] { static_cast<void>(platform::WriteWholeFile("C:\\SAVED", "session")); }});
    } else if (order == "broken-session") {
        Init_SetSessionSaver({.save = WriteToNowhere});
    } else if (order == "error") {
        Init_RuntimeErrorExit(RuntimeError::AbstractCall);
    } else if (order == "segfault") {
        WriteToNowhere();
    } else if (order == "heap") {
        platform::InjectFault(platform::Fault::BreakHeap, 1);
        static_cast<void>(platform::WriteWholeFile("C:\\BROKEN", ""));
    } else if (order == "range") {
        Init_ShowLine(std::array<std::string, 1>()[order.size()]);
    } else if (order == "divide") {
        std::raise(SIGFPE);
    } else if (order == "memory") {
        std::get_new_handler()();
    } else if (order == "hang-up") {
        std::raise(SIGHUP);
        platform::Pump();
    } else if (order == "busy") {
        PortStat_Set(board, kOwnPort, PortCommand::Spooler, "busy");
    } else if (order == "marker") {
        Swap_RunCommand(board, nullptr, CommandLine("%E5"));
    } else if (order == "shell") {
        Dos_SwapExec(board);
    } else {
        Init_ShowLine('<' + order + '>');
    }
}

}  // namespace
}  // namespace vlm

int main(int argc, char** argv) {
    using namespace vlm;
    Board& board = Init_InitUnit();
    const auto arguments = platform::Arguments(argc, argv);
    if (Init_HelpWanted(arguments)) {
        Init_ShowHelp();
        return 0;
    }
    if (!Init_CheckDos() || !Init_TakePort(board, arguments) || !Init_Startup(board, StartupMode::Box)) return 0;
    Swap_InitUnit(board);
    Log_Open(board, LogKind::Bbs);
    Init_ShowLine("started " + board.dataDir + ' ' + std::to_string(board.port) + ' ' + std::to_string(Scr_Rows()));
    for (ArgList orders(arguments); orders.More();) Obey(board, orders.Next());
    return 0;
}
