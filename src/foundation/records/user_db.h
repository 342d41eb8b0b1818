// The USER database. Look-ups take names in any case and log nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/records/board_db.h"
#include "foundation/records/password.h"
#include "foundation/records/user_rec.h"
#include "foundation/util/numbers.h"

namespace vlm {

struct Board;

class UserDb final : public BoardDb<UserRec> {
public:
    static constexpr int kByName = 1;
    static constexpr int kByRealName = 2;

    explicit UserDb(const Board& board);

    std::string KeyText(const UserRec& user, int keyNumber) const override;
    bool KeysFreeForNew(const UserRec& user) override;
    // Moves the user's directory and renames his row of subscriptions, or gives him one if he has none.
    bool OnChange(UserRec& changed, const UserRec& old, bool apply) override;
};

[[nodiscard]] bool User_Exists(UserDb& db, std::string_view name);
[[nodiscard]] bool User_ExistsRealName(UserDb& db, std::string_view realName);
[[nodiscard]] std::optional<UserRec> User_Read(UserDb& db, std::string_view name);
[[nodiscard]] std::optional<UserRec> User_ReadRealName(UserDb& db, std::string_view realName);
// By name, or else by real name.
[[nodiscard]] std::optional<UserRec> User_Find(UserDb& db, std::string_view name);
// The first user whose name is not below the text.
[[nodiscard]] std::optional<UserRec> User_Search(UserDb& db, std::string_view text);

// Stores the user with a directory and a row of subscriptions, which it enters in `user`; or nothing.
[[nodiscard]] bool User_Add(UserDb& db, UserRec& user);
// The one line by which the log tells of a value of a damaged user record that was put right.
void User_LogMended(const UserRec& user, std::string_view what, std::int32_t was, std::int32_t became);
// A user stored without a row of subscriptions, as a crash of an older version could leave him, gets one. The
// caller stores the record. False when he has none.
[[nodiscard]] bool User_GiveNewsRow(const Board& board, UserRec& user);
// Also removes his row and his directory with all that is in it.
[[nodiscard]] bool User_Delete(UserDb& db, const UserRec& user);

// As this port reaches it.
[[nodiscard]] std::string User_Dir(const Board& board, const UserRec& user);
// Gives a user without a directory the name of one that does not exist yet. False when none is free.
[[nodiscard]] bool User_MakeDirName(const Board& board, UserRec& user);

[[nodiscard]] bool User_CheckName(std::string_view name);
[[nodiscard]] bool User_CheckRealName(std::string_view realName);

[[nodiscard]] bool User_PasswordOk(const UserRec& user, std::string_view typed);

struct AccountChange {
    std::int32_t bytesUploaded = 0;
    std::int32_t bytesDownloaded = 0;
    std::int32_t credit = 0;

    // Adds the three to the like-named fields of a record. The sums saturate.
    template <typename Rec>
    void BookOn(Rec& account) const {
        account.bytesUploaded = Saturate32(std::int64_t{bytesUploaded} + account.bytesUploaded);
        account.bytesDownloaded = Saturate32(std::int64_t{bytesDownloaded} + account.bytesDownloaded);
        account.credit = Saturate32(std::int64_t{credit} + account.credit);
    }
};

// These change the stored record of that name under one lock, and then make `user` a copy of it.
bool User_AddAccount(UserDb& db, UserRec& user, const AccountChange& change);
// Positive seconds give time back, negative ones use it up.
bool User_UseTime(UserDb& db, UserRec& user, std::int32_t seconds);

}  // namespace vlm
