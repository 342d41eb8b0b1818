#include "foundation/records/xfer_totals_db.h"

#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr int kAccountDigits = decltype(XferTotalsRec::account)::kCapacity;

std::string KeyOfMember(std::int32_t account, std::string_view userName) {
    return Str_LongToZeroText(account, kAccountDigits) +
           Str_Upper(userName.substr(0, decltype(XferTotalsRec::userName)::kCapacity));
}

}  // namespace

XferTotalsDb::XferTotalsDb(const Board& board) : BoardDb(board, board.portData.userDbDir.str() + "XFERTOT") {
    KeyDesc_Set(kByAccount, kAccountDigits + sizeof(XferTotalsRec::userName));
    KeyDesc_Set(kByUser, sizeof(XferTotalsRec::userName), IsamDuplicates::Allowed);
}

std::string XferTotalsDb::KeyText(const XferTotalsRec& totals, int keyNumber) const {
    return keyNumber == kByAccount ? KeyOfMember(Str_TextToLong(totals.account), totals.userName)
                                   : Str_Upper(totals.userName);
}

std::optional<XferTotalsRec> XferTotals_Find(Databases& databases, std::string_view userName, std::int32_t account) {
    if (!databases.xferTotals.Open()) return std::nullopt;
    return databases.xferTotals->ReadKey(XferTotalsDb::kByAccount, KeyOfMember(account, userName));
}

std::int32_t XferTotals_AccountOf(const AreaRec& area) {
    if (!area.ownAccount) return 0;
    const std::int32_t shared = Area_AccountNr(area);
    return shared > 0 ? shared : Area_Number(area);
}

std::optional<XferTotalsRec> XferTotals_OfArea(Databases& databases, const UserRec& user, const AreaRec& area) {
    if (!area.ownAccount) return std::nullopt;
    return XferTotals_Find(databases, user.name, XferTotals_AccountOf(area));
}

bool XferTotals_Above(Databases& databases, const UserRec& user, const AreaRec& area, std::int32_t amount) {
    const auto totals = XferTotals_OfArea(databases, user, area);
    return totals && totals->credit > amount;
}

bool XferTotals_Add(Databases& databases, std::int32_t account, const UserRec& user, const AccountChange& change) {
    if (!databases.xferTotals.Open()) return false;
    XferTotalsDb& db = *databases.xferTotals;
    db.KeyNum_Set(XferTotalsDb::kByAccount);
    const auto book = [&](XferTotalsRec& totals) { change.BookOn(totals); };
    return db.Update(KeyOfMember(account, user.name), book).has_value();
}

}  // namespace vlm
