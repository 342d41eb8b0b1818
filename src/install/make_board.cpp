/*
 * Builds a starter board in a host directory, or answers with the reason why it could not. The
 * record texts become a plan first; then records, files, texts, fonts and scripts are written to a
 * hidden site that stands in as drive C:, and the finished parts are moved up as the last step.
 * Drive mapping, log hooks and the ISAM engine are process-wide, so one BuildingSite object owns
 * their change and undoes it however the build ends. The port and global defaults are read from
 * the same kind of plan, without touching a disk.
 */
#include "install/make_board.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <utility>

#include "foundation/isam/isam_db.h"
#include "foundation/log/log.h"
#include "foundation/records/field_table.h"
#include "foundation/util/strings.h"
#include "install/board_plan.h"
#include "install/drive_files.h"
#include "install/drive_records.h"
#include "install/install_error.h"
#include "install/sources.h"
#include "platform/drives.h"

namespace vlm {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxPassword = 20;
constexpr std::int32_t kCacheBudget = 100000;

// Sections keep the order of the sources with the extras last, so an extra can change a starter
// record. A fault in any text throws InstallError from here.
BoardPlan MakePlan(int lines, const std::vector<RecordSource>& extras = {}) {
    std::vector<Section> sections;
    const auto add = [&](std::string_view name, std::string_view text) {
        std::ranges::move(RecordText_Parse(name, text), std::back_inserter(sections));
    };
    for (const BoardSource& source : Install_Sources()) {
        if (source.name.starts_with("records/")) add(source.name, source.bytes);
    }
    for (const RecordSource& extra : extras) add(extra.name, extra.text);
    return {sections, lines};
}

// Names on a drive are the same in any case.
void RefuseIfHolds(const fs::path& directory, const std::string& name) {
    // Walks the entries instead of asking for the path, because a host that tells cases apart
    // would not find "box" under "BOX".
    for (const auto& entry : fs::directory_iterator(directory)) {
        if (Str_EqualNoCase(entry.path().filename().string(), name)) {
            throw InstallError(directory.string(), "holds a board already (" + name + " exists)");
        }
    }
}

// The board grows in a hidden directory, which is drive C: meanwhile, and appears only when it is whole.
class BuildingSite {
public:
    explicit BuildingSite(fs::path directory) : directory_(std::move(directory)) {
        // True only if the directory was missing, which later decides whether a failed build may
        // remove it.
        madeDirectory_ = fs::create_directories(directory_);
        // The destructor does not run when the constructor throws, so this comes before the drive
        // and the hooks are changed.
        RefuseIfHolds(directory_, "BOX");
        // Remains of an interrupted build would otherwise be handed over with the new board.
        fs::remove_all(site());
        fs::create_directory(site());
        platform::MapDrive('C', site().string());
        hooks_ = Log_SetHooks({Log_Discard, Log_Discard});
    }
    BuildingSite(const BuildingSite&) = delete;
    BuildingSite& operator=(const BuildingSite&) = delete;
    ~BuildingSite() {
        IsamEXIT();
        Log_SetHooks(hooks_);
        platform::MapDrive('C', formerDrive_);
        // A destructor must not throw, so errors in clearing up are dropped. After a hand-over the
        // directory holds the board, is not empty and stays.
        std::error_code ignored;
        fs::remove_all(site(), ignored);
        if (madeDirectory_ && fs::is_empty(directory_, ignored)) fs::remove(directory_, ignored);
    }

    void HandOver() const {
        // The list is complete before the first rename, since moving entries would disturb a
        // running iteration. All names are then checked before one is moved, so a clash leaves the
        // target as it was.
        const std::vector<fs::path> parts(fs::directory_iterator(site()), {});
        for (const fs::path& part : parts) RefuseIfHolds(directory_, part.filename().string());
        for (const fs::path& part : parts) fs::rename(part, directory_ / part.filename());
    }

private:
    fs::path site() const { return directory_ / ".mkboard"; }

    fs::path directory_;
    // Initialised before the constructor's body runs, and so still the caller's mapping.
    std::string formerDrive_ = platform::DriveRoot('C').value_or("");
    LogHooks hooks_;
    bool madeDirectory_ = false;
};

void MakeBoard(const BoardOrder& order) {
    // Planning comes before the site, so a faulty record text fails before any directory is made.
    const BoardPlan plan = MakePlan(order.lines, order.extras);
    const fs::path directory = fs::weakly_canonical(fs::absolute(order.directory));

    const BuildingSite site(directory);
    if (!IsamLayer_Start(IsamLockMode::Dos, kCacheBudget, false)) {
        throw InstallError(directory.string(), "the database engine does not start");
    }
    Install_StoreRecords(plan, order.sysopPassword);
    Install_CopyFiles();
    Install_CompileTexts(plan);
    Install_WriteRipFonts(plan);
    Install_WriteHostScripts(plan, directory.string());
    site.HandOver();
}

}  // namespace

std::optional<std::string> Install_MakeBoard(const BoardOrder& order) {
    if (order.lines < 1 || order.lines > kMaxLines) return "a board has 1 to " + std::to_string(kMaxLines) + " ports";
    if (order.sysopPassword.empty() || order.sysopPassword.size() > kMaxPassword) {
        return "the sysop's password has 1 to " + std::to_string(kMaxPassword) + " characters";
    }
    // The site is already cleared and drive C: given back when a handler runs, because unwinding
    // destroys it first.
    try {
        MakeBoard(order);
        return std::nullopt;
    } catch (const InstallError& error) {
        return error.what();
    } catch (const fs::filesystem_error& error) {
        return error.path1().string() + ": " + error.code().message();
    }
}

PortDefaults Install_PortDefaults(int port) {
    // The plan needs at least as many lines as the wanted port: for port 7 it has 7, and the four
    // records with key 7 are taken.
    const BoardPlan plan = MakePlan(port);
    return {plan.Get<PortDataRec>({DbFileId::PortData, port}), plan.Get<MailerRec>({DbFileId::Mailer, port}),
            plan.Get<ComPortRec>({DbFileId::ComPort, port}), plan.Get<ModemProfileRec>({DbFileId::Modem, port})};
}

GlobDataRec Install_GlobalDefaults() { return MakePlan(1).Get<GlobDataRec>({DbFileId::GlobData}); }

bool Install_MakePortDirectories(const PortDataRec& portData) {
    try {
        Install_MakeDirectoriesOf(PortDataRec::Fields(), BytesOf(portData));
        return true;
    } catch (const InstallError&) {
        return false;
    }
}

}  // namespace vlm
