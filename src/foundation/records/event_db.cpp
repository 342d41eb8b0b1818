/*
 * Keeps the scheduled events of the board and decides which one a port runs next. Event_FindDue
 * walks the events by start time and gives the first that is due. The caller then reports it with
 * Event_MarkStarted or Event_MarkDone, which set `done` so that the next search passes over it.
 * Event_Reset and Event_ResetPort clear that flag again. Changes to stored events that depend on
 * what was read are made under a lock.
 */
#include "foundation/records/event_db.h"

#include <algorithm>

#include "foundation/records/board.h"
#include "foundation/records/field_table.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

// Five digits hold 86399, the last second of a day. The zeros in front make text sort like
// numbers: "00900" comes before "10000", while "900" would come after it.
constexpr int kStartDigits = 5;

std::string KeyOfStart(Seconds start) { return Str_LongToZeroText(start, kStartDigits); }

}  // namespace

EventDb::EventDb(const Board& board) : BoardDb(board, board.portData.configDir.str() + "EVENT") {
    KeyDesc_Set(kByName, sizeof(EventRec::name));
    KeyDesc_Set(kByStart, kStartDigits + 1);
}

std::string EventDb::KeyText(const EventRec& event, int keyNumber) const {
    return keyNumber == kByName ? event.name.str() : KeyOfStart(event.start);
}

bool Event_ForThisPort(const Board& board, const EventRec& event) { return event.port == board.port; }

bool Event_IsDue(const Board& board, const EventRec& event) {
    const Seconds now = Date_Now();
    if (!event.active || event.done || !Date_InDayMask(now, event.days) || !Event_ForThisPort(board, event)) {
        return false;
    }
    // With a window, the time of day must not be past `end`, and `end` itself still counts.
    // Without one, `start` need only be other than 0.
    const bool byTime = event.hasWindow ? now % kSecsPerDay <= event.end : event.start != 0;
    // Compared as date texts, so the time of day in `event.date` does not matter. This makes an
    // event due even when its window has passed.
    return byTime || Date_SecsToDateText(event.date) == Date_SecsToDateText(now);
}

bool Event_IsMailKind(EventKind kind) {
    // Relies on the order of the enumerators: the kinds from Dos to MakeDomain, both included, are
    // not mail. A kind added between them is not either.
    return kind != EventKind::None && (kind < EventKind::Dos || kind > EventKind::MakeDomain);
}

std::string_view Event_KindName(EventKind kind) {
    const auto& kinds = EventRec::Fields().Find("kind")->choices;
    const auto found = std::ranges::find(kinds, static_cast<int>(kind), &FieldChoice::value);
    return found == kinds.end() ? "" : found->name;
}

std::optional<EventRec> Event_FindDue(EventDb& db) {
    // Begins at 1, so events with start 0 are not found, even on their date.
    auto event = db.SearchKey(EventDb::kByStart, KeyOfStart(1));
    while (event && (event->skip || !Event_IsDue(db.board(), *event))) event = db.Rec_Next();
    return event;
}

std::optional<EventRec> Event_Read(EventDb& db, std::string_view name) { return db.ReadKey(EventDb::kByName, name); }

bool Event_Delete(EventDb& db, const EventRec& event) { return db.DeleteByKey(event); }

namespace {

bool MarkDone(EventDb& db, std::string_view name, bool deleteOnce) {
    // Held from the read to the write, so that a change made by another port in between is not
    // overwritten.
    IsamLock lock(db);
    auto event = lock ? Event_Read(db, name) : std::nullopt;
    if (!event) return false;
    event->lastDone = Date_Now();
    event->done = true;
    // With `deleteOnce` false a one-time event stays stored as done, and Event_ResetPort deletes
    // it later.
    return (event->once && deleteOnce ? db.DeleteByKey(*event) : db.WriteByKey(*event)) && lock.Release();
}

}  // namespace

bool Event_MarkDone(EventDb& db, std::string_view name) { return MarkDone(db, name, true); }

bool Event_MarkStarted(EventDb& db, std::string_view name) { return MarkDone(db, name, false); }

bool Event_Reset(EventDb& db, std::string_view name) {
    // Update looks the event up by the current key, which may still be the start time after a
    // search.
    db.KeyNum_Set(EventDb::kByName);
    const auto rearm = [](EventRec& event) {
        event.lastDone = 0;
        event.done = event.skip = false;
    };
    return db.Update(name, rearm).has_value();
}

bool Event_ResetPort(EventDb& db, int port) {
    IsamLock lock(db);
    if (!lock) return false;
    bool allWritten = true;
    // Begins at 0, unlike Event_FindDue, to reach events without a start too. The loop leaves
    // `start` alone, so rewritten records keep their place in the walk.
    for (auto event = db.SearchKey(EventDb::kByStart, KeyOfStart(0)); event; event = db.Rec_Next()) {
        if (event->port != port) continue;
        if (event->once && event->done) {
            // `&=` keeps an earlier failure in mind while the walk goes on with the remaining
            // events.
            allWritten &= db.RecNum_Del(*event, db.lastRecord());
            continue;
        }
        // `lastDone` stays as it was, while Event_Reset clears it.
        event->done = event->skip = false;
        allWritten &= db.RecNum_Write(*event, db.lastRecord());
    }
    // Release stands first so that the lock is given up even when a write has failed.
    return lock.Release() && allWritten;
}

}  // namespace vlm
