// A caller's money account. Amounts count in 1/10000, and a charge is negative.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/lang/text_id.h"

namespace vlm {

struct Board;
class UserDb;
struct UserCostRec;
struct UserRec;

// The kind of a booking is the text that names it in USERCOST.LOG. Any other text books the amount without a name.
namespace booking {
inline constexpr auto kOther = TextId{26000};
inline constexpr auto kLogin = TextId{26001};  // the amount comes from the prices
inline constexpr auto kFileDownload = TextId{26002};
inline constexpr auto kFileUpload = TextId{26003};
inline constexpr auto kMessageDownload = TextId{26004};
inline constexpr auto kMessageUpload = TextId{26005};
inline constexpr auto kFirstService = TextId{26006};
inline constexpr auto kLastService = TextId{26009};
inline constexpr auto kOnlineTime = TextId{26010};  // this and the next two: the count is minutes, at the three prices
inline constexpr auto kLastTimeRate = TextId{26012};
inline constexpr auto kMinimum = TextId{26013};  // raises the costs to the minimum of the prices
}  // namespace booking

struct Booking {
    TextId kind;
    std::int32_t amount = 0;
    std::int32_t count = 0;  // bytes, minutes or items
    std::string_view text{};
};

// Books on the stored record of that user under one lock, and then makes `user` a copy of it. Does nothing for a user
// without an account.
void Account_Charge(UserDb& users, UserRec& user, const UserCostRec& prices, const Booking& booking);
// Books on the record in memory and adds a line to the user's USERCOST.LOG. False when nothing was changed.
[[nodiscard]] bool Account_ChargeAndLog(const Board& board, UserRec& user, const UserCostRec& prices,
                                        const Booking& booking);

// An amount as the cost logs show it.
[[nodiscard]] std::string Account_AmountColumn(std::int32_t amount);

}  // namespace vlm
