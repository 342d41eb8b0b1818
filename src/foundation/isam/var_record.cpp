/*
 * Follows a record from section to section by the numbers in their tails and gathers the data in
 * one buffer. VRec_Get holds a file lock around the whole walk if none of its checks makes that
 * needless. The status of the walk is what the caller sees after the unlocking.
 */
#include "foundation/isam/var_record.h"

#include <algorithm>
#include <set>
#include <vector>

#include "foundation/isam/engine.h"

namespace vlm {
namespace {

struct SectionTail {
    LeU16 dataBytes;
    Le32 next;  // 0 in the last section
};
static_assert(sizeof(SectionTail) == 6);

std::size_t ReadChain(IsamFileBlock* block, RecNum number, std::span<char> data, bool lockedRead) {
    std::vector<char> section(Isam_RecLen(block));
    std::set<RecNum> visited;
    std::size_t delivered = 0;
    bool wasLocked = false;
    do {
        const bool first = visited.empty();
        // Sections without data would otherwise let a circle run forever.
        if (!visited.insert(number).second) {
            Isam_Fail(IsamCode::RebuildNeeded);
            return delivered;
        }
        if (!(first && lockedRead ? Isam_GetRecLocked(block, number, section) : Isam_GetRec(block, number, section))) {
            if (IsamError() != IsamCode::ReadAlthoughLocked) return delivered;
            // Reading goes on, and the status is set again at the end because later reads may
            // replace it.
            wasLocked = true;
        }

        SectionTail tail;
        std::ranges::copy(std::span(section).last(sizeof tail), BytesOf(tail).begin());
        // Later sections carry data from their second byte on. At a record length of 128 the first
        // holds up to 122 bytes and the next 121, so 200 bytes split into 122 and 78.
        const auto body = std::span(section).first(section.size() - sizeof tail).subspan(first ? 0 : 1);
        if (tail.dataBytes > body.size()) {
            Isam_Fail(IsamCode::RebuildNeeded);
            return delivered;
        }
        const std::size_t count = std::min<std::size_t>(tail.dataBytes, data.size() - delivered);
        std::ranges::copy(body.first(count), data.subspan(delivered).begin());
        delivered += count;
        number = tail.next;
    } while (number != 0 && delivered < data.size());

    if (wasLocked) Isam_Fail(IsamCode::ReadAlthoughLocked);
    return delivered;
}

}  // namespace

std::size_t VRec_Get(IsamFileBlock* block, RecNum first, std::span<char> data, bool lockedRead) {
    const bool takesLock =
        Isam_IsNetFile(block) && !Isam_NetFlag1(block) && !Isam_NetFlag2(block) && !Isam_RecLockedHere(block, first);
    if (!IsamOK() || (takesLock && !Isam_ReadLockFile(block))) return 0;

    const std::size_t delivered = ReadChain(block, first, data, lockedRead);
    const IsamStatus outcome = Isam_SaveStatus();
    // A failed unlock keeps its own status instead.
    if (takesLock && Isam_UnlockFile(block)) Isam_RestoreStatus(outcome);
    return delivered;
}

std::size_t VRec_GetPlain(IsamFileBlock* block, RecNum first, std::span<char> data) {
    return VRec_Get(block, first, data, false);
}

}  // namespace vlm
