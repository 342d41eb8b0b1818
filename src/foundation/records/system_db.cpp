/*
 * Keeps the records of net systems in step with what belongs to them: a directory for each and,
 * for a system that forwards, a column of the forwarding matrix. The look-ups and KeyText both
 * turn names into capitals, which is why a name is found in any case. Sys_Add and Sys_Delete look
 * after the directory and column themselves, while a change to a stored record does so through
 * OnChange.
 */
#include "foundation/records/system_db.h"

#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/isam/matrices.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/owned_dirs.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

bool UsesNetcallFormat(const SystemRec& system) { return system.format == NetcallFormat::Netcall; }

// A new column, or the one that bears the name already; 0 on failure.
int ColumnFor(ForwardDb& forward, const SystemRec& system) {
    // A result of 0 or less may only mean that the name has a column, so it is looked up before
    // this counts as a failure.
    const int column = forward.NewSystem(system.shortName, UsesNetcallFormat(system));
    return column > 0 ? column : forward.FindSystem(system.shortName);
}

}  // namespace

SystemDb::SystemDb(const Board& board) : BoardDb(board, board.portData.systemDbDir.str() + "SYSTEME") {
    // Key lengths are the stored sizes of the fields, one byte more than their characters: 9 for
    // the short name, 65 for the net name.
    KeyDesc_Set(kByShortName, sizeof(SystemRec::shortName));
    KeyDesc_Set(kByNetName, sizeof(SystemRec::netName));
}

std::string SystemDb::KeyText(const SystemRec& system, int keyNumber) const {
    return Str_Upper(keyNumber == kByShortName ? system.shortName.view() : system.netName.view());
}

bool SystemDb::OnChange(SystemRec& changed, const SystemRec& old, bool apply) {
    // Without apply nothing is touched and the change is accepted.
    if (!apply) return true;
    OwnedDir_Move(board(), Sys_Dir(board(), old), Sys_Dir(board(), changed));

    const auto forward = Forward_Open(board());
    if (!forward) return false;
    // With forwarding switched off, an old column 3 is deleted under the old name, whereas an old
    // column 0 leaves nothing to delete and counts as success.
    if (!changed.forwards) {
        changed.forwardColumn = 0;
        return old.forwardColumn <= 0 || forward->DeleteSystem(old.shortName);
    }
    if (old.forwardColumn > 0) {
        return forward->ChangeSystem(old.shortName, changed.shortName, UsesNetcallFormat(changed));
    }
    changed.forwardColumn = ColumnFor(*forward, changed);
    return changed.forwardColumn > 0;
}

bool Sys_Exists(SystemDb& db, std::string_view shortName) {
    return db.HasKey(SystemDb::kByShortName, Str_Upper(shortName));
}

bool Sys_ExistsNetName(SystemDb& db, std::string_view netName) {
    return db.HasKey(SystemDb::kByNetName, Str_Upper(netName));
}

std::optional<SystemRec> Sys_Read(SystemDb& db, std::string_view shortName) {
    return db.ReadKey(SystemDb::kByShortName, Str_Upper(shortName));
}

std::optional<SystemRec> Sys_ReadNetName(SystemDb& db, std::string_view netName) {
    return db.ReadKey(SystemDb::kByNetName, Str_Upper(netName));
}

std::optional<SystemRec> Sys_ReadAny(SystemDb& db, std::string_view name) {
    // The record found counts only if its short name equals the whole text; otherwise the text is
    // tried as a net name.
    if (auto system = Sys_Read(db, name); system && Str_EqualNoCase(system->shortName, name)) return system;
    return Sys_ReadNetName(db, name);
}

std::vector<SystemRec> Sys_ReadAll(SystemDb& db) {
    std::vector<SystemRec> systems;
    // Rec_Next goes on from where the search left db, so nothing else may move db during the loop.
    for (auto system = Sys_Search(db, ""); system; system = db.Rec_Next()) systems.push_back(*system);
    return systems;
}

std::optional<SystemRec> Sys_Search(SystemDb& db, std::string_view shortName) {
    return db.SearchKey(SystemDb::kByShortName, Str_Upper(shortName));
}

std::optional<SystemRec> Sys_SearchNetName(SystemDb& db, std::string_view netName) {
    return db.SearchKey(SystemDb::kByNetName, Str_Upper(netName));
}

bool Sys_Add(SystemDb& db, SystemRec& system, int column) {
    if (!Sys_CheckName(system.shortName) || !Sys_CheckName(system.netName)) return false;

    SystemRec added = system;
    added.forwardColumn = added.forwards && column > 0 ? column : 0;
    if (!db.Rec_WriteNew(added)) return false;

    // The record is stored before its column is made, then written again with the column number.
    // If either step fails, the record is deleted again and the caller's system stays as it was.
    if (added.forwards && column <= 0) {
        if (const auto forward = Forward_Open(db.board())) added.forwardColumn = ColumnFor(*forward, added);
        if (added.forwardColumn <= 0 || !db.WriteByKey(added)) {
            if (!db.DeleteByKey(added)) {
                Log_WriteUnit("VLM_SYS", "Error by deleting system:" + added.shortName.str(), "", 0,
                              LogCategory::Error);
            }
            return false;
        }
    }
    MakeDir(Sys_Dir(db.board(), added));
    system = added;
    return true;
}

bool Sys_Delete(SystemDb& db, const SystemRec& system) {
    // The record goes first, so a failure here leaves the column and directory in place.
    if (!db.DeleteByKey(system)) return false;
    if (system.forwardColumn > 0) {
        if (const auto forward = Forward_Open(db.board())) forward->DeleteSystem(system.shortName);
    }
    OwnedDir_Remove(db.board(), Sys_Dir(db.board(), system), Subdirectories::Remove);
    return true;
}

std::string Sys_Dir(const Board& board, const SystemRec& system) {
    return board.portData.systemBaseDir.str() + Dos_SafeDeviceName(system.shortName) + '\\';
}

bool Sys_CheckName(std::string_view name, NameDots dots) {
    // "BOX.NET" passes only with dots allowed; "A..B" and ".A" fail either way.
    if (name.empty() || name.starts_with('.') || Str_Contains(name, dots == NameDots::Allowed ? ".." : ".")) {
        return false;
    }
    return Str_Upper(name).find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-.") == std::string::npos;
}

}  // namespace vlm
