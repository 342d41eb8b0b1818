// The list of timed events on the waiting console, in the order of their start times.
#pragma once

#include <string>
#include <vector>

#include "foundation/records/event_rec.h"
#include "foundation/util/screen.h"
#include "platform/keys.h"

namespace vlm {

class EventDb;

class EventWindow {
public:
    // The database must be open and outlive the window.
    EventWindow(EventDb& db, const ScreenRect& rect) : db_(db), rect_(rect) {}

    // Reads the events anew and brings the next due one into view.
    void Refresh();
    // The sysop's dialog: view, reset, mark as done, delete. It ends with Esc or a deletion.
    void Run();
    // Scroll by one row.
    void StepForward();
    void StepBack();

private:
    int count() const { return static_cast<int>(events_.size()); }
    void Load();
    void Draw() const;
    void DrawLine(const EventRec& event, int row, bool selected) const;
    void HandleKey(const platform::Key& key);
    // False when the dialog is over.
    bool Act(char key, EventRec event);

    static constexpr int kNoSelection = -1;

    EventDb& db_;
    ScreenRect rect_;
    std::vector<EventRec> events_;
    std::string nextName_;
    int top_ = 0;  // indexes of events_
    int selected_ = kNoSelection;
};

// All fields of an event, in a window that stays until a key is pressed.
void Event_ShowDetails(int topRow, const EventRec& event);

}  // namespace vlm
