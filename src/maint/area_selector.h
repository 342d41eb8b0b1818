// A walk over some of the areas, by name or by number. A text that ends in "*" stands for all areas that begin with it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "foundation/records/area_rec.h"

namespace vlm {

class AreaDb;
class StrColl;

// Of these, the last that is given counts. With none of them, all areas are chosen.
struct AreaChoice {
    std::string first;     // alone: that one area
    std::string last;      // the range from `first` up to here
    std::string listFile;  // an area on each line; "#" and ";" begin a comment
    const StrColl* names = nullptr;
};

// The database may be used for other things, and the current area be changed or deleted, between two steps.
class AreaSelector {
public:
    explicit AreaSelector(AreaDb& areas, const AreaChoice& choice = {});

    // `key` is AreaDb::kByName or kByNumber. Numbers are written with all eight digits.
    [[nodiscard]] std::optional<AreaRec> First(int key);
    [[nodiscard]] std::optional<AreaRec> Next();

private:
    struct Range {
        std::string from;
        std::string to;
    };

    void Setup(const AreaChoice& choice);
    std::optional<AreaRec> StepInRange(const Range& range);
    std::optional<AreaRec> StepInNames();
    std::optional<AreaRec> Match(const std::string& name);

    AreaDb& areas_;
    int key_ = 0;
    std::optional<Range> range_;
    std::vector<std::string> names_;  // without a range
    std::size_t nameIndex_ = 0;
    std::optional<AreaRec> current_;
};

}  // namespace vlm
