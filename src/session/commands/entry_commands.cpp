// The commands that read, move and change entries.
#include "areas/entry_access.h"
#include "areas/factory.h"
#include "boardui/compose/compose.h"
#include "boardui/entries/crunch.h"
#include "boardui/entries/walks.h"
#include "boardui/lists/entry_lists.h"
#include "boardui/news/entry_edit.h"
#include "boardui/news/news.h"
#include "boardui/transfers/transfers.h"
#include "boardui/transfers/upload.h"
#include "foundation/records/area_db.h"
#include "foundation/records/databases.h"
#include "foundation/util/numbers.h"
#include "session/commands/built_ins.h"

namespace vlm {
namespace {

constexpr auto kReadTitle = TextId{22210};
constexpr auto kForwardTitle = TextId{22221};
constexpr auto kExportTitle = TextId{22231};
constexpr auto kUnmarkTitle = TextId{22270};
constexpr auto kDownloadTitle = TextId{22281};
constexpr auto kEditTitle = TextId{24514};
constexpr auto kExchangeTitle = TextId{26510};

constexpr std::int32_t kChooseEditFunction = 820;

template <ListStyle Style>
bool Browse(CommandCall& call) {
    ChosenEntries& entries = call.entries;
    return EntryList_Run(call.ui(), {.style = Style,
                                     .markSource = entries.isRun ? nullptr : &entries.marks,
                                     .area = Area_Number(call.session.area()),
                                     .first = entries.from,
                                     .last = entries.to,
                                     .topRow = call.params.windowTop,
                                     .bottomRow = call.params.windowDepth});
}

bool Export(CommandCall& call) { return Export_Marked(call.ui(), call.entries.marks, ExportForm::Ask, call.row()); }

bool Download(CommandCall& call) { return Xfer_Download(call.ui(), call.entries.marks); }

// Moving an entry deletes it here, so the caller needs that right in every area that the entries come from.
bool MayDelete(CommandCall& call) {
    const auto deletion = CmdDb_FindNr(call.databases(), static_cast<std::int32_t>(EditFunction::Deleted));
    return deletion && Cmd_Allowed(call.session, *deletion, call.entries.inOtherAreas ? nullptr : &call.session.area());
}

bool Forward(CommandCall& call) {
    CommentRequest request{.row = call.row()};
    if (!MayDelete(call)) request.move = false;
    return Entry_Comment(call.ui(), call.entries.marks, request);
}

AreaBasePtr OpenMarkedArea(CommandCall& call, std::int32_t area) {
    UiContext& ui = call.ui();
    if (area == Area_Number(call.session.area()))
        return Base_Open(ui.databases, call.session.area(), OpenMode::ReadMany);
    return Base_OpenForReader(ui.databases, ui.user(), Area_NumberText(area), OpenMode::ReadMany);
}

// Each mark carries the entry's size and price, as a list window's does, so that the totals count it. Its kind
// stays the command's.
bool Mark(CommandCall& call) {
    MarkList& chosen = call.entries.marks;
    UiContext& ui = call.ui();
    AreaBasePtr base;
    for (auto item = chosen.SeekSel(1); item; item = chosen.StepSel()) {
        if (ui.marks.IsMarked(item->area, item->first)) continue;
        if (!base || base->areaNumber() != item->area) base = OpenMarkedArea(call, item->area);
        if (base && base->Seek(item->first)) {
            const MarkKind kind = item->values.kind;
            item->values = Entry_MarkValues(ui.databases, ui.caller, *base);
            item->values.kind = kind;
        }
        if (!ui.marks.Insert(*item)) return Cmd_Refuse(kCannotMark);
    }
    return true;
}

// Choosing the entries is all there is to do: it uses up their marks.
bool Unmark(CommandCall&) { return true; }

bool Upload(CommandCall& call) {
    return Upload_Process(call.ui(), {.area = call.session.area().name.str(), .row = call.row()});
}

bool Exchange(CommandCall& call) {
    return Upload_Process(call.ui(), {.area = call.session.area().name.str(),
                                      .downloads = &call.entries.marks,
                                      .mode = UploadMode::Ask,
                                      .row = call.row()});
}

bool Write(CommandCall& call) { return Msg_Compose(call.ui(), {.targets = Cmd_ParseRecipients(call)}); }

bool Crunch(CommandCall& call) {
    if (!call.hasArea()) return Cmd_Refuse(kNoCurrentArea);
    Base_Crunch(call.databases(), call.session.user(), call.session.area().name, true);
    return true;
}

bool Edit(CommandCall& call) {
    const CommandParams& params = call.params;
    return EntryEdit_Run(call.ui(), call.entries.marks,
                         {.function = call.command.number,
                          .on = params.on,
                          .amount = params.cost,
                          .text = params.word(),
                          .number = Str_ParseLong(params.word()).value_or(-1),
                          .allAtOnce = params.allAtOnce},
                         call.row());
}

RangeRules UsingUpMarks(TextId title, MarkKind kind = MarkKind::Any) {
    return {.title = title, .kind = kind, .usesUpMarks = true};
}

void AddEditCommands(BuiltInTable& table) {
    using namespace keyword;
    for (auto number = static_cast<std::int32_t>(EditFunction::Subject); number <= kChooseEditFunction; number += 10) {
        const bool chooses = number == kChooseEditFunction;
        const EditFunction function{number};
        table.Add({number}, {.run = Edit,
                             .params = ParamRules{kWords | kSwitch | kCost | kMode},
                             .range = UsingUpMarks(chooses ? kEditTitle : EntryEdit_TextNumber(function)),
                             .takesSecret = chooses || function == EditFunction::AccessWord});
    }
}

}  // namespace

void Cmd_AddEntryCommands(BuiltInTable& table) {
    using namespace keyword;
    const ParamRules window{kWords | kWindow};
    table.Add({100}, {Browse<ListStyle::Reader>, window, RangeRules{.title = kReadTitle, .browses = true}});
    table.Add({110}, {Browse<ListStyle::Rows>, window,
                      RangeRules{.title = kReadTitle, .right = AccessOp::See, .browses = true}});
    table.Add({120}, {Export, ParamRules{}, UsingUpMarks(kExportTitle, MarkKind::AnyMessage)});
    table.Add({130}, {.run = Download, .range = UsingUpMarks(kDownloadTitle, MarkKind::AnyFile)});
    table.Add({140}, {Forward, ParamRules{}, UsingUpMarks(kForwardTitle)});
    table.Add({170}, {.run = Mark, .range = RangeRules{kReadTitle}});
    table.Add({180}, {.run = Unmark, .range = UsingUpMarks(kUnmarkTitle, MarkKind::AnyFile)});
    table.Add({190}, {Upload, ParamRules{kWords}});
    table.Add({200}, {Write});
    table.Add({230}, {Crunch});
    table.Add({630}, {Exchange, ParamRules{kWords}, RangeRules{kExchangeTitle}});
    AddEditCommands(table);
}

}  // namespace vlm
