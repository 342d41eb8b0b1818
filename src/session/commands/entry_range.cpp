#include "session/commands/entry_range.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "areas/factory.h"
#include "comm/terminal/choice_menu.h"
#include "foundation/lang/lang.h"
#include "foundation/util/numbers.h"
#include "session/commands/built_ins.h"

namespace vlm {
namespace {

constexpr auto kAreaRefuses = TextId{21108};
constexpr auto kAskFrom = TextId{22201};
constexpr auto kAskTo = TextId{22202};
constexpr auto kAskNumber = TextId{22203};
constexpr auto kNoEntries = TextId{22216};
constexpr auto kNoMarks = TextId{22217};
constexpr auto kEndMissing = TextId{24566};
constexpr auto kAreaHoldsNothing = TextId{24580};
constexpr auto kThisAreaOnly = TextId{24582};
constexpr auto kDefaultChoice = TextId{26417};

constexpr std::int32_t kLastEntry = std::numeric_limits<std::int32_t>::max();
constexpr int kNumberWidth = 6;

struct Range {
    enum class Kind { Unnamed, Numbers, New, Old, AreaMarks, AllMarks };

    bool isMarks() const { return kind == Kind::AreaMarks || kind == Kind::AllMarks; }

    Kind kind = Kind::Unnamed;
    std::int32_t from = 1;
    std::int32_t to = kLastEntry;
};

bool Accept(ScriptTextSource& source, ScriptToken wanted) {
    if (Script_NextToken(source).kind == wanted) return true;
    source.Restore();
    return false;
}

std::optional<std::int32_t> AcceptNumber(ScriptTextSource& source) {
    if (Script_PeekToken(source).kind != ScriptToken::Number) return std::nullopt;
    return Str_ParseLong(Script_NextToken(source).text).value_or(kLastEntry);
}

// Nothing after a refusal.
std::optional<Range> ReadRange(ScriptTextSource& source) {
    using enum ScriptToken;
    using Kind = Range::Kind;
    if (const auto from = AcceptNumber(source)) {
        return Range{Kind::Numbers, *from, Accept(source, Minus) ? AcceptNumber(source).value_or(kLastEntry) : *from};
    }
    if (Accept(source, Minus)) {
        if (const auto to = AcceptNumber(source)) return Range{Kind::Numbers, 1, *to};
        Cmd_Refuse(kEndMissing);
        return std::nullopt;
    }
    if (Accept(source, Star)) return Range{Kind::Numbers};
    if (Accept(source, Greater) || Accept(source, GreaterEqual)) return Range{Kind::New};
    if (Accept(source, Less) || Accept(source, LessEqual)) return Range{Kind::Old};
    if (Accept(source, Hash)) return Range{Kind::AreaMarks};
    if (Accept(source, Plus)) return Range{Kind::AllMarks};
    return Range{};
}

class EntryChooser {
public:
    EntryChooser(CommandCall& call, const RangeRules& rules) : call_(call), rules_(rules) {}

    bool AreaAdmits() const {
        if (call_.request.selection) return true;
        if (!call_.hasArea()) return Cmd_Refuse(kNoCurrentArea);
        if (area_.passThrough) return Cmd_Refuse(kAreaHoldsNothing);
        return Access_Allowed(call_.databases(), call_.session.user(), area_, rules_.right) || Cmd_Refuse(kAreaRefuses);
    }

    std::optional<Range> Ask() const {
        using Kind = Range::Kind;
        Terminal& terminal = call_.terminal();
        const auto ask = [&](TextId question) {
            return terminal.AskNumberMsg(question, {}, kNumberWidth, 0, call_.row());
        };
        for (;;) {
            enum class Item { New = kKeyFirstChoice, One, Run, All, AreaMarks, AllMarks };
            const KeyCode choice = Choice_Ask(terminal, {.title = rules_.title,
                                                         .items = {TextId{22218}, TextId{22211}, TextId{22212},
                                                                   TextId{22213}, TextId{22214}, TextId{22215}},
                                                         .defaultItem = kDefaultChoice,
                                                         .row = call_.row()});
            if (choice == kKeyEsc) return std::nullopt;
            const Item item{choice};
            if (item == Item::New) return Range{Kind::New};
            if (item == Item::All) return Range{Kind::Numbers};
            if (item == Item::Run) return Range{Kind::Numbers, ask(kAskFrom), ask(kAskTo)};
            if (item == Item::One) {
                const std::int32_t number = ask(kAskNumber);
                return Range{Kind::Numbers, number, number};
            }
            const Range marks{item == Item::AreaMarks ? Kind::AreaMarks : Kind::AllMarks};
            if (TakeMarks(marks)) return marks;
            terminal.ShowPendingError(call_.row());
        }
    }

    // Fills the call's entries.
    bool Take(const Range& range) const {
        if (range.isMarks()) return TakeMarks(range);
        return call_.request.selection ? TakeFromSelection(range) : TakeRun(range);
    }

    MarkSelection SelectionOf(const Range& range) const {
        const bool here = range.kind == Range::Kind::AreaMarks;
        return {.area = areaNumber_,
                .mode = here ? SelectionMode::AreaMarks : SelectionMode::AllMarks,
                .kind = rules_.kind};
    }

private:
    // An area's owner has his rights in that area alone.
    bool MayLeaveArea() const {
        return Cmd_Allowed(call_.session, call_.typedCommand, nullptr) || Cmd_Refuse(kThisAreaOnly);
    }

    bool TakeMarks(const Range& range) const {
        const bool everywhere = range.kind == Range::Kind::AllMarks;
        if (everywhere && !MayLeaveArea()) return false;
        call_.entries.inOtherAreas = everywhere;
        marks_.CopyFrom(call_.session.marks());
        marks_.Select(SelectionOf(range));
        return marks_.SelCount() > 0 || Cmd_Refuse(everywhere ? kNoMarks : kNoEntries, area_.name);
    }

    bool Clip(Range& range, std::int32_t count) const {
        range.from = std::max(range.from, 1);
        range.to = std::min(range.to, count);
        if (rules_.browses) range.from = std::min(range.from, range.to);
        return (range.to > 0 && range.from <= range.to) || Cmd_Refuse(kNoEntries, area_.name);
    }

    bool TakeRun(Range range) const {
        if (range.kind != Range::Kind::Numbers) {
            const std::int32_t old = Base_OldEntryCount(call_.databases(), area_, call_.session.user());
            if (range.kind == Range::Kind::New) range.from = old + 1;
            if (range.kind == Range::Kind::Old || old < 0) range.to = old;
        }
        if (!Clip(range, Base_EntryCount(call_.databases(), area_))) return false;
        if (!marks_.Insert({areaNumber_, range.from, range.to, {.kind = rules_.kind}})) return Cmd_Refuse(kCannotMark);
        marks_.Select(SelectionOf(range));
        call_.entries.isRun = true;
        call_.entries.from = range.from;
        call_.entries.to = range.to;
        return true;
    }

    bool TakeFromSelection(Range range) const {
        MarkList shown = *call_.request.selection;
        if (!Clip(range, shown.SelCount())) return false;
        bool& otherAreas = call_.entries.inOtherAreas;
        std::int32_t position = range.from;
        for (auto item = shown.SeekSel(position); item && position <= range.to; item = shown.StepSel(), ++position) {
            otherAreas |= item->area != areaNumber_;
            if (!marks_.Insert(*item)) return Cmd_Refuse(kCannotMark);
        }
        if (otherAreas && !MayLeaveArea()) return false;
        marks_.Select(SelectionOf(range));
        return marks_.SelCount() > 0 || Cmd_Refuse(kNoEntries, area_.name);
    }

    CommandCall& call_;
    const RangeRules& rules_;
    MarkList& marks_ = call_.entries.marks;
    // A copy, since a list changes the current area as it goes.
    const AreaRec area_ = call_.session.area();
    const std::int32_t areaNumber_ = Area_Number(area_);
};

}  // namespace

bool Cmd_RunOnEntries(CommandCall& call, const BuiltIn& builtIn) {
    const EntryChooser chooser(call, *builtIn.range);
    if (!chooser.AreaAdmits()) return false;
    std::optional<Range> range = ReadRange(call.source);
    if (!range || !Cmd_ParseParams(call, builtIn.params)) return false;
    if (range->kind == Range::Kind::Unnamed) range = chooser.Ask();
    if (!range || !chooser.Take(*range) || !builtIn.run(call)) return false;

    if (builtIn.range->usesUpMarks && range->isMarks()) {
        call.session.marks().Select(chooser.SelectionOf(*range));
        call.session.marks().UnmarkSel();
    }
    return true;
}

}  // namespace vlm
