#pragma once

#include <string>
#include <string_view>

#include "foundation/util/stored.h"

namespace vlm {

// A Fido network address; also its stored form. Zone 0 means "not known".
struct FidoAddr {
    LeU16 zone;
    LeU16 net;
    LeU16 node;
    LeU16 point;

    friend constexpr bool operator==(const FidoAddr& a, const FidoAddr& b) {
        return a.zone == b.zone && a.net == b.net && a.node == b.node && a.point == b.point;
    }
};
static_assert(sizeof(FidoAddr) == 8);

// "zone:net/node", and ".point" unless that is 0.
[[nodiscard]] std::string FidoAddr_ToText(const FidoAddr& address);

// The address is filled in either case; a part that is no number is 0.
struct ParsedFidoAddr {
    FidoAddr address;
    bool valid = false;

    explicit operator bool() const { return valid; }
};

// Reads [zone:][net/]node[.point][@domain]. A missing zone, net or node comes from `defaults`; a missing or
// unreadable point is 0.
[[nodiscard]] ParsedFidoAddr FidoAddr_Parse(std::string_view text, const FidoAddr& defaults = {});

}  // namespace vlm
