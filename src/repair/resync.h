// Finding the messages again where damage broke a buffer's chain of lengths. Both repairs use it, each with the
// header reader of its own format.
//
// Where a message's length does not lead to a whole header, the repair collects the places in the damaged stretch
// behind it where a header could begin, and this chooses among them the chain of messages that explains the most bytes:
// a length that leads exactly to the next message of the chain explains the body that it counts and the header of the
// message that it leads to. Bytes in whole headers and their bodies count next, then the number of messages kept apart,
// then the number of whole headers among them; of readings that begin at one place, the one that explains more stands
// for it. A damaged header takes part only where a length fits exactly on one side of it, the one that leads to it or
// its own; a whole one may stand without. A damaged header's length that leads across a whole header whose own length
// leads to the same place, or whose body begins inside that header, fits nothing: the whole one is the message that
// ends there. Of places that explain as much, a length that misses leads to the one within a byte or two of where it
// points, else to the first one near that place, else to the first one behind; a doubtful one only where all of those
// are; and from one read late on to the place in front of it, where that one explains as much and is not doubtful. A
// header's lines that are no header's explain nothing, and of chains that explain as much, the one that leaves fewer of
// them in headers stands.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vlm::repair {

struct MessageStart {
    std::int64_t start = 0;      // where its header begins
    std::int64_t bodyStart = 0;  // where its header ends; the next message begins here at the earliest
    std::int64_t next = -1;      // where its own length says that the next message begins; -1 when it says nothing
    bool whole = false;          // its header reads as the format wants it, without any fault
    bool doubtful = false;       // its first lines may be the end of the body in front: others stand before it
    // Bytes of its header in lines that are no header's, as a body's are.
    std::int64_t unexplained = 0;
    // Its header begins in front of it: the place in front that ends where it ends begins with lines of its own.
    bool late = false;
};

// `starts[0]` is the message in front of the stretch, which the chain always begins with; the others are the places
// behind it, in any order. The stretch ends at `end`, where the next message is known to begin (or the file ends).
// Gives the indices into `starts` of the chosen chain in the order of the buffer, `starts[0]` first. Places that
// begin in front of `starts[0]`'s body or at `end` and behind are never chosen. Takes n log n time in their number.
std::vector<std::size_t> Resync_ChooseChain(std::span<const MessageStart> starts, std::int64_t end);

}  // namespace vlm::repair
