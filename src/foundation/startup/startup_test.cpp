/*
 * Runs the start-up checks and reports on made-up machine and board data, then compares return
 * values, log text and the ISAM status. Environment switches are set right before a call, because
 * the code under test reads them during that call.
 */
#include "foundation/startup/startup.h"

#include "foundation/isam/status.h"
#include "foundation/startup/startup_fixture.h"

namespace vlm {
namespace {

using testing::AllOf;
using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;
using StartupTest = StartupFixture;

TEST_F(StartupTest, TheEnvironmentCanWaiveTheMachineChecks) {
    EXPECT_TRUE(Init_CheckDos({.dosVersion = {3, 10}}));
    const MachineInfo old{.dosVersion = {3, 0}, .shareLoaded = false};
    // This machine fails on both its version and SHARE, so it needs both waivers, and lower-case
    // "on" does not count as one.
    SetEnv("MB_NOSHARE", "on");
    SetEnv("MB_NODOS", "ON");
    EXPECT_FALSE(Init_CheckDos(old));
    SetEnv("MB_NOSHARE", "ON");
    EXPECT_TRUE(Init_CheckDos(old));
    SetEnv("MB_NODOS", "");
    EXPECT_FALSE(Init_CheckDos(old));
}

TEST_F(StartupTest, DiskSpaceIsCheckedByKind) {
    board.portData.diskSpace = {{{'A', {1, 1, 1, 1, 1}}, {'c', {1, 1, 1, 1, 1}}, {'Q', {0, 0, 1, -1, 0}}}};
    EXPECT_TRUE(Init_CheckDiskSpace(board, DiskCheck::Packer, false));
    EXPECT_FALSE(Init_CheckDiskSpace(board, DiskCheck::Upload, false));
    EXPECT_EQ(logged, "");

    // The same failing check now logs its figures because the last argument is true. The drive
    // configured as 'c' is shown as C, and Q gets no line.
    EXPECT_FALSE(Init_CheckDiskSpace(board, DiskCheck::Upload, true));
    EXPECT_THAT(logged, AllOf(ContainsRegex("drive C: [0-9.]+ of [0-9.]+ MB = [0-9]+%"), Not(HasSubstr("drive Q")),
                              HasSubstr("Not enough")));
    // The last digit is cut off, not rounded, and a zero before the point is dropped: 123456789
    // gives 123.4 and 999999 gives .9.
    EXPECT_EQ(Init_MegabyteText(123456789) + ' ' + Init_MegabyteText(999999) + ' ' + Init_MegabyteText(5000),
              "123.4 .9 .0");
}

TEST_F(StartupTest, TheMachineIsDescribedUnlessThatIsSwitchedOff) {
    // The memory manager's minor version is printed in hexadecimal digits, so 0x10 must appear as
    // 6.10, while DESQview's 42 is decimal.
    const MachineInfo machine{.multitasker = Multitasker::DesqView,
                              .multitaskerVersion = {2, 42},
                              .cache = DiskCache::QCache,
                              .cacheVersion = {4, 1},
                              .memoryManager = MemoryManager::Max386,
                              .memoryManagerVersion = {6, 0x10},
                              .cdRomDrives = "DE",
                              .netWare = NetWareShell::LoggedOut};
    SetEnv("MB_SYSINFO", "OFF");
    SysInfoLog(machine);
    EXPECT_THAT(logged, AllOf(HasSubstr("RealMode Version"), Not(HasSubstr("detected"))));

    SetEnv("MB_SYSINFO", "");
    SysInfoLog(machine);
    EXPECT_THAT(logged, AllOf(HasSubstr("Q-Cache (?) (V4.1) installed."), HasSubstr("drives: D E "),
                              HasSubstr("386MAX 6.10 detected"), HasSubstr("Not logged in"),
                              HasSubstr("DESQview v2.42 detected"), Not(HasSubstr("NetBIOS"))));
}

TEST_F(StartupTest, TheMailDomainTakesTheFirstWord) {
    board.globData.boxName = "MyBox";
    board.globData.domains = "ZER.DE example.org";
    EXPECT_EQ(MailDomain(board), "mybox.zer.de");
    // A domain that is passed in replaces the board's. Its leading blank is skipped and the text
    // after the first word is dropped.
    EXPECT_EQ(MailDomain(board, " Other.NET more"), "mybox.other.net");
}

TEST_F(StartupTest, HandlesAndCachesGoByTheMachine) {
    Dos_SetHandleCount(300, {.dosVersion = {3, 20}});
    EXPECT_EQ(IsamError(), IsamCode::DosTooOld);

    std::string shown;
    Log_SetHooks({[&](std::string_view line) { shown += line; }, Log_Discard});
    platform::MapDrive('C', "");  // spares the host a sync
    Cache_Flush({.cache = DiskCache::PcCache6});
    SetEnv("MB_CACHE", "OFF");
    // With MB_CACHE off this call returns before its message, so the text still holds just the
    // PC-Cache line.
    Cache_Flush({.cache = DiskCache::SmartDrvExe});
    EXPECT_EQ(shown, "Flushing PC-Cache V6.0....\r\n");
}

}  // namespace
}  // namespace vlm
