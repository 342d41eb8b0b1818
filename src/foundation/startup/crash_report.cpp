#include "foundation/startup/crash_report.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/dos_screen.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/startup/program_end.h"
#include "foundation/startup/system_info.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "platform/child.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/never_destroyed.h"
#include "platform/process.h"

namespace vlm {
namespace {

constexpr std::string_view kDefaultContact = "Please send this report and the screen copy to the sysop";
// Deny none, read and write: how every file is opened.
constexpr int kFileMode = 0x42;
// For the report, the saving and the booking, once the child on the line has ended.
constexpr std::chrono::seconds kMostReportSeconds{10};

const Board* reportBoard = nullptr;
bool reporting = false;

SessionSaving& Saving() {
    static platform::NeverDestroyed<SessionSaving> saving;
    return *saving;
}

// Without its colon, this is what addr2line takes.
std::string AddressText(std::size_t address) { return Str_PtrText(static_cast<std::uint32_t>(address)); }

platform::DosError WriteStackDump(const std::string& name, const std::string& code,
                                  std::span<const std::size_t> trace) {
    std::string dump = "\r\nRuntime error " + code + " at\r\n";
    for (const std::size_t address : trace) dump += AddressText(address) + "\r\n";
    const platform::DosError error = platform::WriteWholeFile(name, dump);
    if (error != platform::DosError::None) platform::TheConsole().Print(dump);
    return error;
}

// The name of the report's files: the time, as hexadecimal seconds. All ports write into one log directory, so a
// report whose second is taken already goes to the next free one rather than over the other port's files.
std::string ClaimReportStem(const std::string& logDir) {
    constexpr int kMostTries = 60;
    auto seconds = static_cast<std::uint32_t>(Date_Now());
    for (int tries = 0; tries < kMostTries; ++tries, ++seconds) {
        std::string stem = logDir + Str_HexLong(seconds);
        const auto claim = platform::File::Open(stem + ".STK", platform::OpenMode::CreateNew);
        if (claim.error() != platform::DosError::FileExists) return stem;
    }
    return logDir + Str_HexLong(seconds);
}

void WriteReport(RuntimeError error, std::span<const std::size_t> trace) {
    const int dosError = Dos_Status();
    const std::string code = Str_LongToText(static_cast<int>(error));
    const std::string address = AddressText(trace.empty() ? 0 : trace.front());
    platform::TheConsole().Print("Error: " + code + " at: " + address);

    const std::string stem = ClaimReportStem(reportBoard != nullptr ? reportBoard->portData.logDir.str() : "");
    const platform::DosError dumpResult = WriteStackDump(stem + ".STK", code, trace);
    Dos_DumpScreen(stem + ".SCR");

    const std::string contact = platform::GetEnv("MB_CONTACT");
    const std::string lines[] = {
        "RUNTIME-ERROR - PROGRAMM HALT",
        contact.empty() ? std::string(kDefaultContact) : contact,
        "Version   :" + std::string(kVersionText),
        "Programm  :" + Dos_ExtractName(platform::ProgramPath()),
        "ErrorAddr :" + address,
        "ExitCode  :" + code,
        "Filemode  :" + Str_LongToText(kFileMode),
        "HeapError :" + AddressText(0),
        "IOResult  :" + Str_LongToText(static_cast<int>(dumpResult)),
        "Dos-Error :" + Str_LongToText(dosError),
        "PSP-Addr  :" + Str_LongToText(platform::ProcessId()),
        "SPtr      :" + Str_LongToText(kReportedFreeMemory),
        "ScreenCopy:" + stem + ".SCR",
        "StackDump :" + stem + ".STK",
    };
    for (const std::string& line : lines) Log_Write("### " + line, 0, LogCategory::Error);
}

[[noreturn]] void Stop(RuntimeError error, std::span<const std::size_t> trace) {
    WriteReport(error, trace);
    bool inCall = Init_SaveSession();
    // Saved before and after: should that work break too, the caller still has his session.
    if (const std::function<void()> cutWork = std::exchange(Saving().putInOrder, {})) {
        cutWork();
        inCall = Init_SaveSession();
    }
    Program_End(inCall ? ProgramEnd::RuntimeErrorInCall : ProgramEnd::RuntimeError, kExitRuntimeError);
}

// What is broken may also break the report or an exit handler. The sysop still gets the terminal and the exit code.
// Before all else, what neither allocates nor waits without end: a fault inside the allocator leaves its lock held.
void BeginReport() {
    if (std::exchange(reporting, true)) {
        platform::TheConsole().Release();
        std::_Exit(kExitRuntimeError);
    }
    // Open, write and close only: whatever the fault broke, the next box can take the caller over.
    if (Saving().writePrepared) Saving().writePrepared();
    // A program on the line would go on talking to the caller while the next box does.
    platform::EndChildOnLine();
    platform::ExitIfHung(kExitRuntimeError, kMostReportSeconds);
}

void OnFatalSignal(platform::Crash crash) {
    BeginReport();
    platform::OnCrash(OnFatalSignal);
    Stop(crash == platform::Crash::Arithmetic ? RuntimeError::DivisionByZero
         : crash == platform::Crash::Abort    ? RuntimeError::RangeCheck
                                              : RuntimeError::ProtectionFault,
         platform::Backtrace());
}

}  // namespace

void Crash_InitUnit(const Board& board) {
    reportBoard = &board;
    platform::OnCrash(OnFatalSignal);
    std::set_new_handler([] { Init_RuntimeErrorExit(RuntimeError::OutOfMemory); });
}

[[gnu::noinline]] void Init_RuntimeErrorExit(RuntimeError error) {
    BeginReport();
    const std::vector<std::size_t> trace = platform::Backtrace();
    Stop(error, std::span(trace).subspan(trace.empty() ? 0 : 1));
}

void Init_SetSessionSaver(SessionSaving saving) { Saving() = std::move(saving); }

bool Init_SaveSession() {
    if (!Saving().save) return false;
    Saving().save();
    return true;
}

}  // namespace vlm
