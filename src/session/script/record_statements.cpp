// The record buffers of a run, with their databases and files.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "foundation/records/access.h"
#include "foundation/records/databases.h"
#include "foundation/records/db_file.h"
#include "session/doors/door.h"
#include "session/script/box_script.h"
#include "session/script/errors.h"
#include "session/session.h"

namespace vlm {
namespace {

using std::int32_t;
using std::string;

template <typename Rec>
bool Fill(Rec& buffer, const std::optional<Rec>& found) {
    if (found) buffer = *found;
    return found.has_value();
}

// A buffer and its database. Key 1 is the name; any other number means the second key.
struct Users {
    UserRec& buffer;
    UserDb& db;

    auto Read(const string& text, int32_t /*key*/) const { return User_Find(db, text); }
    auto Search(const string& text, int32_t key) const {
        return key == 1 ? User_Search(db, text) : User_ReadRealName(db, text);
    }
    bool Exists(const string& text, int32_t key) const {
        return key == 1 ? User_Exists(db, text) : User_ExistsRealName(db, text);
    }
    bool Add() const { return User_Add(db, buffer); }
    bool Delete() const { return User_Delete(db, buffer); }
    string Dir() const { return User_Dir(db.board(), buffer); }
};

struct Areas {
    AreaRec& buffer;
    AreaDb& db;

    auto Read(const string& text, int32_t /*key*/) const { return Area_Read(db, text); }
    auto Search(const string& text, int32_t key) const {
        return key == 1 ? Area_Search(db, text) : Area_SearchNr(db, text);
    }
    bool Exists(const string& text, int32_t key) const {
        return key == 1 ? Area_Exists(db, text) : Area_ExistsNr(db, text);
    }
    bool Add() const { return Area_Add(db, buffer); }
    bool Delete() const { return Area_Delete(db, buffer); }
    string Dir() const { return Area_Dir(db.board(), buffer); }
};

struct Systems {
    SystemRec& buffer;
    SystemDb& db;

    auto Read(const string& text, int32_t key) const {
        return key == 1 ? Sys_Read(db, text) : Sys_ReadNetName(db, text);
    }
    auto Search(const string& text, int32_t key) const {
        return key == 1 ? Sys_Search(db, text) : Sys_SearchNetName(db, text);
    }
    bool Exists(const string& text, int32_t key) const {
        return key == 1 ? Sys_Exists(db, text) : Sys_ExistsNetName(db, text);
    }
    bool Add() const { return Sys_Add(db, buffer); }
    bool Delete() const { return Sys_Delete(db, buffer); }
    string Dir() const { return Sys_Dir(db.board(), buffer); }
};

// Calls `action` on the kind that the word names. A kind without a database gives the empty result.
template <typename Action>
auto OnKind(BoxScript& run, const ScriptWord& kind, Action action) {
    using Result = std::invoke_result_t<Action, Users>;
    Databases& databases = run.session.databases();
    if (kind.text == "USER" && Script_Need(run, run.userBuffer, script_error::kNotAvailable)) {
        return action(Users{*run.userBuffer, *databases.users});
    }
    if (kind.text == "AREA" && Script_Need(run, run.areaBuffer, script_error::kNotAvailable)) {
        return action(Areas{*run.areaBuffer, *databases.areas});
    }
    if (kind.text == "SYSTEM" && Script_Need(run, run.systemBuffer, script_error::kNotAvailable)) {
        return action(Systems{*run.systemBuffer, *databases.systems});
    }
    return Result{};
}

void MakeBuffer(BoxScript& run, const ScriptWord& kind) {
    const auto make = [&](std::string_view word, auto& buffer) {
        if (kind.text == word && !buffer) buffer.emplace();
    };
    make("USER", run.userBuffer);
    make("AREA", run.areaBuffer);
    make("SYSTEM", run.systemBuffer);
    make("EXTERN", run.doorBuffer);
    make("CDROM", run.cdRomBuffer);
}

bool ReadTemplate(BoxScript& run, const ScriptWord& kind, int32_t number) {
    return OnKind(run, kind, [&](auto records) {
        return DbFile_ReadRec(run.session.board(), records.buffer.kFile, BytesOf(records.buffer), number);
    });
}

}  // namespace

template <>
struct ScriptArg<DoorRec&> {
    static DoorRec* Read(BoxScript& run) { return Script_Need(run, run.doorBuffer, script_error::kNotAvailable); }
};

template <>
struct ScriptArg<CdRomRec&> {
    static CdRomRec* Read(BoxScript& run) { return Script_Need(run, run.cdRomBuffer, script_error::kNotAvailable); }
};

void Script_AddRecordStatements(BoxStatements& table) {
    table.Add(2000, "READRECORD", [](BoxScript& run, const ScriptWord& kind, const string& text, int32_t key) {
        return OnKind(run, kind, [&](auto records) { return Fill(records.buffer, records.Read(text, key)); });
    });
    table.Add(2010, "NEXTRECORD", [](BoxScript& run, const ScriptWord& kind) {
        return OnKind(run, kind, [](auto records) { return Fill(records.buffer, records.db.Rec_Next()); });
    });
    table.Add(2020, "PREVRECORD", [](BoxScript& run, const ScriptWord& kind) {
        return OnKind(run, kind, [](auto records) { return Fill(records.buffer, records.db.Rec_Prev()); });
    });
    table.Add(2030, "SEARCHRECORD", [](BoxScript& run, const ScriptWord& kind, const string& text, int32_t key) {
        return OnKind(run, kind, [&](auto records) { return Fill(records.buffer, records.Search(text, key)); });
    });
    table.Add(2040, "DELETERECORD", [](BoxScript& run, const ScriptWord& kind) {
        return OnKind(run, kind, [](auto records) { return records.Delete(); });
    });
    table.Add(2050, "ADDRECORD", [](BoxScript& run, const ScriptWord& kind) {
        return OnKind(run, kind, [](auto records) { return records.Add(); });
    });
    table.Add(2060, "WRITERECORD", [](BoxScript& run, const ScriptWord& kind) {
        return OnKind(run, kind, [](auto records) { return records.db.WriteByKey(records.buffer); });
    });
    table.Add(2070, "RECORDEXISTS", [](BoxScript& run, const ScriptWord& kind, const string& text, int32_t key) {
        return OnKind(run, kind, [&](auto records) { return records.Exists(text, key); });
    });
    table.Add(2100, "NEWRECORD", MakeBuffer);
    table.Add(2110, "RECORDDIR", [](BoxScript& run, const ScriptWord& kind) {
        return OnKind(run, kind, [](auto records) { return records.Dir(); });
    });
    table.Add(13200, "READTEMPLATE", ReadTemplate);

    table.Add(13500, "DOORCOUNT", [](Session& session) { return Door_Count(session.board()); });
    table.Add(13510, "READDOOR", [](Session& session, DoorRec& door, std::uint16_t number) {
        return Fill(door, Door_ReadRecord(session.board(), number));
    });
    table.Add(13520, "DOORALLOWED",
              [](Session& session, DoorRec& door) { return Access_DoorAllowed(session.user(), door); });
    table.Add(18000, "READCDROM", [](Session& session, CdRomRec& volume, int32_t number) {
        return Fill(volume, DbFile_Read<CdRomRec>(session.board(), number));
    });
    table.Add(18010, "CDROMCOUNT", [](Session& session) { return DbFile_RecCount(session.board(), CdRomRec::kFile); });
}

}  // namespace vlm
