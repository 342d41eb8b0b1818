// The commands that read, move and change entries.
#include "session/commands/built_ins.h"

namespace vlm {
namespace {

constexpr auto kReadTitle = TextId{22210};
constexpr auto kUnmarkTitle = TextId{22270};

bool Mark(CommandCall& call) {
    MarkList& chosen = call.entries.marks;
    MarkList& own = call.session.marks();
    for (auto item = chosen.SeekSel(1); item; item = chosen.StepSel()) {
        if (!own.IsMarked(item->area, item->first) && !own.Insert(*item)) return Cmd_Refuse(kCannotMark);
    }
    return true;
}

// Choosing the entries is all there is to do: it uses up their marks.
bool Unmark(CommandCall&) { return true; }

}  // namespace

void Cmd_AddEntryCommands(BuiltInTable& table) {
    table.Add({170}, {.run = Mark, .range = RangeRules{kReadTitle}});
    table.Add({180}, {.run = Unmark,
                      .range = RangeRules{.title = kUnmarkTitle, .kind = MarkKind::AnyFile, .usesUpMarks = true}});
}

}  // namespace vlm
