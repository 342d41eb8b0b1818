// A target whose input is the files of an area.
#pragma once

#include <string>
#include <vector>

#include "sandbox.h"
#include "target.h"

namespace vlm::fuzz {

// Reads every entry, copies some, changes one, deletes one and packs the base.
class BaseTarget : public Target {
public:
    Inputs Seeds() override;
    void Run(std::string_view input) override;

protected:
    // Its files are those that match the masks now; a mask without a directory means the area's.
    void AddArea(const std::string& name, const std::vector<std::string>& masks);

    Sandbox sandbox_;

private:
    struct Area {
        std::string name;
        std::vector<std::string> files;
    };

    std::vector<Area> areas_;
};

}  // namespace vlm::fuzz
