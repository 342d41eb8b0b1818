/*
 * Turns a MachineInfo into the start-up log lines, and has the host flush its drives or raise its
 * limit of open files. SysInfoLog writes the product, the machine's details and the memory figures
 * in that order; Init_LogVersion leaves out the details. MB_SYSINFO and MB_CACHE are read again on
 * each call, so a change takes effect at once. Failures to raise the limit are not returned but
 * left in the ISAM status.
 */
#include "foundation/startup/system_info.h"

#include <algorithm>
#include <array>
#include <utility>

#include "foundation/io/dos_files.h"
#include "foundation/isam/status.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/util/numbers.h"
#include "platform/directory.h"
#include "platform/process.h"

namespace vlm {
namespace {

constexpr auto kCdRomText = TextId{35236};
constexpr auto kNetBiosText = TextId{35242};
constexpr auto kNetWareText = TextId{35245};
constexpr auto kNotLoggedInText = TextId{35248};
constexpr auto kAtClassText = TextId{35251};

constexpr int kVersionLevel = 5;
constexpr int kDetailLevel = 6;
// Requests up to this count succeed without asking the host.
constexpr int kStandardHandles = 20;
constexpr int kMostHandles = 254;
// Versions compare by major and then minor number, so 3.20 is too old and 4.0 is new enough.
constexpr Version kFirstDosWithMoreHandles{3, 30};

// Caches outside this table are flushed without a message. The names differ from those in
// kCacheNames ("V6.0" here, "V6.x" there), so the two tables cannot be merged without changing the
// output.
constexpr std::array<std::pair<DiskCache, std::string_view>, 4> kFlushedCaches{{
    {DiskCache::SmartDrvExe, "SmartDrv.Exe"},
    {DiskCache::SmartDrvSys, "SmartDrv.Sys"},
    {DiskCache::PcCache6, "PC-Cache V6.0"},
    {DiskCache::PcCache5, "PC-Cache V5.0"},
}};

// In the order of DiskCache and MemoryManager.
constexpr std::array kCacheNames{"No Cache",      "SmartDrv.Exe",  "SmartDrv.Sys", "Compaq SysPro",
                                 "PC-Cache V6.x", "PC-Cache V5.x", "HyperDsk ?",   "NCache-F",
                                 "NCache-S",      "IBMCache.Sys",  "Q-Cache (?)"};
// MemoryManager::None comes last in its enum and has no name here. Using it as an index would read
// past the end, so callers must rule it out first.
constexpr std::array kMemoryManagerNames{"EMM386", "QEMM386", "Move'Em", "386MAX"};

// The match is exact: "off" or an empty value leaves the feature switched on.
bool IsOff(std::string_view variable) { return platform::GetEnv(variable) == "OFF"; }

std::string VersionText(Version version) { return Str_LongToText(version.major) + '.' + Str_LongToText(version.minor); }

// The blank also ends the hex escape. A hex digit directly after FE would be read as part of it.
void LogItem(const std::string& text, int level) { Log_Write("\xFE " + text, level, LogCategory::System); }
void LogDetected(const std::string& name) { LogItem(name + " detected", kDetailLevel); }

void LogDetail(TextId text, std::string_view tail = {}) {
    Log_Write(Lang_SysText(text).append(tail), kDetailLevel, LogCategory::System);
}

std::string CacheText(const MachineInfo& machine) {
    if (IsOff("MB_CACHE")) return "Detecting is off";
    const std::string name = kCacheNames[static_cast<std::size_t>(machine.cache)];
    // The version is added just for a cache that was found, as in "Q-Cache (?) (V4.1) installed."
    return machine.cache == DiskCache::None ? name : name + " (V" + VersionText(machine.cacheVersion) + ") installed.";
}

// Needs a memory manager other than None; LogMachine checks this before the call.
std::string MemoryManagerText(const MachineInfo& machine) {
    const Version version = machine.memoryManagerVersion;
    // The brackets are needed: the name is a plain char pointer, and adding ' ' to it first would
    // move the pointer instead of appending a blank. The minor number is shown in hex digits, so
    // 0x10 reads as 10.
    return kMemoryManagerNames[static_cast<std::size_t>(machine.memoryManager)] +
           (' ' + Str_LongToText(version.major) + '.' + Str_HexByte(static_cast<std::uint8_t>(version.minor)));
}

void LogMachine(const MachineInfo& machine) {
    LogItem(CacheText(machine), kDetailLevel);
    std::string drives;
    for (const char letter : machine.cdRomDrives) drives += {letter, ' '};
    if (!drives.empty()) LogDetail(kCdRomText, drives);
    if (machine.memoryManager != MemoryManager::None) LogDetected(MemoryManagerText(machine));
    if (machine.netBios) LogDetail(kNetBiosText);
    if (machine.netWare != NetWareShell::Absent) LogDetail(kNetWareText);
    // A shell without a login gets this line in addition to the one above.
    if (machine.netWare == NetWareShell::LoggedOut) LogDetail(kNotLoggedInText);
    LogDetected(machine.cpuName);
    if (machine.atClass) LogDetail(kAtClassText);
    // Without a multitasker the name is "DOS", so this line is written in any case.
    LogDetected(MTask_Name(machine));
}

void LogProduct() { LogItem("Velmora V2.0", kVersionLevel); }

void LogMemory(const std::string& build) {
    LogItem(build, kVersionLevel);
    LogItem("Mem: " + Str_LongToText(Dos_MemAvail()) + " bytes", kVersionLevel);
    LogItem("Heap: " + Str_LongToText(kReportedFreeMemory) + " bytes", kVersionLevel);
    LogItem("Stack: " + Str_LongToText(kReportedFreeMemory) + " bytes", kVersionLevel);
}

}  // namespace

// Without a default branch, compilers can warn when a new Multitasker value is not handled here.
// None leaves the switch and ends at the plain "DOS" below.
std::string MTask_Name(const MachineInfo& machine) {
    const Version version = machine.multitaskerVersion;
    switch (machine.multitasker) {
        case Multitasker::None:
            break;
        case Multitasker::DesqView:
            return "DESQview v" + VersionText(version);
        case Multitasker::TopView:
            // Version 0.0 cannot tell these programs apart, so they share one text.
            if (version == Version{}) return "TaskView, DESQview 2.00-2.25, OmniView, or Compatible";
            return "TopView v" + VersionText(version);
        case Multitasker::Os2:
            return "OS/2 v" + VersionText(version);
        case Multitasker::WindowsEnhanced:
            return "Windows v3." + Str_LongToText(version.minor) + " in Enhanced Mode";
        case Multitasker::DoubleDos:
            return "DoubleDOS";
        case Multitasker::WindowsStandard:
            return "Windows 2.xx or 3.x in Real or Standard Mode";
        case Multitasker::TaskSwitcher:
            return "DOS 5.0 Task Switcher or Compatible";
        case Multitasker::MultiDos:
            return "MultiDos Plus";
        case Multitasker::Vmix:
            return "VMiX v" + VersionText(version);
        case Multitasker::WindowsNt:
            return "Windows NT";
    }
    return "DOS";
}

void Init_LogVersion() {
    LogProduct();
    LogMemory("DPMI Version");
}

void SysInfoLog(const MachineInfo& machine) {
    LogProduct();
    if (!IsOff("MB_SYSINFO")) LogMachine(machine);
    LogMemory("RealMode Version");
}

void Cache_Flush(const MachineInfo& machine) {
    if (IsOff("MB_CACHE")) return;
    for (const auto& [cache, name] : kFlushedCaches) {
        if (cache == machine.cache) Log_ShowLine("Flushing " + std::string(name) + "....");
    }
    // Runs whichever cache is set, even None; the table above decides just about the message.
    platform::SyncDrives();
}

void Dos_SetHandleCount(std::int32_t count, const MachineInfo& machine) {
    // Cleared first, so that after the early return below the status does not still show an older
    // failure.
    Isam_ClearStatus();
    if (count <= kStandardHandles) return;
    // The version is tested before the host is asked, so an old DOS leaves the limit untouched.
    // Otherwise a count of 300 is cut to 254 and still counts as success if the host accepts that.
    if (machine.dosVersion < kFirstDosWithMoreHandles) {
        Isam_Fail(IsamCode::DosTooOld);
    } else if (!platform::RaiseFileLimit(std::min(count, kMostHandles))) {
        Isam_Fail(IsamCode::HandleCountRefused);
    }
}

int Dos_FreeHandles() { return platform::FreeDescriptors(kMostHandles + 1); }

}  // namespace vlm
