// What the programs know and report of the machine they run on.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace vlm {

inline constexpr std::string_view kVersionText = "[DPMI/Velmora V2.0]";

// The figure that is shown for the free heap and the stack. Neither has a limit worth reporting.
inline constexpr std::int32_t kReportedFreeMemory = 1000000;

enum class Multitasker : std::uint8_t {
    None,
    DesqView,
    TopView,
    Os2,
    WindowsEnhanced,
    DoubleDos,
    WindowsStandard,
    TaskSwitcher,
    MultiDos,
    Vmix,
    WindowsNt,
};

enum class DiskCache : std::uint8_t {
    None,
    SmartDrvExe,
    SmartDrvSys,
    SysPro,
    PcCache6,
    PcCache5,
    HyperDisk,
    NCacheF,
    NCacheS,
    IbmCache,
    QCache,
};

enum class MemoryManager : std::uint8_t { Emm386, Qemm386, MoveEm, Max386, None };
enum class NetWareShell : std::uint8_t { Absent, LoggedOut, LoggedIn };

struct Version {
    int major = 0;
    int minor = 0;

    auto operator<=>(const Version&) const = default;  // NOLINT(modernize-use-nullptr)
};

// The defaults are the answers on Linux: files can be shared, and no DOS extension is present.
struct MachineInfo {
    Version dosVersion{6, 22};
    bool shareLoaded = true;
    Multitasker multitasker = Multitasker::None;
    Version multitaskerVersion;
    DiskCache cache = DiskCache::None;
    Version cacheVersion;
    MemoryManager memoryManager = MemoryManager::None;
    Version memoryManagerVersion;
    std::string cdRomDrives;  // their letters
    bool netBios = false;
    NetWareShell netWare = NetWareShell::Absent;
    std::string cpuName = "80586";  // stands for all later ones
    bool atClass = false;
};

[[nodiscard]] std::string MTask_Name(const MachineInfo& machine = {});

// The start-up lines of the box, and those of the other programs.
void Init_LogVersion();
void SysInfoLog(const MachineInfo& machine = {});

// Has the host write out what it caches of the drives, unless MB_CACHE is "OFF".
void Cache_Flush(const MachineInfo& machine = {});

// Makes room for that many open files; a failure is left in the ISAM status.
void Dos_SetHandleCount(std::int32_t count, const MachineInfo& machine = {});
// How many more files can be opened, 255 at most.
[[nodiscard]] int Dos_FreeHandles();

}  // namespace vlm
