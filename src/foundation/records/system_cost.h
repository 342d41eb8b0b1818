// A net system's money account. Amounts count in 1/10000, and a charge is negative.
#pragma once

#include <string_view>

#include "foundation/lang/text_id.h"
#include "foundation/records/account.h"

namespace vlm {

class SystemDb;
struct SysCostRec;
struct SystemRec;

// The kind of a booking is the text that names it in SYSCOST.LOG. Most take their amount from the system's cost
// table, per kilobyte or minute of the count. Any other text books the amount given.
namespace system_booking {
inline constexpr auto kOther = TextId{26100};
inline constexpr auto kCall = TextId{26101};
inline constexpr auto kNormalReceived = TextId{26102};
inline constexpr auto kNormalSent = TextId{26103};
inline constexpr auto kPrivateReceived = TextId{26104};
inline constexpr auto kPrivateSent = TextId{26105};
inline constexpr auto kExpressReceived = TextId{26106};
inline constexpr auto kExpressSent = TextId{26107};
inline constexpr auto kDirectReceived = TextId{26108};
inline constexpr auto kDirectSent = TextId{26109};
inline constexpr auto kFileSent = TextId{26110};
inline constexpr auto kMinutesReceiving = TextId{26111};
inline constexpr auto kMinutesSending = TextId{26112};
inline constexpr auto kMinutesOther = TextId{26113};
inline constexpr auto kFirstExtra = TextId{26114};
inline constexpr auto kSecondExtra = TextId{26115};
inline constexpr auto kPayment = TextId{26116};
inline constexpr auto kMinimum = TextId{26117};  // raises the costs to the minimum of the table
}  // namespace system_booking

// Books on the stored record under one lock. Does nothing for a system whose costs are not logged.
void SysCost_Book(SystemDb& systems, std::string_view shortName, const Booking& booking);
// Books on the record in memory and adds a line to the system's SYSCOST.LOG. False when nothing was changed.
[[nodiscard]] bool SysCost_AppendLog(const Board& board, SystemRec& system, const SysCostRec& prices,
                                     const Booking& booking);

}  // namespace vlm
