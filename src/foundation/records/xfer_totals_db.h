// The XFERTOT database: the members of the closed groups, with what they moved and their credit there.
// A database that cannot be opened counts as an empty one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/records/board_db.h"
#include "foundation/records/xfer_totals_rec.h"

namespace vlm {

struct AccountChange;
struct AreaRec;
struct Board;
struct Databases;
struct UserRec;

class XferTotalsDb final : public BoardDb<XferTotalsRec> {
public:
    static constexpr int kByAccount = 1;  // the account, then the user name
    static constexpr int kByUser = 2;     // not unique: write and delete by account

    explicit XferTotalsDb(const Board& board);

    std::string KeyText(const XferTotalsRec& totals, int keyNumber) const override;

protected:
    bool KeySkipped(int keyNumber) const override { return keyNumber == kByUser; }
};

[[nodiscard]] std::optional<XferTotalsRec> XferTotals_Find(Databases& databases, std::string_view userName,
                                                           std::int32_t account);

// The account that a closed group books on, its own or a shared one; 0 for any other area.
[[nodiscard]] std::int32_t XferTotals_AccountOf(const AreaRec& area);

// The user's entry in the account that a closed group uses; nothing for any other area.
[[nodiscard]] std::optional<XferTotalsRec> XferTotals_OfArea(Databases& databases, const UserRec& user,
                                                             const AreaRec& area);

// Whether the user's credit in the area's account exceeds the amount.
[[nodiscard]] bool XferTotals_Above(Databases& databases, const UserRec& user, const AreaRec& area,
                                    std::int32_t amount);

// False when the user is no member of the account: no entry is made.
bool XferTotals_Add(Databases& databases, std::int32_t account, const UserRec& user, const AccountChange& change);

}  // namespace vlm
