// All records of a new board, in memory.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "foundation/records/board.h"
#include "foundation/records/record_types.h"
#include "install/record_text.h"

namespace vlm {

inline constexpr std::string_view kDataDir = "C:\\BOX\\";

// Where a record of a flat file goes.
struct FlatPlace {
    DbFileId file{};
    int sub = 0;
    std::int32_t number = 1;

    bool operator<(const FlatPlace& other) const {
        return std::tie(file, sub, number) < std::tie(other.file, other.sub, other.number);
    }
};

// A record of an indexed database.
struct PlannedEntry {
    std::string kind;  // as in its heading
    std::string key;
    std::string place;  // of its first heading
    std::string bytes;
    std::vector<Assignment> areaLinks;  // a user's subscriptions, a system's forwarded areas
};

class BoardPlan {
public:
    // The board has the ports 1 to `lines` and, after them, the tools' port. Throws InstallError at the
    // first section or field that makes no sense.
    BoardPlan(std::span<const Section> sections, int lines);

    int toolsPort() const { return lines_ + 1; }
    const std::map<FlatPlace, std::string>& flatRecords() const { return flat_; }
    const std::vector<PlannedEntry>& entries() const { return entries_; }
    const std::vector<Section>& directories() const { return directories_; }

    // All zeros when no section gave it.
    template <Stored Rec>
    Rec Get(FlatPlace place) const {
        const auto found = flat_.find(place);
        return found == flat_.end() ? Rec{} : Record_As<Rec>(found->second);
    }

    Board BoardOf(int port) const;

private:
    struct Kind;

    void Apply(const Kind& kind, const Section& section);
    void ApplyFlat(const Kind& kind, const Section& section, FlatPlace place);
    void ApplyEntry(const Kind& kind, const Section& section);
    std::vector<int> PortsOf(const Section& section, std::string_view selector) const;
    FlatPlace TablePlace(const Kind& kind, const Section& section) const;

    int lines_;
    std::map<FlatPlace, std::string> flat_;
    std::vector<PlannedEntry> entries_;
    std::vector<Section> directories_;
};

}  // namespace vlm
