/*
 * Turns a booking into an amount, a log text and the sum it belongs to, and applies these to a
 * user's record. EntryOf works out the entry from the kind, the prices and the costs so far.
 * Account_ChargeAndLog books it in memory and appends the log line, and Account_Charge wraps that
 * in a locked read and write of the stored user.
 */
#include "foundation/records/account.h"

#include <algorithm>
#include <string>

#include "foundation/io/text_file.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/user_db.h"
#include "foundation/records/user_table_recs.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

// What a booking comes to, and the sum of the user's charges that it belongs to.
struct Entry {
    std::int32_t amount = 0;
    // Null when only the balance and the total costs change, as for kMinimum and kinds without a
    // name.
    Le32 UserRec::*charges = nullptr;
    std::string text{};
};

Entry EntryOf(const Booking& what, const UserRec& user, const UserCostRec& prices) {
    using namespace booking;
    const TextId kind = what.kind;
    const std::string count = Str_LongToText(what.count);
    if (kind == kOther) return {what.amount, &UserRec::otherCharges, Lang_Text(kind, {what.text})};
    if (kind == kLogin) {
        // Widened before the negation, because the lowest 32-bit value has no positive
        // counterpart.
        return {Saturate32(-std::int64_t{prices.perLogin}), &UserRec::loginCharges, Lang_Text(kind, count)};
    }
    if (kind >= kFileDownload && kind <= kMessageUpload) {
        return {what.amount, &UserRec::transferCharges, Lang_Text(kind, {count, what.text})};
    }
    if (kind >= kFirstService && kind <= kLastService) {
        return {what.amount, &UserRec::otherCharges, Lang_Text(kind, count)};
    }
    if (kind >= kOnlineTime && kind <= kLastTimeRate) {
        // The distance from kOnlineTime picks the price: 26011 gives index 1. At a price of 50,
        // ten minutes come to -500.
        const std::int64_t price = prices.perMinute.at(static_cast<int>(kind) - static_cast<int>(kOnlineTime));
        return {Saturate32(-price * what.count), &UserRec::timeCharges, Lang_Text(kind, count)};
    }
    if (kind == kMinimum) {
        // Costs of 300 against a minimum of 1000 give -700, which lifts the costs to 1000. Costs
        // of 1200 would give 200, which is cut to 0.
        const std::int32_t amount = std::min(Saturate32(std::int64_t{user.accountCosts} - prices.minimum), 0);
        return {amount, nullptr, Lang_Text(kind, Str_FixedToText(amount))};
    }
    return {what.amount};
}

void Add(Le32& sum, std::int64_t amount) { sum = Saturate32(sum + amount); }

}  // namespace

std::string Account_AmountColumn(std::int32_t amount) {
    // The sign is split off first, since -500 / 10000 is 0 and would lose it; the column shows
    // -0.0500.
    const std::int64_t size = amount < 0 ? -std::int64_t{amount} : amount;
    const std::string digits = Str_LongToText(size / kFixedUnit) + "." + Str_LongToZeroText(size % kFixedUnit, 4);
    return Str_PadLeft(amount < 0 ? "-" + digits : digits, 10);
}

bool Account_ChargeAndLog(const Board& board, UserRec& user, const UserCostRec& prices, const Booking& booking) {
    if (!user.accountOn) return false;
    // The log is opened before any sum changes, so a failure here leaves the user as it was.
    TextWriter log = WriteTextFile(User_Dir(board, user) + "USERCOST.LOG", TextWriteMode::Append);
    if (!log) return false;

    const Entry entry = EntryOf(booking, user, prices);
    if (entry.charges) Add(user.*entry.charges, -std::int64_t{entry.amount});
    Add(user.accountBalance, entry.amount);
    // Costs and charges grow as the balance falls: an amount of -500 takes 500 from the balance
    // and adds 500 to both.
    Add(user.accountCosts, -std::int64_t{entry.amount});
    // A zero amount gets no line, yet the booking counts as done.
    if (entry.amount != 0) {
        const std::string columns[] = {Date_TodayText(),
                                       Date_NowTimeText(),
                                       prices.accountName.str(),
                                       Account_AmountColumn(entry.amount),
                                       Account_AmountColumn(user.accountBalance),
                                       Str_PadRight(user.name, 20),
                                       entry.text};
        log.WriteLine(Log_Harmless(Str_Join(columns, " ")));
    }
    return true;
}

void Account_Charge(UserDb& users, UserRec& user, const UserCostRec& prices, const Booking& booking) {
    IsamLock lock(users);
    // Read again inside the lock, so that bookings made elsewhere since `user` was loaded are
    // kept. On success the copy replaces all of `user`, including changes that the caller has not
    // stored.
    auto stored = lock ? User_Read(users, user.name) : std::nullopt;
    if (stored && Account_ChargeAndLog(users.board(), *stored, prices, booking) && users.WriteByKey(*stored)) {
        user = *stored;
    }
}

}  // namespace vlm
