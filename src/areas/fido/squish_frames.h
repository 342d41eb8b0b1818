#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "areas/fido/msg_file.h"
#include "areas/fido/squish_recs.h"

namespace vlm {

struct SquishFrame {
    std::uint32_t offset = 0;
    SquishFrameRec record;
};

// The two chains of frames in a Squish data file. It changes the ends of the chains in `base`, which the caller
// then stores. No link is followed unless a whole frame of the chain's type lies there.
class SquishFrames {
public:
    SquishFrames(platform::File& data, SquishBaseRec& base) : data_(data), base_(base) {}

    [[nodiscard]] std::optional<SquishFrame> ReadFrameHeaderAt(std::uint32_t offset, SquishFrameType type) const;
    // The start of the free chain: 500 frames at most.
    [[nodiscard]] std::vector<SquishFrame> LoadFreeList() const;
    // Takes the frame out of the chain of its type.
    void UnlinkFrame(MsgFileChange& change, const SquishFrame& frame);
    // Writes the frame's header as the last one of the chain of its type.
    void LinkFrame(MsgFileChange& change, SquishFrame frame);

private:
    struct ChainEnds {
        LeU32& first;
        LeU32& last;
    };

    ChainEnds EndsOf(SquishFrameType type);
    void SetLink(MsgFileChange& change, std::uint32_t offset, SquishFrameType type, LeU32 SquishFrameRec::*link,
                 std::uint32_t target);

    platform::File& data_;
    SquishBaseRec& base_;
};

}  // namespace vlm
