/*
 * Reads and relinks two doubly linked chains, one of messages and one of free frames. EndsOf
 * returns references into base_, so assigning through them changes the caller's header, while
 * SetLink and LinkFrame write frame headers through the change. SetLink rereads a neighbour from
 * the file, so earlier writes of the same change must already be readable there.
 */
#include "areas/fido/squish_frames.h"

namespace vlm {
namespace {

constexpr std::size_t kMostFreeFrames = 500;

}  // namespace

std::optional<SquishFrame> SquishFrames::ReadFrameHeaderAt(std::uint32_t offset, SquishFrameType type) const {
    const auto record = offset >= base_.length ? MsgFile_ReadRecord<SquishFrameRec>(data_, offset) : std::nullopt;
    if (!record || record->id != SquishFrameRec::kId || record->type != type) return std::nullopt;
    // Added in 64 bits, so that a huge frameLength cannot wrap round and pass.
    if (std::int64_t{offset} + base_.frameHeaderLength + record->frameLength > base_.endOfFile) return std::nullopt;
    return SquishFrame{offset, *record};
}

std::vector<SquishFrame> SquishFrames::LoadFreeList() const {
    std::vector<SquishFrame> frames;
    std::uint32_t previous = 0;
    for (std::uint32_t offset = base_.firstFreeFrame; frames.size() < kMostFreeFrames;) {
        const auto frame = ReadFrameHeaderAt(offset, SquishFrameType::Free);
        // Offset 0 lies in the base header and ends the walk; comparing `previous` also stops a
        // chain that loops back.
        if (!frame || frame->record.previous != previous) break;
        frames.push_back(*frame);
        previous = offset;
        offset = frame->record.next;
    }
    return frames;
}

SquishFrames::ChainEnds SquishFrames::EndsOf(SquishFrameType type) {
    if (type == SquishFrameType::Free) return {base_.firstFreeFrame, base_.lastFreeFrame};
    return {base_.firstFrame, base_.lastFrame};
}

void SquishFrames::SetLink(MsgFileChange& change, std::uint32_t offset, SquishFrameType type,
                           LeU32 SquishFrameRec::*link, std::uint32_t target) {
    auto neighbour = ReadFrameHeaderAt(offset, type);
    // A bad neighbour is not overwritten; the change is noted as inconsistent instead.
    if (!neighbour) return change.Note(MsgStatus::Inconsistent);
    neighbour->record.*link = target;
    change.Write(data_, offset, BytesOf(neighbour->record));
}

void SquishFrames::UnlinkFrame(MsgFileChange& change, const SquishFrame& frame) {
    const SquishFrameRec& record = frame.record;
    const ChainEnds ends = EndsOf(record.type);
    // A link of 0 means that the frame is at that end, so the chain's end moves instead of a
    // neighbour's link.
    if (record.previous == 0) {
        ends.first = record.next;
    } else {
        SetLink(change, record.previous, record.type, &SquishFrameRec::next, record.next);
    }
    if (record.next == 0) {
        ends.last = record.previous;
    } else {
        SetLink(change, record.next, record.type, &SquishFrameRec::previous, record.previous);
    }
}

void SquishFrames::LinkFrame(MsgFileChange& change, SquishFrame frame) {
    const SquishFrameType type = frame.record.type;
    const ChainEnds ends = EndsOf(type);
    // A free chain whose end is lost starts anew, which only wastes its room.
    const bool restart =
        ends.last == 0 || (type == SquishFrameType::Free && (ends.first == 0 || !ReadFrameHeaderAt(ends.last, type)));
    frame.record.next = 0;
    frame.record.previous = restart ? 0 : ends.last.get();
    change.Write(data_, frame.offset, BytesOf(frame.record));
    if (restart) {
        ends.first = frame.offset;
    } else {
        // ends.last still names the old last frame here, so it may only be set afterwards.
        SetLink(change, ends.last, type, &SquishFrameRec::next, frame.offset);
    }
    ends.last = frame.offset;
}

}  // namespace vlm
