/*
 * Books costs and payments on a system's account and logs them in the system's own directory. A
 * booking is priced from the system's cost table, then added to the counters and sums of the
 * record, and last written as a log line. Amounts are seen from the balance: a charge is negative,
 * a payment positive. SysCost_Book does the whole round under a lock, while SysCost_AppendLog
 * changes only the record in memory, which its caller must store.
 */
#include "foundation/records/system_cost.h"

#include <algorithm>
#include <array>
#include <string>

#include "foundation/io/text_file.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/db_file.h"
#include "foundation/records/mail_recs.h"
#include "foundation/records/system_db.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

using namespace system_booking;

// A booking that is charged by its count.
struct Metered {
    TextId kind;
    Le32 SysCostRec::*rate;
    Le32 SystemRec::*counter;
    // Stays null for files and minutes, which have a counter but no charge sum of their own.
    Le32 SystemRec::*charges = nullptr;
};

constexpr auto kMetered = std::to_array<Metered>({
    {kNormalReceived, &SysCostRec::normalReceived, &SystemRec::normalKbReceived, &SystemRec::normalCharges},
    {kNormalSent, &SysCostRec::normalSent, &SystemRec::normalKbSent, &SystemRec::normalCharges},
    {kPrivateReceived, &SysCostRec::privateReceived, &SystemRec::privateKbReceived, &SystemRec::privateCharges},
    {kPrivateSent, &SysCostRec::privateSent, &SystemRec::privateKbSent, &SystemRec::privateCharges},
    {kExpressReceived, &SysCostRec::expressReceived, &SystemRec::expressKbReceived, &SystemRec::expressCharges},
    {kExpressSent, &SysCostRec::expressSent, &SystemRec::expressKbSent, &SystemRec::expressCharges},
    {kDirectReceived, &SysCostRec::directReceived, &SystemRec::directKbReceived, &SystemRec::directCharges},
    {kDirectSent, &SysCostRec::directSent, &SystemRec::directKbSent, &SystemRec::directCharges},
    {kFileSent, &SysCostRec::filesSent, &SystemRec::fileKbSent},
    {kMinutesReceiving, &SysCostRec::minuteReceiving, &SystemRec::minutesReceiving},
    {kMinutesSending, &SysCostRec::minuteSending, &SystemRec::minutesSending},
    {kMinutesOther, &SysCostRec::minuteOther, &SystemRec::minutesSending},
});

// Null means that the kind has no counter, and AmountOf must price it in another way.
const Metered* MeteredOf(TextId kind) {
    const auto* const found = std::ranges::find(kMetered, kind, &Metered::kind);
    return found != kMetered.end() ? found : nullptr;
}

// Twelve units at a rate of 5 give -60. The product is formed in 64 bits and cut to 32 by the
// caller.
std::int64_t AmountOf(const Booking& what, const SystemRec& system, const SysCostRec& prices) {
    const std::int64_t count = what.count;
    if (const Metered* const metered = MeteredOf(what.kind)) return -count * (prices.*metered->rate);
    if (what.kind == kCall) return -std::int64_t{prices.perCall};
    if (what.kind == kFirstExtra) return -count * prices.extraRates[0];
    if (what.kind == kSecondExtra) return -count * prices.extraRates[1];
    // Charges only what is missing: costs of 300 against a minimum of 500 give -200, costs of 700
    // give 0.
    if (what.kind == kMinimum) return std::min<std::int64_t>(std::int64_t{system.costs} - prices.minimum, 0);
    return what.amount;
}

std::string TextOf(const Booking& what, std::int32_t amount) {
    if (what.kind == kOther || what.kind == kFileSent || what.kind == kPayment)
        return Lang_Text(what.kind, {what.text});
    const std::string value =
        what.kind == kMinimum ? Str_Trim(Account_AmountColumn(amount)) : Str_LongToText(what.count);
    return Lang_Text(what.kind, value);
}

// Stops at the 32-bit limits instead of wrapping round.
void Raise(Le32& sum, std::int64_t by) { sum = Saturate32(sum + by); }

}  // namespace

bool SysCost_AppendLog(const Board& board, SystemRec& system, const SysCostRec& prices, const Booking& booking) {
    if (!system.logCosts) return false;
    // Opened before the record is touched, so that a failure leaves the account unchanged.
    TextWriter log = WriteTextFile(Sys_Dir(board, system) + "SYSCOST.LOG", TextWriteMode::Append);
    if (!log) return false;

    // Must come before the sums are raised, since the minimum depends on the costs so far.
    const std::int32_t amount = Saturate32(AmountOf(booking, system, prices));
    const std::int64_t charge = -std::int64_t{amount};
    if (const Metered* const metered = MeteredOf(booking.kind)) {
        Raise(system.*metered->counter, booking.count);
        if (metered->charges) Raise(system.*metered->charges, charge);
    }
    Raise(system.balance, amount);
    Raise(system.costs, charge);
    // A free booking leaves no line, but its count has been added, so the record still needs
    // storing.
    if (amount == 0) return true;
    log.WriteLine(Log_Harmless(Date_TodayText() + ' ' + Date_NowTimeText() + ' ' + prices.name.str() + ' ' +
                               Account_AmountColumn(amount) + ' ' + Account_AmountColumn(system.balance) + ' ' +
                               Str_PadRight(system.shortName, 8) + ' ' + TextOf(booking, amount)));
    return true;
}

void SysCost_Book(SystemDb& systems, std::string_view shortName, const Booking& booking) {
    // Held from reading to writing, so that no other booking made under the lock is overwritten
    // with old sums.
    IsamLock lock(systems);
    auto system = lock ? Sys_Read(systems, shortName) : std::nullopt;
    if (!system || !system->logCosts) return;
    const auto prices = DbFile_Read<SysCostRec>(systems.board(), system->costTable);
    if (prices && SysCost_AppendLog(systems.board(), *system, *prices, booking)) {
        static_cast<void>(systems.WriteByKey(*system));  // a failure is logged
    }
}

}  // namespace vlm
