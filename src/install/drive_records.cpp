/*
 * Stores a finished plan on drive C:. Directories come first, then the flat record files, then the
 * empty matrices and the domain database, and last the indexed databases. Areas are stored before
 * users and systems, whose link lines are looked up among them and recorded in the matrices. A
 * step that fails throws InstallError, and what was written before it stays on the drive.
 */
#include "install/drive_records.h"

#include <random>
#include <string>
#include <vector>

#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/isam/hash_db.h"
#include "foundation/isam/matrices.h"
#include "foundation/records/cost_db.h"
#include "foundation/records/databases.h"
#include "foundation/records/db_file.h"
#include "foundation/records/field_table.h"
#include "foundation/records/mail_recs.h"
#include "foundation/records/table_recs.h"
#include "foundation/util/strings.h"
#include "install/board_plan.h"
#include "install/install_error.h"
#include "platform/codepage.h"

namespace vlm {
namespace {

// `what` is in code page 437, as paths and database names are, and is converted for the message.
void Require(bool done, std::string_view what) {
    if (!done) throw InstallError(platform::Cp437ToUtf8(what), "cannot be made");
}

// Besides the data directory, only port and language records are searched for directories;
// whatever else the board needs must have a "directory" section.
void MakeDirectories(const BoardPlan& plan) {
    Require(MakeDir(kDataDir), kDataDir);
    for (const auto& [place, record] : plan.flatRecords()) {
        if (place.file == DbFileId::PortData) Install_MakeDirectoriesOf(PortDataRec::Fields(), record);
        if (place.file == DbFileId::Language) Install_MakeDirectoriesOf(LanguageRec::Fields(), record);
    }
    for (const Section& directory : plan.directories()) {
        // A relative path is refused, as it would depend on the current directory. The error names
        // the section's heading.
        if (!Dos_IsFullPath(directory.key) || !MakeDir(directory.key)) {
            throw InstallError(directory.place, "the directory cannot be made");
        }
    }
}

// FillUsers and FillSystems open the two matrices, so these must exist by then, even for a board
// without any links.
void MakeEmptyDatabases(const BoardPlan& plan, const Board& board) {
    for (const std::string_view name : {UserNewsDb::kBaseName, ForwardDb::kBaseName}) {
        Require(XyDb_CreateEmpty(board.portData.matrixDir.str().append(name)), name);
    }
    const auto domains = plan.Get<DomainConfigRec>({DbFileId::Domain});
    // The sizes come from the plan's domain record, so that section decides how the hash file is
    // laid out.
    Require(Hash_CreateEmpty(board.portData.domainDir, "DOMAIN", {domains.bufferSize, domains.hashSize, domains.parts}),
            "DOMAIN");
}

// Makes the database, also when the plan has no record for it.
template <typename Db, typename Add>
void Fill(Db& db, const BoardPlan& plan, std::string_view kind, Add add) {
    // Opening stands outside the loop, so a kind without entries still gets its database.
    Require(db.OpenFile(), db.name());
    for (const PlannedEntry& entry : plan.entries()) {
        // `add` may change this copy before storing it, for example to set a password; the plan
        // keeps its own bytes.
        auto record = Record_As<typename Db::Record>(entry.bytes);
        if (entry.kind == kind && !add(db, record, entry)) {
            throw InstallError(entry.place,
                               "the " + entry.kind + " cannot be stored: a key is missing, not allowed or taken");
        }
    }
}

// For kinds without area links or computed fields: the planned bytes are stored as they are.
template <typename Db>
void FillPlain(const Board& board, const BoardPlan& plan, std::string_view kind) {
    Db db(board);
    Fill(db, plan, kind, [](Db& open, const auto& record, const PlannedEntry&) { return open.Rec_WriteNew(record); });
}

// The areas that an entry's lines name; "*" stands for all that hold entries.
std::vector<AreaRec> LinkedAreas(AreaDb& areas, const PlannedEntry& entry) {
    // The list may name an area twice, for instance through "*" and again by name. The callers
    // therefore look whether a link is already set.
    std::vector<AreaRec> linked;
    for (const Assignment& link : entry.areaLinks) {
        if (link.value == "*") {
            for (auto area = Area_Search(areas, ""); area; area = areas.Rec_Next()) {
                // Menus hold no entries, so "*" leaves them out. An area given by name is taken
                // whatever its type.
                if (area->type != AreaType::Menu) linked.push_back(*area);
            }
        } else if (const auto area = Area_Read(areas, link.value)) {
            linked.push_back(*area);
        } else {
            throw InstallError(link.place, "there is no such area");
        }
    }
    return linked;
}

// Guests are never asked for a password, and nobody may get into their template by its real name.
std::uint32_t UnknownPasswordValue() {
    std::random_device source;
    // The range starts at 1 and runs to the largest 32-bit value, so 0 is never drawn.
    return std::uniform_int_distribution<std::uint32_t>(1)(source);
}

void FillUsers(const Board& board, const BoardPlan& plan, AreaDb& areas, std::string_view sysopPassword) {
    UserDb users(board);
    Fill(users, plan, "user", [&](UserDb& db, UserRec& user, const PlannedEntry& entry) {
        // The password is put in upper case before its check value is taken, so "Secret" and
        // "SECRET" store the same value. It replaces whatever the plan had for this user.
        if (user.name == "SYSOP") user.passwordCheck = User_PasswordValue(Str_Upper(sysopPassword));
        if (user.name == Str_Upper(board.globData.guestName)) user.passwordCheck = UnknownPasswordValue();
        // The matrix is opened only once the user is stored. Either failure makes Fill report the
        // user's heading.
        const auto subscriptions = User_Add(db, user) ? UserNews_Open(board) : nullptr;
        if (!subscriptions) return false;
        subscriptions->SetUser(user.newsRow);
        for (const AreaRec& area : LinkedAreas(areas, entry)) {
            // Setting is skipped where the subscription is already on, and a failed write ends the
            // user with an error.
            if (!subscriptions->IfOn(area.newsColumn) && !subscriptions->SetOn(area.newsColumn, true)) return false;
        }
        return true;
    });
}

void FillSystems(const Board& board, const BoardPlan& plan, AreaDb& areas) {
    SystemDb systems(board);
    Fill(systems, plan, "system", [&](SystemDb& db, SystemRec& system, const PlannedEntry& entry) {
        // Must be set before Sys_Add, so that the stored record carries it.
        if (!entry.areaLinks.empty()) system.forwards = true;
        const auto forward = Sys_Add(db, system) ? Forward_Open(board) : nullptr;
        if (!forward) return false;
        for (const AreaRec& area : LinkedAreas(areas, entry)) {
            // An area without a positive row has no place in the matrix and is passed over, even
            // when its name was given.
            if (area.forwardRow <= 0 || forward->IfOn(area.forwardRow, system.shortName)) continue;
            if (!forward->SetOn(area.forwardRow, system.shortName, true)) return false;
        }
        return true;
    });
}

}  // namespace

// Fields of other kinds fail the loop's condition at once. Elements count from 1, and each element
// of an array field is looked at; an empty one does not begin with the drive and is skipped.
void Install_MakeDirectoriesOf(const FieldTable& fields, std::span<const char> record) {
    for (const Field& field : fields.fields()) {
        for (int index = 1; field.kind == FieldKind::Directory && index <= field.count; ++index) {
            const std::string directory = field.Text(record, index);
            if (Str_StartsWithNoCase(directory, "C:\\")) Require(MakeDir(directory), directory);
        }
    }
}

// The board is that of the tools' port, whose directories decide where the databases go.
void Install_StoreRecords(const BoardPlan& plan, std::string_view sysopPassword) {
    const Board board = plan.BoardOf(plan.toolsPort());
    MakeDirectories(plan);
    // The map is sorted by file, sub and number, so the records of a table are written as 1, 2, 3
    // and its file grows from the front.
    for (const auto& [place, record] : plan.flatRecords()) {
        Require(DbFile_WriteRec(board, place.file, record, place.number, place.sub),
                DbFile_Locate(board, place.file, place.sub).value().path);
    }
    MakeEmptyDatabases(plan, board);

    // Stays open until the users and systems are stored, because LinkedAreas reads from it.
    AreaDb areas(board);
    Fill(areas, plan, "area", [](AreaDb& db, AreaRec& area, const PlannedEntry&) { return Area_Add(db, area); });
    FillUsers(board, plan, areas, sysopPassword);
    FillSystems(board, plan, areas);
    FillPlain<CommandDb>(board, plan, "command");
    FillPlain<EventDb>(board, plan, "event");
    FillPlain<CostDb>(board, plan, "tariff");
    FillPlain<XferTotalsDb>(board, plan, "member");
}

}  // namespace vlm
