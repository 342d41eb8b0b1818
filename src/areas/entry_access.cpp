/*
 * Decides whether a user may read or download the entry on which an area object stands, and what
 * that costs. Entry_CheckDownload joins the rules: reading right, file on disk, daily limit, ratio
 * and cash, with the amounts already in the mark list added to those of the entry. Entry_Mark
 * stores prices from the same functions, so the next check adds up figures of the same kind. The
 * area object must be positioned on the entry beforehand, as nothing here seeks.
 */
#include "areas/entry_access.h"

#include "areas/address.h"
#include "areas/area_base.h"
#include "foundation/io/dos_files.h"
#include "foundation/records/board.h"
#include "foundation/records/caller.h"
#include "foundation/records/mark_list.h"
#include "foundation/records/xfer_totals_db.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

bool IsPrivateArea(const AreaBase& base) { return base.areaNumber() <= 0; }

bool IsBinary(AreaBase& base) { return base.GetContentType() == ContentType::Binary; }

bool IsNetmail(const AreaBase& base) {
    return base.areaNumber() == kNetmailArea || Str_EqualNoCase(base.area().name, base.board().globData.netmailArea);
}

// Header lines of the native base are read from its text.
void OpenHeaderLines(AreaBase& base) {
    if (base.kind() == BaseKind::NativeMsg && !base.IsTextOpen()) base.OpenText();
}

bool IsAddressedTo(const UserRec& user, AreaBase& base) {
    OpenHeaderLines(base);
    const std::string name = Str_Upper(Addr_UserName(base.PeekLine(HeaderLine::To)));
    // An empty recipient matches nobody; otherwise a user without a real name would get mail that
    // names no recipient.
    return !name.empty() && name == Str_Upper(user.realName);
}

// A Fido sender is the user's real name at one of the board's own addresses; any other sender is his local address,
// or in a file base his name. A sender from elsewhere that bears the same name is not he.
bool IsSentBy(const UserRec& user, AreaBase& base, std::string_view sender) {
    if (Base_IsFidoBase(base)) {
        const auto parsed = Addr_ParseFido(sender);
        // The last '@' parts name and address, so a name may itself contain one.
        const std::size_t at = sender.rfind('@');
        // `parsed` has to be tested first, as its address is used at the end of the condition.
        return parsed && Str_EqualNoCase(sender.substr(0, at), user.realName) &&
               FidoAka_IsOwn(base.board(), parsed->address);
    }
    const std::string address = Addr_StripComment(sender);
    // Without this an empty sender would equal a user with an empty name.
    if (user.name.empty()) return false;
    if (address.find('@') == std::string::npos) return Str_EqualNoCase(address, user.name);
    return Str_EqualNoCase(address, Addr_UserAddress(base.board(), user));
}

// The native base stores the sender cut short, and has it whole in its header lines.
std::string SenderOf(AreaBase& base) {
    OpenHeaderLines(base);
    std::string sender = base.GetFrom(false);
    return sender.empty() ? base.GetFrom(true) : sender;
}

bool IsNetmailFor(const UserRec& user, AreaBase& base) {
    // The sysop is let through before any header line is read.
    return user.sysop || IsAddressedTo(user, base) || IsSentBy(user, base, SenderOf(base));
}

bool IsShownTo(const UserRec& user, AreaBase& base) {
    // Ordinary entries are settled here, without opening the text to find the sender. Only a
    // withheld entry needs the area's permission and a matching sender.
    if (!base.IsMissing() && !base.HasEntryBit2() && !base.IsUnlisted()) return true;
    return base.area().ownEntriesReadable && IsSentBy(user, base, SenderOf(base));
}

PricedItem ItemOf(AreaBase& base) {
    return {.size = base.GetSize(), .fixedAmount = base.GetCost(), .binary = IsBinary(base)};
}

// Adds in 64 bits and clamps: two amounts of 2,000,000,000 give 2,147,483,647 and not a negative
// sum that would pass as cheap.
std::int32_t Sum(std::int32_t a, std::int32_t b) { return Saturate32(std::int64_t{a} + b); }

bool IsRatioCovered(Databases& databases, const Caller& caller, AreaBase& base, const MarkList& marks) {
    // A free entry passes however much is marked, and the marks aren't even added up.
    if (IsPrivateArea(base) || Entry_IsFree(databases, caller, base)) return true;
    const std::int32_t cost = Entry_RatioCost(databases, caller, base);
    if (!base.area().ownAccount) {
        return User_CreditAllows(caller, Sum(cost, marks.Total(MarkKind::AnyFile, MarkMeasure::RatioCost)));
    }
    // An area with its own account is charged only for the files marked in it, while the common
    // credit above has to bear those of the whole list.
    const std::int32_t marked = marks.SumKind(base.areaNumber(), MarkKind::AnyFile, MarkMeasure::RatioCost);
    return XferTotals_Above(databases, caller.user(), base.area(), Sum(cost, marked));
}

}  // namespace

bool Entry_MayRead(Databases& databases, const UserRec& user, AreaBase& base, AccessOp right) {
    // A deleted entry is closed to owners too, so this comes before the rights.
    if (base.IsDeleted()) return false;
    // The right Own skips IsShownTo, so owners see missing and unlisted entries. The net-mail rule
    // below still applies to them.
    const bool allowed = Access_Allowed(databases, user, base.area(), AccessOp::Own) ||
                         (Access_Allowed(databases, user, base.area(), right) && IsShownTo(user, base));
    return allowed && (!IsNetmail(base) || IsNetmailFor(user, base));
}

std::int32_t Entry_RatioCost(Databases& databases, const Caller& caller, AreaBase& base) {
    return IsPrivateArea(base) ? 0 : Access_ItemCost(databases, caller, base.area(), ItemOf(base));
}

std::int32_t Entry_CashCost(const Caller& caller, AreaBase& base) {
    return IsPrivateArea(base) ? 0 : Access_TransferCost(caller, base.area(), ItemOf(base));
}

bool Entry_IsFree(Databases& databases, const Caller& caller, AreaBase& base) {
    // Both costs are 0 in a private area, so without this line the test for a zero price would
    // call each of its entries free.
    if (IsPrivateArea(base)) return false;
    return (Entry_RatioCost(databases, caller, base) == 0 && Entry_CashCost(caller, base) == 0) ||
           Access_Allowed(databases, caller.user(), base.area(), AccessOp::Own) || base.IsFree();
}

DownloadCheck Entry_CheckDownload(Databases& databases, const Caller& caller, AreaBase& base, const MarkList& marks) {
    // The first failing test gives the answer, so the order decides which reason the caller sees
    // when several apply.
    if (!Entry_MayRead(databases, caller.user(), base)) return DownloadCheck::NotReadable;
    if (IsBinary(base) && !Dos_FileExists(base.GetFullFileName())) return DownloadCheck::FileMissing;
    if (!User_SpeedLimitLeft(caller, Sum(base.GetSize(), marks.Total(MarkKind::Any, MarkMeasure::Size)))) {
        return DownloadCheck::OverDailyLimit;
    }
    if (!IsRatioCovered(databases, caller, base, marks)) return DownloadCheck::NoRatio;
    // Cash is asked for even when the entry is free, since that only lifts the ratio test. Marks
    // of any kind count here, but only files count for the ratio.
    const std::int32_t cash = Sum(Entry_CashCost(caller, base), marks.Total(MarkKind::Any, MarkMeasure::CashCost));
    return User_RatioAllows(caller, cash) ? DownloadCheck::Allowed : DownloadCheck::NoCash;
}

MarkValues Entry_MarkValues(Databases& databases, const Caller& caller, AreaBase& base) {
    const MarkKind messageKind = IsBinary(base) ? MarkKind::BinaryMessage : MarkKind::Message;
    // A file base yields File whatever the content type; the binary test matters for messages
    // only.
    return {.kind = Base_IsFileBase(base) ? MarkKind::File : messageKind,
            .ratioCost = Entry_RatioCost(databases, caller, base),
            .size = base.GetSize(),
            .cashCost = Entry_CashCost(caller, base),
            .free = Entry_IsFree(databases, caller, base),
            .noTime = base.area().noTimeCharge || base.IsNoTime(),
            .account = base.area().download.kind};
}

bool Entry_Mark(Databases& databases, const Caller& caller, AreaBase& base, MarkList& marks) {
    const std::int32_t entry = base.CurNum();
    // A second mark is refused before any price is worked out.
    if (marks.IsMarked(base.areaNumber(), entry)) return false;
    return marks.MarkRange(base.areaNumber(), entry, entry, Entry_MarkValues(databases, caller, base));
}

}  // namespace vlm
