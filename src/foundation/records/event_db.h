// The EVENT database of timed events. Names count as they are written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/records/board_db.h"
#include "foundation/records/event_rec.h"

namespace vlm {

struct Board;

class EventDb final : public BoardDb<EventRec> {
public:
    static constexpr int kByName = 1;
    static constexpr int kByStart = 2;

    explicit EventDb(const Board& board);

    std::string KeyText(const EventRec& event, int keyNumber) const override;
};

[[nodiscard]] bool Event_ForThisPort(const Board& board, const EventRec& event);
// Whether the event is still to run today. Waiting for its start time is the caller's business.
[[nodiscard]] bool Event_IsDue(const Board& board, const EventRec& event);
[[nodiscard]] bool Event_IsMailKind(EventKind kind);
// Empty for an unknown kind.
[[nodiscard]] std::string_view Event_KindName(EventKind kind);

// The earliest due event of this port that is not skipped.
[[nodiscard]] std::optional<EventRec> Event_FindDue(EventDb& db);
[[nodiscard]] std::optional<EventRec> Event_Read(EventDb& db, std::string_view name);
bool Event_Delete(EventDb& db, const EventRec& event);

// Deletes an event that runs only once.
bool Event_MarkDone(EventDb& db, std::string_view name);
// Marks the event done but keeps it, also one that runs only once: that is deleted after it has run, so that a
// crash in between neither loses its run nor repeats it.
bool Event_MarkStarted(EventDb& db, std::string_view name);
bool Event_Reset(EventDb& db, std::string_view name);
// Arms all events of the port again; they keep the time they were last done. One that runs only once and is
// done was left behind by a crash after its run, and is deleted.
bool Event_ResetPort(EventDb& db, int port);

}  // namespace vlm
