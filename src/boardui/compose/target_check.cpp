// What a target may be, and what a message to it costs.
#include <algorithm>

#include "areas/address.h"
#include "boardui/compose/domain_db.h"
#include "boardui/compose/targets.h"
#include "boardui/context.h"
#include "comm/terminal/harmless.h"
#include "comm/terminal/input_error.h"
#include "foundation/log/log.h"
#include "foundation/records/databases.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

using Checked = std::optional<std::string>;

constexpr auto kNoSuchUser = TextId{21001};
constexpr auto kOwnAddressOnly = TextId{21003};
constexpr auto kAddressRefused = TextId{21010};
constexpr auto kNoNetMail = TextId{21011};
constexpr auto kNoAddressesHere = TextId{21012};
constexpr auto kWrongKindOfArea = TextId{21013};
constexpr auto kNoSuchArea = TextId{21100};
constexpr auto kAreaRefused = TextId{21107};
constexpr auto kAreaReadOnly = TextId{21110};
constexpr auto kAreaNeedsRealName = TextId{21111};
constexpr auto kAreaLocked = TextId{21112};

constexpr std::int32_t kKilobyte = 1024;

// The target may be the sender of the entry that the caller answers, and the refusal goes to his screen.
Checked Refuse(TextId reason, std::string_view target = {}) {
    Inp_SetErrorMsg(reason, target.empty() ? "" : Log_Group(Term_Harmless(target)));
    return std::nullopt;
}

// A blank behind the name keeps the mail here although the user has it sent on to a Fido address.
Checked CheckUser(UiContext& ui, const std::string& name, bool endsInBlank) {
    const auto user = User_Find(*ui.databases.users, name);
    if (!user) return Refuse(kNoSuchUser, name);
    const std::string redirect = user->redirect.str();
    const bool redirected = Addr_IsFido(redirect) ? !endsInBlank : !redirect.empty() && !Str_Contains(redirect, "@");
    return redirected ? redirect : Addr_UserAddress(ui.board, *user);
}

Checked CheckLocalAddress(UiContext& ui, std::string_view typed, const TargetRules& rules) {
    const std::string name = Str_Trim(Addr_UserName(typed, &ui.user()));
    if (rules.users) return CheckUser(ui, name, typed.ends_with(' '));
    if (!rules.ownAddress) return Refuse(kAddressRefused);
    if (!Str_EqualNoCase(name, ui.user().name)) return Refuse(kOwnAddressOnly, name);
    return Addr_UserAddress(ui.board, ui.user());
}

Checked CheckNetAddress(UiContext& ui, DomainDb* domains, const std::string& address, const TargetRules& rules) {
    if (!rules.netAddresses || !ui.user().mayWriteNetMail) return Refuse(kNoNetMail, address);
    if (Addr_IsFido(address)) {
        const std::string_view netmail = ui.board.globData.netmailArea;
        return netmail.empty() || Str_EqualNoCase(netmail, "/OFF") ? Refuse(kAddressRefused) : address;
    }

    if (domains == nullptr) return Refuse(kAddressRefused);
    const auto domain = DomainDb_Lookup(*domains, address);
    if (!domain) return domains->netSort().acceptUnknownDomains ? address : Refuse(kAddressRefused);
    if (domain->system == DomainRec::kRefused) return Refuse(kAddressRefused);
    if (domain->system != DomainRec::kThisBox) return address;
    // Anything but a user's name could stand for an area, past its access check.
    const std::string name = Addr_UserName(address);
    return Addr_IsAddress(name) && User_Exists(*ui.databases.users, name) ? name : Refuse(kNoSuchUser, name);
}

Checked CheckArea(UiContext& ui, const std::string& path, const TargetRules& rules) {
    if (!rules.messageAreas && !rules.fileAreas) return Refuse(kWrongKindOfArea, path);
    // An area named in full says why it refuses; an abbreviation stands for any area that it fits.
    const AreaAccess exact = Access_CheckArea(ui.databases, ui.user(), path, rules.access);
    const AreaAccess access =
        exact.area ? exact : Access_ResolveArea(ui.databases, ui.user(), Str_Upper(path), rules.access);
    if (access.result == AccessResult::Refused) return Refuse(kAreaRefused);
    if (access.result == AccessResult::Locked) return Refuse(kAreaLocked);
    if (!access) return Refuse(kNoSuchArea);

    const AreaRec& area = *access.area;
    if (area.onCdRom) return Refuse(kAreaReadOnly, area.name);
    if (area.needsRealName && !ui.user().showRealName) return Refuse(kAreaNeedsRealName, area.name);
    const bool fits = (rules.messageAreas && Area_IsMsgArea(area)) || (rules.fileAreas && Area_IsFileArea(area));
    return fits ? area.name.str() : Refuse(kWrongKindOfArea, area.name);
}

void Add(std::int32_t& sum, std::int64_t amount) { sum = Saturate32(sum + amount); }

void LimitSize(TargetTerms& terms, std::int32_t limit) { terms.sizeLimit = std::min(terms.sizeLimit, limit); }

void Charge(TargetTerms& terms, const DomainTariff& tariff, std::int32_t size) {
    Add(terms.cost, tariff.baseCost + std::int64_t{tariff.costPerKb} * (size / kKilobyte + 1));
}

void AddAreaTerms(UiContext& ui, const AreaRec& area, const Shipment& shipment, TargetTerms& terms) {
    LimitSize(terms, area.maxMessageSize);
    const PricedItem item{.size = shipment.size, .direction = TariffDirection::Upload};
    Add(terms.credit, Access_ItemCost(ui.databases, ui.caller, area, item));
    Add(terms.cost, Access_TransferCost(ui.caller, area, item));
}

void AddDomainTerms(const DomainRec& domain, const Shipment& shipment, TargetTerms& terms) {
    using enum Priority;
    if (domain.system == DomainRec::kThisBox || domain.system == DomainRec::kRefused) return;
    if (shipment.priority == Direct || shipment.priority == Express) {
        Charge(terms, shipment.priority == Direct ? domain.direct : domain.express, shipment.size);
    } else {
        LimitSize(terms, domain.sizeLimit);
        Charge(terms, domain.normal, shipment.size);
    }
    Priority& highest = terms.highestPriority;
    if (highest == Express && !domain.expressAllowed) highest = Direct;
    if (highest == Direct && !domain.directAllowed) highest = Normal;
    if (highest == Normal && !domain.normalAllowed) highest = None;
}

void AddNetTerms(DomainDb& domains, std::string_view address, const Shipment& shipment, TargetTerms& terms) {
    if (const auto domain = DomainDb_Lookup(domains, address)) return AddDomainTerms(*domain, shipment, terms);
    const auto& config = domains.config();
    if (!config || !domains.netSort().acceptUnknownDomains) return;
    terms.highestPriority = std::min(terms.highestPriority, Priority::Normal);
    LimitSize(terms, config->sizeLimit);
    Charge(terms, {config->baseCost, config->costPerKb}, shipment.size);
}

}  // namespace

Checked Target_Check(UiContext& ui, DomainDb* domains, std::string_view typed, const TargetRules& rules) {
    const std::string target = Str_Trim(typed);
    if (!Addr_IsAddress(target)) return CheckArea(ui, target, rules);
    if (!rules.users && !rules.netAddresses && !rules.ownAddress) return Refuse(kNoAddressesHere, target);
    return Addr_IsLocal(ui.board, target) ? CheckLocalAddress(ui, typed, rules)
                                          : CheckNetAddress(ui, domains, target, rules);
}

int Target_CountAddresses(const StrColl& targets) {
    return static_cast<int>(std::ranges::count_if(targets, Addr_IsAddress));
}

TargetTerms Target_CheckList(UiContext& ui, DomainDb* domains, const StrColl& targets, const Shipment& shipment) {
    TargetTerms terms;
    for (const std::string& target : targets) {
        if (!Addr_IsAddress(target)) {
            if (const auto area = Area_ReadAny(ui.databases, target)) AddAreaTerms(ui, *area, shipment, terms);
        } else if (domains != nullptr && !Addr_IsLocal(ui.board, target) && !Addr_IsFido(target)) {
            AddNetTerms(*domains, target, shipment, terms);
        }
    }
    return terms;
}

TargetTerms Target_CheckUpload(UiContext& ui, std::string_view area, std::int32_t size) {
    StrColl targets;
    targets.Put(area);
    return Target_CheckList(ui, nullptr, targets, {.size = size});
}

}  // namespace vlm
