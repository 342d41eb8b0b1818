// Which net system serves a mail domain, and on what terms. The spooler writes the database.
#pragma once

#include <optional>
#include <string_view>

#include "foundation/isam/hash_db.h"
#include "foundation/records/mail_recs.h"
#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

struct DomainTariff {
    Le32 baseCost;
    Le32 costPerKb;
};

struct DomainRec {
    static constexpr std::string_view kThisBox = "#LOCAL";
    static constexpr std::string_view kRefused = "#SERVER";

    PString<8> system;
    Flag directAllowed;
    Flag normalAllowed;
    Flag expressAllowed;
    DomainTariff normal;
    DomainTariff direct;
    DomainTariff express;
    Le32 sizeLimit;  // at normal priority
};
VLM_LAYOUT(DomainRec, 40, VLM_AT(0, system), VLM_AT(9, directAllowed), VLM_AT(10, normalAllowed),
           VLM_AT(11, expressAllowed), VLM_AT(12, normal), VLM_AT(20, direct), VLM_AT(28, express),
           VLM_AT(36, sizeLimit));

// While it is not open it knows no domain.
class DomainDb final : public HashDb {
public:
    explicit DomainDb(const Board& board);

    const NetSortRec& netSort() const { return netSort_; }
    // Nothing unless it is open.
    const std::optional<DomainConfigRec>& config() const { return config_; }

private:
    friend bool DomainDb_Open(const Board& board, DomainDb& db);

    bool EntryDeleted(const HashEntry& entry) const override { return entry.state > 0; }

    NetSortRec netSort_;
    std::optional<DomainConfigRec> config_;
};

// It stays open, and keeps the spooler from rebuilding it, until it is destroyed.
[[nodiscard]] bool DomainDb_Open(const Board& board, DomainDb& db);

// The record of the whole address, if the settings ask for that, or else of the longest known end of its domain.
[[nodiscard]] std::optional<DomainRec> DomainDb_Lookup(DomainDb& db, std::string_view address);

}  // namespace vlm
