// The indexed databases that a program has open. A port must have each of them open only once, since
// closing one gives up the port's claim on it: so `main` owns one Databases and hands it on.
//
//     if (!User_Open(databases)) return false;
//     const auto user = User_Read(*databases.users, name);
//
//     const DbUse areas(databases.areas);  // open for this scope, unless it is open anyway
//     if (areas) Area_TouchParents(*areas, name);
//
// The two matrices are not here: anyone may open those for himself (isam/matrices.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/records/area_db.h"
#include "foundation/records/command_db.h"
#include "foundation/records/event_db.h"
#include "foundation/records/system_db.h"
#include "foundation/records/user_db.h"
#include "foundation/records/xfer_totals_db.h"

namespace vlm {

struct Board;

// The place of one database, open or not. Only an open one may be dereferenced.
template <typename Db>
class DbSlot {
public:
    explicit DbSlot(const Board& board) : board_(board) {}

    // True also when it is open already.
    [[nodiscard]] bool Open() {
        if (!db_ && !db_.emplace(board_).OpenFile()) db_.reset();
        return db_.has_value();
    }
    void Close() { db_.reset(); }

    explicit operator bool() const { return db_.has_value(); }
    Db& operator*() { return db_.value(); }
    Db* operator->() { return &db_.value(); }

private:
    const Board& board_;
    std::optional<Db> db_;
};

// Has a database open for a scope, and closes it only if it opened it. Test it before using it.
template <typename Db>
class [[nodiscard]] DbUse {
public:
    explicit DbUse(DbSlot<Db>& slot) : slot_(slot), opened_(!slot && slot.Open()) {}
    DbUse(const DbUse&) = delete;
    DbUse& operator=(const DbUse&) = delete;
    ~DbUse() {
        if (opened_) slot_.Close();
    }

    explicit operator bool() const { return static_cast<bool>(slot_); }
    Db& operator*() const { return *slot_; }
    Db* operator->() const { return &*slot_; }

private:
    DbSlot<Db>& slot_;
    bool opened_;
};

// Destroying it closes them all, which must happen before the engine stops.
struct Databases {
    explicit Databases(const Board& owner) : board(owner) {}

    void CloseAll();

    const Board& board;
    DbSlot<UserDb> users{board};
    DbSlot<SystemDb> systems{board};
    DbSlot<AreaDb> areas{board};
    DbSlot<CommandDb> commands{board};
    DbSlot<EventDb> events{board};
    DbSlot<XferTotalsDb> xferTotals{board};  // opens itself when it is first needed
};

[[nodiscard]] inline bool User_Open(Databases& databases) { return databases.users.Open(); }
[[nodiscard]] inline bool Sys_Open(Databases& databases) { return databases.systems.Open(); }
[[nodiscard]] inline bool Area_Open(Databases& databases) { return databases.areas.Open(); }
[[nodiscard]] inline bool CmdDb_Open(Databases& databases) { return databases.commands.Open(); }
inline void User_Close(Databases& databases) { databases.users.Close(); }
inline void Sys_Close(Databases& databases) { databases.systems.Close(); }
inline void Area_Close(Databases& databases) { databases.areas.Close(); }
inline void CmdDb_Close(Databases& databases) { databases.commands.Close(); }

// These open their database for the call when it is closed.
[[nodiscard]] std::optional<AreaRec> Area_ReadAny(Databases& databases, std::string_view nameOrNumber);
// The Fido net-mail area, under the number kNetmailArea.
[[nodiscard]] std::optional<AreaRec> Area_ReadNetmail(Databases& databases);
[[nodiscard]] std::optional<CommandRec> CmdDb_FindName(Databases& databases, std::string_view word);
[[nodiscard]] std::optional<CommandRec> CmdDb_FindNr(Databases& databases, std::int32_t number);

}  // namespace vlm
