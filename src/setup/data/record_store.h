// The indexed databases as the setup works on them. Each operation opens its database and closes it again:
// an open window must not keep another port from rebuilding one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/data/record_bytes.h"

namespace vlm {

class IsamDb;

// The desktop file stores these numbers.
enum class StoreId : std::uint8_t { Areas, Users, Systems, Commands, Events, Tariffs, XferTotals };
inline constexpr StoreId kLastStore = StoreId::XferTotals;

struct ListColumn {
    std::string_view field;
    std::string_view heading;
    int width;
};

struct StoreInfo {
    std::string_view title;
    std::string_view noun;
    std::vector<ListColumn> columns;  // the first names the record
    std::string_view keyRule;         // what a refused key has to be like
    std::optional<DbFileId> templates;
    bool keyIgnoresCase = true;
};

class RecordStore {
public:
    virtual ~RecordStore() = default;

    virtual const StoreInfo& info() const = 0;
    virtual const FieldTable& fields() const = 0;
    // Null when it cannot be opened. No other operation may run while it lives.
    [[nodiscard]] virtual std::unique_ptr<IsamDb> Open() const = 0;

    // From a record of the template file; an empty one gives the defaults.
    [[nodiscard]] virtual std::string Fresh(std::string_view pattern) const = 0;
    // By its name, as a person types it.
    [[nodiscard]] virtual std::optional<std::string> Find(std::string_view name) const = 0;
    // `edit.before` is empty for a new record.
    [[nodiscard]] virtual Refusal Check(const RecordEdit& edit) const = 0;
    // What the change would destroy, if anything.
    [[nodiscard]] virtual std::string Warning(const RecordEdit& edit) const = 0;

    [[nodiscard]] virtual bool Add(std::string_view record) const = 0;
    // Applies the edited fields to the record as it is stored now; its keys and all that it owns follow. The
    // answer also tells of what could not.
    [[nodiscard]] virtual Refusal Change(const RecordEdit& edit) const = 0;
    [[nodiscard]] virtual Refusal Delete(std::string_view record) const = 0;

    std::string NameOf(std::string_view record) const;
};

// The board must outlive the store.
[[nodiscard]] std::unique_ptr<RecordStore> Store_Create(Board& board, StoreId id);

}  // namespace vlm
