#include "foundation/records/user_db.h"

#include <algorithm>

#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/isam/matrices.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/owned_dirs.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr std::size_t kMaxName = decltype(UserRec::name)::kCapacity;
constexpr int kMaxDirExtension = 999;

std::string KeyOfName(std::string_view name) { return Str_Upper(name.substr(0, kMaxName)); }

bool IsPrintableWithout(std::string_view text, std::string_view forbidden) {
    return text.find_first_of(forbidden) == std::string_view::npos &&
           std::ranges::all_of(text, [](char c) { return c >= ' ' && c <= '~'; });
}

// For a user whose name no record bears: a row of that name is left over from an addition or a deletion that
// was cut short, and would bar the name for ever.
int NewRow(UserNewsDb& subscriptions, std::string_view name) {
    if (const int row = subscriptions.NewUser(name); row > 0) return row;
    const int stale = subscriptions.FindName(name, Dimension::X);
    return stale > 0 && subscriptions.DeleteUser(stale) ? subscriptions.NewUser(name) : 0;
}

// Whether the number names a row in use that is the user's own: no other row bears his name.
bool IsOwnRow(UserNewsDb& subscriptions, int row, std::string_view name) {
    if (row < 1 || row > subscriptions.count(Dimension::X)) return false;
    const std::optional<XyRecord> record = subscriptions.B_GetRecByNum(row, Dimension::X);
    if (record && record->isFree()) return false;
    const int named = subscriptions.FindName(name, Dimension::X);
    return named <= 0 || named == row;
}

// The one mend of a lost subscription row, or one that points at another's row: the user gets back the row that bears
// `name`, his name in the stored record, with his subscriptions, or else a new one. False when he has none.
bool MendNewsRow(UserNewsDb& subscriptions, UserRec& user, std::string_view name) {
    if (IsOwnRow(subscriptions, user.newsRow, name)) return true;
    const int named = subscriptions.FindName(name, Dimension::X);
    const int row = named > 0 ? named : NewRow(subscriptions, user.name);
    User_LogMended(user, "subscription row", user.newsRow, row);
    user.newsRow = row;
    return row > 0;
}

// Leaves the database on the key that it was on.
bool KeysFree(UserDb& db, const UserRec& user) {
    const IsamKeyScope sameKey(db, db.keyNumber());
    return db.KeysFreeForNew(user);
}

template <typename Change>
bool ChangeStored(UserDb& db, UserRec& user, Change change) {
    const IsamKeyScope byName(db, UserDb::kByName);
    const auto stored = db.Update(KeyOfName(user.name), change);
    if (stored) user = *stored;
    return stored.has_value();
}

}  // namespace

UserDb::UserDb(const Board& board) : BoardDb(board, board.portData.userDbDir.str() + "USER") {
    KeyDesc_Set(kByName, sizeof(UserRec::name));
    KeyDesc_Set(kByRealName, sizeof(UserRec::realName));
}

std::string UserDb::KeyText(const UserRec& user, int keyNumber) const {
    return Str_Upper(keyNumber == kByName ? user.name.view() : user.realName.view());
}

bool UserDb::KeysFreeForNew(const UserRec& user) {
    return User_CheckRealName(user.realName) && BoardDb::KeysFreeForNew(user);
}

bool UserDb::OnChange(UserRec& changed, const UserRec& old, bool apply) {
    if (!apply) return true;
    if (!User_MakeDirName(board(), changed)) return false;
    if (changed.dir != old.dir.view()) OwnedDir_Move(board(), User_Dir(board(), old), User_Dir(board(), changed));

    const auto subscriptions = UserNews_Open(board());
    if (!subscriptions) return false;
    return MendNewsRow(*subscriptions, changed, old.name) && subscriptions->ChangeUser(changed.newsRow, changed.name);
}

bool User_Exists(UserDb& db, std::string_view name) { return db.HasKey(UserDb::kByName, KeyOfName(name)); }

bool User_ExistsRealName(UserDb& db, std::string_view realName) {
    return db.HasKey(UserDb::kByRealName, KeyOfName(realName));
}

std::optional<UserRec> User_Read(UserDb& db, std::string_view name) {
    return db.ReadKey(UserDb::kByName, KeyOfName(name));
}

std::optional<UserRec> User_ReadRealName(UserDb& db, std::string_view realName) {
    return db.ReadKey(UserDb::kByRealName, KeyOfName(realName));
}

std::optional<UserRec> User_Find(UserDb& db, std::string_view name) {
    const auto user = User_Read(db, name);
    return user ? user : User_ReadRealName(db, name);
}

std::optional<UserRec> User_Search(UserDb& db, std::string_view text) {
    return db.SearchKey(UserDb::kByName, KeyOfName(text));
}

bool User_Add(UserDb& db, UserRec& user) {
    if (!User_CheckName(user.name) || !User_CheckRealName(user.realName)) return false;
    const auto subscriptions = UserNews_Open(db.board());
    if (!subscriptions) return false;

    // Under the lock no other port can choose the same name or directory.
    IsamLock lock(db);
    UserRec added = user;
    added.newsRow = 0;
    if (!lock || !User_MakeDirName(db.board(), added) || !KeysFree(db, added)) return false;

    // The row comes first: a record stored without one would find no subscriptions. A row left behind by a
    // crash is cleared by the next addition of the name.
    added.newsRow = NewRow(*subscriptions, added.name);
    if (added.newsRow <= 0) return false;
    if (!db.Rec_WriteNew(added)) {
        subscriptions->DeleteUser(added.newsRow);
        return false;
    }
    MakeDir(User_Dir(db.board(), added));
    user = added;
    return lock.Release();
}

void User_LogMended(const UserRec& user, std::string_view what, std::int32_t was, std::int32_t became) {
    Log_Write("Mended in the account of " + user.name.str() + ": " + std::string(what) + " " + Str_LongToText(was) +
                  " became " + Str_LongToText(became),
              1, LogCategory::Login);
}

bool User_GiveNewsRow(const Board& board, UserRec& user) {
    const auto subscriptions = UserNews_Open(board);
    return subscriptions ? MendNewsRow(*subscriptions, user, user.name) : user.newsRow > 0;
}

bool User_Delete(UserDb& db, const UserRec& user) {
    if (!db.DeleteByKey(user)) return false;
    if (user.newsRow > 0) {
        if (const auto subscriptions = UserNews_Open(db.board())) subscriptions->DeleteUser(user.newsRow);
    }
    OwnedDir_Remove(db.board(), User_Dir(db.board(), user), Subdirectories::Remove);
    return true;
}

std::string User_Dir(const Board& board, const UserRec& user) { return Dos_MapDrive(board, user.dir); }

bool User_MakeDirName(const Board& board, UserRec& user) {
    if (!user.dir.empty()) return true;
    const std::string stem = Dos_UnmapDrive(board, board.portData.userBaseDir) + OwnedDir_Stem(user.name);
    for (int extension = 0; extension <= kMaxDirExtension; ++extension) {
        const std::string directory = stem + (extension > 0 ? "." + std::to_string(extension) : "") + '\\';
        if (!Dos_DirExists(Dos_MapDrive(board, directory))) {
            user.dir = directory;
            return true;
        }
    }
    return false;
}

bool User_CheckName(std::string_view name) {
    return name.size() >= 2 && name.front() >= 'A' && name.front() <= 'Z' &&
           IsPrintableWithout(name, " @<>/\\()[]{}`\"!%'");
}

bool User_CheckRealName(std::string_view realName) {
    return realName.size() >= 2 && IsPrintableWithout(realName.substr(0, kMaxName), "()");
}

bool User_PasswordOk(const UserRec& user, std::string_view typed) {
    return User_PasswordValue(typed) == user.passwordCheck;
}

bool User_AddAccount(UserDb& db, UserRec& user, const AccountChange& change) {
    return ChangeStored(db, user, [&](UserRec& stored) { change.BookOn(stored); });
}

bool User_UseTime(UserDb& db, UserRec& user, std::int32_t seconds) {
    return ChangeStored(db, user, [&](UserRec& stored) {
        stored.minutesToday = std::max(0, Saturate32(std::int64_t{stored.minutesToday} - seconds / kSecsPerMinute));
    });
}

}  // namespace vlm
