// The recipients of a message: who may be written to, under which name, and what it costs.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/lang/text_id.h"
#include "foundation/records/access.h"
#include "foundation/util/collections.h"

namespace vlm {

class DomainDb;
struct UiContext;

// Which kinds of targets are taken.
struct TargetRules {
    bool messageAreas = false;
    bool fileAreas = false;
    bool users = false;
    bool netAddresses = false;  // these need the domain database
    bool ownAddress = false;
    AccessOp access = AccessOp::Write;  // the right that an area must grant
};

// The target as it is to be stored. Nothing for one that is refused; the reason is the pending error.
[[nodiscard]] std::optional<std::string> Target_Check(UiContext& ui, DomainDb* domains, std::string_view typed,
                                                      const TargetRules& rules);

struct TargetForm {
    TextId prompt{};  // a form of several rows has it above them, a hint below, and its errors below that
    int firstRow = 0;
    int rows = 1;
    int maxCount = 0;
};

// Offers each target for editing and then takes new ones, until an empty one. All that the list holds afterwards
// have passed Target_Check. True when that is at least one. Without `domains` the database is opened meanwhile.
[[nodiscard]] bool Target_EditList(UiContext& ui, DomainDb* domains, StrColl& targets, const TargetRules& rules,
                                   const TargetForm& form);

[[nodiscard]] int Target_CountAddresses(const StrColl& targets);

// The values are stored in messages.
enum class Priority : std::int32_t { None = -1, Normal = 0, Direct = 10, Express = 20 };

struct Shipment {
    std::int32_t size = 0;
    Priority priority = Priority::Normal;
};

// Positive amounts are charges.
struct TargetTerms {
    Priority highestPriority = Priority::Express;
    std::int32_t cost = 0;
    std::int32_t credit = 0;
    std::int32_t sizeLimit = std::numeric_limits<std::int32_t>::max();
};

// Net addresses count only with `domains`.
[[nodiscard]] TargetTerms Target_CheckList(UiContext& ui, DomainDb* domains, const StrColl& targets,
                                           const Shipment& shipment);
[[nodiscard]] TargetTerms Target_CheckUpload(UiContext& ui, std::string_view area, std::int32_t size);

}  // namespace vlm
