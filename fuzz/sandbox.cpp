/*
 * Keeps a starter board on a temporary drive and puts it back between fuzz inputs. A Sandbox owns
 * a Started, which is the board fixture used without a test around it. Keep records the drive as
 * an Image and copies the Board; Restore compares the drive with that Image, rewrites what
 * differs, and resets the state that lives in the process. Keep must therefore come before the
 * first Restore. The free functions at the end carry contents between files on the drive and the
 * single string that is a fuzz input.
 */
#include "sandbox.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "areas/posting.h"
#include "foundation/io/dos_names.h"
#include "foundation/startup/runner.h"
#include "install/board_fixture.h"
#include "target.h"

namespace vlm::fuzz {
namespace {

namespace fs = std::filesystem;

// Stands behind each file in a joined input, the last one included. A file that contains this text
// itself would be cut there.
constexpr std::string_view kSeparator = "<NEXT FILE>";

// Goes before the records that the caller gives, so it has to end with a line break.
constexpr const char* kMember = R"(
    [user ANNA]
    realName = Anna Berg
    passwordCheck = secret
    readLevel = 50
    writeLevel = 50
    userLevel = 50
    subscribe = *
)";

// A copy in memory of a file or a directory tree. Files get a fixed time, so that any write to one shows.
class Image {
public:
    // Works down the tree, one Image for each entry. Taking an image also changes the drive, since
    // each file gets the fixed time.
    explicit Image(std::string path) : path_(std::move(path)), isDirectory_(fs::is_directory(path_)) {
        if (isDirectory_) {
            for (const auto& entry : fs::directory_iterator(path_)) {
                entries_.emplace(entry.path().filename(), Image(entry.path()));
            }
        } else {
            std::ifstream file(path_, std::ios::binary);
            bytes_.assign(std::istreambuf_iterator<char>(file), {});
            // Without this, the first Restore would take the file for a changed one and write it
            // again.
            Stamp();
        }
    }

    // A write of the same length still moves the file's time away from kTime, so time and size
    // together show a change without reading the contents. An entry of the wrong kind, such as a
    // directory where a file was, is removed first.
    void Restore() const {
        struct stat now {};
        const bool exists = lstat(path_.c_str(), &now) == 0;
        if (exists && S_ISDIR(now.st_mode) != isDirectory_) fs::remove_all(path_);
        if (isDirectory_) {
            RestoreEntries();
        } else if (!exists || now.st_mtime != kTime || now.st_size != std::ssize(bytes_)) {
            std::ofstream(path_, std::ios::binary) << bytes_;
            Stamp();
        }
    }

private:
    // Before the fake clock's start, so a kept file is older than the board's present.
    static constexpr std::time_t kTime = platform::FakeClock::kStart - 1000;

    void Stamp() const {
        const std::array<timespec, 2> times{{{kTime, 0}, {kTime, 0}}};
        utimensat(AT_FDCWD, path_.c_str(), times.data(), 0);
    }

    void RestoreEntries() const {
        // Fails without harm when the directory is still there, and makes it again when a run
        // removed it.
        mkdir(path_.c_str(), S_IRWXU);
        DIR* const directory = opendir(path_.c_str());
        while (const dirent* entry = readdir(directory)) {
            const std::string name = entry->d_name;
            // The two dot entries must be passed over, or remove_all would go for the directory
            // itself and its parent.
            if (name != "." && name != ".." && !entries_.contains(name)) fs::remove_all(path_ + "/" + name);
        }
        closedir(directory);
        // Comes last, since the entries can only be written once their directory exists.
        for (const auto& [name, image] : entries_) image.Restore();
    }

    std::string path_;
    bool isDirectory_;
    std::string bytes_;
    std::map<std::string, Image> entries_;
};

}  // namespace

// Makes the fixture's protected members public to Sandbox. The empty TestBody is there only so
// that an object can be created outside a test run.
class Sandbox::Started final : public BoardTest {
public:
    explicit Started(const std::string& records) : BoardTest(kMember + records) {
        platform::SetEnv("TEMP", board.portData.tempDir.str());
        Swap_InitUnit(board);
    }

    using BoardTest::board, BoardTest::clock, BoardTest::databases, BoardTest::driveC;
    // Empty until Keep; Restore reads it without asking.
    std::optional<Image> kept;
    Board keptBoard;

private:
    void TestBody() override {}
};

Sandbox::Sandbox(const std::string& records) : started_(std::make_unique<Started>(records)) {}
// Defined here because the unique_ptr needs the complete Started to delete it, and the header only
// declares that class.
Sandbox::~Sandbox() = default;

Board& Sandbox::board() { return started_->board; }
Databases& Sandbox::databases() { return started_->databases; }

void Sandbox::Post(const std::string& target, const std::string& subject, std::string_view content,
                   const std::string& fileName) {
    const std::string dataFile = "C:\\POSTED.TMP";
    PutFile(dataFile, content);
    // The content travels through the file just written; a name that is not empty turns the
    // message into a file posting.
    Require(Post_SendToList(databases(), {"SYSOP", target, subject, !fileName.empty(), fileName, dataFile}),
            "the board takes a posting");
}

void Sandbox::Keep() {
    databases().CloseAll();
    started_->kept.emplace(started_->driveC.path());
    started_->keptBoard = board();
}

void Sandbox::Restore() {
    // The files are about to be replaced, so no database may still hold them open.
    databases().CloseAll();
    started_->kept->Restore();
    board() = started_->keptBoard;
    // The clock is reset in place, then registered again, whichever clock the last run left
    // behind.
    started_->clock = {};
    platform::SetClock(&started_->clock);
    // The current directory and the console size belong to the process, not to the drive, so the
    // Image cannot bring them back.
    Require(platform::ChangeDirectory("C:\\") == platform::DosError::None, "drive C: exists");
    platform::TheConsole().Resize(80, 25);
}

void PutFile(std::string_view path, std::string_view bytes) {
    // Lets a caller name a file in a directory that the board does not have yet, such as C:\IN.
    fs::create_directories(fs::path(*platform::HostPath(path)).parent_path());
    Require(platform::WriteWholeFile(path, bytes) == platform::DosError::None, "the drive takes a file");
}

// A file that cannot be read gives the same empty text as an empty one.
std::string GetFile(std::string_view path) { return platform::ReadWholeFile(path).valueOr(""); }

std::vector<std::string> FilesOf(const std::string& mask) {
    std::vector<std::string> paths = platform::FindNames(mask);
    // Nothing is put between directory and name, so the directory has to bring its own backslash.
    for (std::string& path : paths) path.insert(0, Dos_ExtractDir(mask));
    return paths;
}

std::string JoinFiles(const std::vector<std::string>& paths) {
    std::string joined;
    for (const std::string& path : paths) joined.append(GetFile(path)).append(kSeparator);
    return joined;
}

void SpreadOverFiles(std::string_view input, const std::vector<std::string>& paths) {
    // With two paths, "AB<NEXT FILE>C" writes AB and C, while "AB" writes only the first file. In
    // that case find gives npos, substr takes everything, and the min keeps remove_prefix from
    // going past the end. Input beyond the last path is dropped.
    for (auto path = paths.begin(); path != paths.end() && !input.empty(); ++path) {
        const std::string_view bytes = input.substr(0, input.find(kSeparator));
        PutFile(*path, bytes);
        input.remove_prefix(std::min(input.size(), bytes.size() + kSeparator.size()));
    }
}

}  // namespace vlm::fuzz
