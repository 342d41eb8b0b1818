/*
 * Tests the file layer through DOS names on a drive C that is a host directory, so that results
 * can be compared on both sides. The cases cover name look-up, searches, error codes, symbolic
 * links, prepared files, locks, injected disk faults and copies. Several of them build a state
 * step by step, so later expectations depend on the positions, locks or faults left by earlier
 * lines. The lock test needs a second process, which it starts with fork and ends with SIGKILL.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>

#include "platform/machine_fixture.h"

namespace vlm::platform {
namespace {

using namespace std::string_view_literals;
using Files = MachineTest;

// Joins the names in the order found, with a space after each, so one comparison checks both
// selection and order.
std::string NamesOf(std::string_view mask, std::uint8_t attributes = 0) {
    std::string names;
    for (const FileInfo& info : Find(mask, attributes)) names += info.name + ' ';
    return names;
}

TEST_F(Files, PathsResolveInAnyCaseAndStayOnTheirDrive) {
    PutFile("C:\\Box\\User.Dat", "");
    PutFile("C:\\Box\\m\x81ll.txt", "");
    PutFile("C:\\Box\\twin", "");
    // Made through the host, because the DOS name TWIN would lead to the existing twin. With both
    // there, the exact spelling decides.
    std::filesystem::copy_file(driveC.path() + "/Box/twin", driveC.path() + "/Box/TWIN");
    ASSERT_EQ(ChangeDirectory("\\BOX"), DosError::None);

    // Relative names start at \BOX. A trailing dot is dropped, a name that does not exist keeps
    // its spelling, and ".." stops at the root, so etc/passwd ends up inside the drive's
    // directory.
    for (const auto& [dos, host] : std::initializer_list<std::pair<const char*, const char*>>{
             {"c:\\box\\USER.DAT", "/Box/User.Dat"},
             {"user.dat.", "/Box/User.Dat"},
             {"C:M\x9ALL.TXT", "/Box/müll.txt"},
             {"twin", "/Box/twin"},
             {"TWIN", "/Box/TWIN"},
             {"/box//./New.msg", "/Box/New.msg"},
             {"..\\..\\..\\etc/passwd", "/etc/passwd"},
             {"C:/../.../../x", "/x"},
             {"C:\\", ""},
         }) {
        EXPECT_EQ(HostPath(dos).valueOr("failed"), driveC.path() + host) << dos;
    }
    // The sv suffix keeps the bytes after the embedded zero; as a plain C string the last name
    // would end after its two dots.
    for (const std::string_view bad : {"Q:\\X"sv, "1:\\X"sv, ""sv, "..\0\\X"sv}) EXPECT_FALSE(HostPath(bad)) << bad;
    EXPECT_EQ(DosPath(driveC.path() + "/Box/müll.txt"), "C:\\Box\\m\x81ll.txt");
    // Begins with the same characters as the drive's directory but is a sibling of it, so a bare
    // prefix comparison would be wrong.
    EXPECT_EQ(DosPath(driveC.path() + "x"), std::nullopt);
}

TEST_F(Files, SearchesFollowDosRules) {
    for (const char* name : {"b.zip", "A.ZIP", "README", "AB.Z", ".hidden", "SUB\\X"}) PutFile(name, "1");
    // "*.*" also finds README, which has no dot, while "*" below finds just names without an
    // extension. The directory appears only when its attribute is asked for, and .hidden is not
    // listed.
    EXPECT_EQ(NamesOf("*.*"), "A.ZIP AB.Z B.ZIP README ");
    EXPECT_EQ(NamesOf("C:\\*", kAttrDirectory), "README SUB ");
    EXPECT_EQ(NamesOf("a?.z??"), "A.ZIP AB.Z ");
    EXPECT_EQ(NamesOf("sub/x"), "X ");
    EXPECT_EQ(FindNames("*.*"), (std::vector<std::string>{"A.ZIP", "AB.Z", "B.ZIP", "README"}));
}

TEST_F(Files, ErrorsComeAsDosNumbers) {
    PutFile("A", "a");
    PutFile("b", "b");
    ASSERT_EQ(::mkfifo((driveC.path() + "/PIPE").c_str(), 0600), 0);
    EXPECT_EQ(File::Open("NONE", OpenMode::Read).error(), DosError::FileNotFound);
    EXPECT_EQ(File::Open("NONE\\X", OpenMode::Create).error(), DosError::PathNotFound);
    EXPECT_EQ(File::Open("B", OpenMode::CreateNew).error(), DosError::FileExists);
    // The FIFO has no writer, so this open would hang without O_NONBLOCK; it is then refused for
    // not being a regular file.
    EXPECT_EQ(File::Open("PIPE", OpenMode::Read).error(), DosError::AccessDenied);
    EXPECT_EQ(RenameFile("A", "B"), DosError::AccessDenied);

    // Keeps the old B open while A is renamed over it, so the handle is left with a file that has
    // no name.
    const auto replaced = File::Open("B", OpenMode::Read);
    EXPECT_EQ(ReplaceFile("A", "B"), DosError::None);
    EXPECT_TRUE(replaced->IsStale());
    EXPECT_EQ(SetAttributes("B", kAttrReadOnly), DosError::None);
    EXPECT_EQ(DeleteFile("B"), DosError::AccessDenied);
    EXPECT_EQ(WriteWholeFile("B", ""), DosError::AccessDenied);
    EXPECT_EQ(GetFile("B"), "a");
}

TEST_F(Files, DeletingNeverFollowsALink) {
    const TempDirectory outside;
    std::filesystem::create_directory_symlink(outside.path(), driveC.path() + "/LINK");
    // This goes through the link, so KEEP really lies outside the drive and would be lost if a
    // deletion followed the link.
    PutFile("LINK\\KEEP", "kept");
    std::filesystem::create_symlink(outside.path() + "/KEEP", driveC.path() + "/UPLOAD");
    EXPECT_FALSE(Stat("UPLOAD")->isPlainFile());
    EXPECT_EQ(DeleteFile("UPLOAD"), DosError::None);
    EXPECT_EQ(RemoveDirectory("LINK"), DosError::None);
    EXPECT_TRUE(std::filesystem::exists(outside.path() + "/KEEP"));
}

TEST_F(Files, APreparedFileWritesWhatWasLastPreparedWhole) {
    // Room for 8 bytes: "second" takes 6 and fits, the text of 13 does not.
    PreparedFile prepared(8);
    EXPECT_TRUE(prepared.Write());
    EXPECT_FALSE(Exists("C:\\SAVED"));

    ASSERT_TRUE(prepared.Prepare("C:\\Saved", std::span("first", 5)));
    ASSERT_TRUE(prepared.Prepare("C:\\Saved", std::span("second", 6)));
    // Beyond its room: what was prepared before stays.
    EXPECT_FALSE(prepared.Prepare("C:\\Saved", std::span("much too long", 13)));
    EXPECT_TRUE(prepared.Write());
    EXPECT_EQ(GetFile("C:\\SAVED"), "second");
    // No other name is listed, as the draft became the file itself.
    EXPECT_EQ(NamesOf("C:\\*.*"), "SAVED ");

    ASSERT_TRUE(prepared.Prepare("C:\\SAVED", std::nullopt));
    EXPECT_TRUE(prepared.Write());
    EXPECT_FALSE(Exists("C:\\SAVED"));

    ASSERT_TRUE(prepared.Prepare("C:\\SAVED", std::span("third", 5)));
    prepared.Clear();
    EXPECT_TRUE(prepared.Write());
    EXPECT_FALSE(Exists("C:\\SAVED"));
}

TEST_F(Files, ALockBindsOtherProcessesUntilItsOwnerDies) {
    PutFile("SHARED", "0123456789");
    std::array<int, 2> ready{};
    ASSERT_EQ(::pipe(ready.data()), 0);
    const pid_t owner = ::fork();
    if (owner == 0) {
        auto file = File::Open("SHARED", OpenMode::ReadWrite);
        const bool locked = file->Lock(2, 3) == DosError::None;
        // Closing a second handle would drop all of the process's locks on the file if they were
        // classic POSIX record locks; here the lock must survive it.
        File::Open("SHARED", OpenMode::ReadWrite)->Close();
        WriteAll(ready[1], locked ? "y" : "n");
        ::pause();
    }
    std::array<char, 2> bytes{};
    // Waits for the child's byte, so that the lock is in place before the checks start.
    ASSERT_EQ(::read(ready[0], bytes.data(), 1), 1);

    auto file = File::Open("SHARED", OpenMode::ReadWrite);
    // The child holds bytes 2 to 4. Reading 0 and 1 misses them, reading 1 and 2 meets the first,
    // and writing 4 and 5 meets the last.
    EXPECT_TRUE(file->ReadAt(0, bytes));
    EXPECT_EQ(file->ReadAt(1, bytes).error(), DosError::AccessDenied);
    EXPECT_EQ(file->WriteAt(4, bytes), DosError::AccessDenied);
    EXPECT_EQ(file->Lock(4, 100), DosError::LockViolation);
    EXPECT_EQ(WriteWholeFile("SHARED", ""), DosError::AccessDenied);

    ::kill(owner, SIGKILL);
    ::waitpid(owner, nullptr, 0);
    // The kernel dropped the lock with the dead process, and none of the refused calls changed a
    // byte.
    EXPECT_EQ(GetFile("SHARED"), "0123456789");
}

TEST_F(Files, AFullDiskStillOverwritesAndCutsAppendsBack) {
    auto file = File::Open("LOG", OpenMode::Create);
    // The fault starts with the second write: "one" is stored, "two" would grow the file and
    // fails, and the overwrite at 0 stays within the 3 bytes.
    InjectFault(Fault::DiskFull, 2);
    EXPECT_EQ(file->Append("one"sv), DosError::None);
    EXPECT_EQ(file->Append("two"sv), DosError::WriteFault);
    EXPECT_EQ(file->WriteAt(0, "O"sv), DosError::None);
    EXPECT_EQ(GetFile("LOG"), "One");
}

TEST_F(Files, ACopyMovesFromPositionToPositionAndHeedsLocksAndFaults) {
    PutFile("FROM", "0123456789");
    PutFile("TO", "ab");
    auto from = File::Open("FROM", OpenMode::Read);
    auto to = File::Open("TO", OpenMode::ReadWrite);
    from->Seek(3);
    to->Seek(1);
    // Copies "3456" to offset 1, then the remaining "789" to offset 5, which leaves the positions
    // at 10 and 8.
    EXPECT_EQ(to->CopyFrom(*from, 4).valueOr(99), 4U);
    EXPECT_EQ(to->CopyFrom(*from, 100).valueOr(99), 3U);
    EXPECT_EQ(to->CopyFrom(*from, 100).valueOr(99), 0U);
    EXPECT_EQ(from->position(), 10);
    EXPECT_EQ(to->position(), 8);
    EXPECT_EQ(GetFile("TO"), "a3456789");

    auto other = File::Open("FROM", OpenMode::ReadWrite);
    ASSERT_EQ(other->Lock(0, 1), DosError::None);
    from->Seek(0);
    EXPECT_EQ(to->CopyFrom(*from, 5).error(), DosError::AccessDenied);
    EXPECT_EQ(File::Open("FROM", OpenMode::Read)->CopyFrom(*from, 1).error(), DosError::AccessDenied);

    // Position 5 is clear of the locked byte 0. The target stands at its end, 8, so the copy would
    // grow it and fails. The source stays at 5, which is why the next copy puts a "5" at the
    // front.
    from->Seek(5);
    InjectFault(Fault::DiskFull, 1);
    EXPECT_EQ(to->CopyFrom(*from, 5).error(), DosError::WriteFault);
    to->Seek(0);
    EXPECT_EQ(to->CopyFrom(*from, 1).valueOr(99), 1U);
    EXPECT_EQ(GetFile("TO"), "53456789");
}

}  // namespace
}  // namespace vlm::platform
