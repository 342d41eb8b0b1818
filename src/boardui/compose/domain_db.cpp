#include "boardui/compose/domain_db.h"

#include <string>

#include "foundation/records/board.h"
#include "foundation/records/db_file.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr unsigned kFirstTableCode = 128;

std::optional<DomainRec> Find(DomainDb& db, std::string_view text) {
    const auto table = static_cast<char>(kFirstTableCode + static_cast<unsigned>(db.netSort().domainTable));
    const auto found = db.GetRecID(table + std::string(text));
    if (!found) return std::nullopt;
    DomainRec domain;
    found->data.copy(BytesOf(domain).data(), sizeof domain);
    return domain;
}

}  // namespace

DomainDb::DomainDb(const Board& board)
    : HashDb(board), netSort_(DbFile_Read<NetSortRec>(board).value_or(NetSortRec{})) {}

bool DomainDb_Open(const Board& board, DomainDb& db) {
    const auto config = DbFile_Read<DomainConfigRec>(board);
    if (!config) return false;
    const HashLayout layout{config->bufferSize, config->hashSize, config->parts};
    if (!db.InitHash(board.portData.domainDir, "DOMAIN", layout) || !db.OpenFiles()) return false;
    db.config_ = config;
    return true;
}

std::optional<DomainRec> DomainDb_Lookup(DomainDb& db, std::string_view address) {
    if (!db.config()) return std::nullopt;
    const std::string upper = Str_Upper(address);
    if (db.netSort().wholeAddressFirst) {
        if (const auto found = Find(db, upper)) return found;
    }

    std::string_view domain = upper;
    std::size_t separator = domain.find('@');
    while (separator != std::string_view::npos) {
        domain.remove_prefix(separator + 1);
        domain = domain.substr(0, domain.find(" ("));
        if (const auto found = Find(db, domain)) return found;
        separator = domain.find('.', 1);
    }
    return std::nullopt;
}

}  // namespace vlm
