#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "areas/fido/jam_recs.h"

namespace vlm {

struct JamSubfield {
    JamField id;
    std::string data;
};

// The subfields of one JAM header, in their order.
class JamSubfields {
public:
    static constexpr std::size_t kMostBytes = 4000;

    // As far as whole subfields go.
    static JamSubfields Parse(std::string_view bytes);
    std::string Bytes() const;

    // One that no longer fits is dropped.
    void Add(JamField id, std::string_view data);
    // Files a control line under its subfield. Those about addresses are dropped: a tosser makes them anew.
    void AddKludge(std::string_view line);

    // The control lines that the subfields stand for, each with its mark and its CR; 2001 characters at most.
    std::string KludgeLines() const;
    // The Jam_Crc of the last subfield of that kind.
    std::uint32_t CrcOf(JamField id) const;
    const std::vector<JamSubfield>& all() const { return fields_; }

private:
    std::vector<JamSubfield> fields_;
    std::size_t bytes_ = 0;
};

}  // namespace vlm
