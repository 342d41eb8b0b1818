/*
 * Holds the current entry of a list, moves it over what the caller may see, and runs the loop that
 * draws, reads a key and acts on it. Entries come either from a number range of one area or from
 * the selection of a mark source, and Find, FindNeighbour and Judge hide that difference from Step
 * and StepOn. Derived lists supply the page, the menu and the key handling. Commands and dialogues
 * mostly do not draw the list again themselves but set flags, which Refresh works off before the
 * next key. A range or a mark source must be set before the list is set up and run.
 */
#include "boardui/lists/entry_list.h"

#include <algorithm>
#include <array>
#include <utility>

#include "areas/address.h"
#include "areas/entry_access.h"
#include "boardui/compose/compose.h"
#include "boardui/context.h"
#include "boardui/display/entry_display.h"
#include "comm/terminal/input_error.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/port_status.h"
#include "foundation/lang/lang.h"
#include "foundation/records/databases.h"
#include "foundation/records/mark_list.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kTextListTitle = TextId{22601};
constexpr auto kTextMarksTitle = TextId{22602};
constexpr auto kTextMasked = TextId{26606};
constexpr auto kTextForward = TextId{22224};
constexpr auto kTextDownload = TextId{22283};
constexpr auto kTextCapture = TextId{22233};
constexpr auto kTextManage = TextId{25015};
// By DownloadCheck, from NoCash on.
constexpr std::array kTextsOfRefusals{TextId{22701}, TextId{22702}, TextId{22703}, TextId{22704}, TextId{22705}};

constexpr int kFewestRows = 4;
constexpr int kMostRows = 50;
constexpr int kStatusRow = 2;
constexpr int kMaskColumn = 50;
constexpr int kMaskWidth = 20;
constexpr int kKbColumn = 71;
constexpr int kAreaDigits = 8;

bool NamesCallersMarks(std::string_view target) { return target == "#" || target == "+"; }

// A Hudson area counts the messages of its whole base, so its own last one may lie far below the bound.
std::int32_t LastEntryUpTo(AreaBase& base, std::int32_t bound) {
    // With a bound of 100, a Seek that lands on 40 gives 40, and one that lands on 103 still gives
    // 100. A bound of 0 or a failed Seek leaves the bound as it is.
    return bound > 0 && base.Seek(bound) ? std::min(bound, base.CurNum()) : bound;
}

}  // namespace

ListWindow ListWindow::Fit(const Terminal& terminal, int top, int bottom, bool fullScreen) {
    const int lastRow = std::clamp(terminal.callerRows(), kFewestRows, kMostRows);
    // Keeps four rows from top to bottom, both included. With 24 rows, a top of 23 becomes 21; a
    // top of 5 with a bottom of 6 gives a bottom of 8.
    top = std::clamp(top, 1, lastRow - kFewestRows + 1);
    return {top, bottom > 0 ? std::clamp(bottom, top + kFewestRows - 1, lastRow) : lastRow, fullScreen};
}

// Private mail is hidden from the sysop's screen.
EntryList::PrivacyMask::PrivacyMask(EntryList& list) : terminal_(list.terminal_) {
    terminal_.SetLocalMask(list.area_ < 0);
}

// Switches the mask off instead of restoring an earlier state, so the lifetimes of two masks must
// not overlap.
EntryList::PrivacyMask::~PrivacyMask() { terminal_.SetLocalMask(false); }

EntryList::EntryList(UiContext& ui, ListWindow window, TextId activity, AccessOp right)
    : ui_(ui), terminal_(ui.terminal), window_(window), activity_(activity), right_(right) {}

// Positions now run from 1 to the number of selected marks, counted once here. The source is not
// owned and must outlive the list. No area is opened yet; OpenMark does that when a mark is
// reached.
void EntryList::SetMarkSource(MarkList& source) {
    markSource_ = &source;
    upperBound_ = source.SelCount();
    first_ = 1;
}

// Handles private mail, net mail and numbered areas; 0 opens nothing. On failure the base, the
// area number and the session's area stay as they were.
bool EntryList::OpenArea(std::int32_t area) {
    AreaBasePtr opened;
    if (area == kPrivateMailArea) {
        opened = Base_OpenUserPM(ui_.databases, ui_.user(), OpenMode::ReadMany);
    } else if (area == kNetmailArea || area > 0) {
        // The area database is searched by a text key of eight digits, so area 5 is looked up as
        // 00000005.
        const auto record = area > 0 ? Area_ReadNr(*ui_.databases.areas, Str_LongToZeroText(area, kAreaDigits))
                                     : Area_ReadNetmail(ui_.databases);
        if (record) opened = Base_Open(ui_.databases, *record, OpenMode::ReadMany);
    }
    if (!opened) return false;
    base_ = std::move(opened);
    base_->SetLineLimit(kTerminalColumns - 1);
    area_ = area;
    ui_.record.area = base_->area();
    return true;
}

bool EntryList::OpenRange(std::int32_t area, std::int32_t upperBound, std::int32_t first) {
    if (!OpenArea(area)) return false;
    // An upper bound of 500 in a base that counts 300 becomes 300 before the last entry is sought.
    upperBound_ = LastEntryUpTo(*base_, upperBound > 0 ? std::min(upperBound, base_->Count()) : base_->Count());
    first_ = std::max(first, 1);
    return true;
}

bool EntryList::ItemMayRead(AccessOp right) const { return Entry_MayRead(ui_.databases, ui_.user(), *base_, right); }

bool EntryList::ItemIsMarked() const { return ui_.marks.IsMarked(ItemArea(), ItemNumber()); }

bool EntryList::ItemIsFree() const { return Entry_IsFree(ui_.databases, ui_.caller, *base_); }

std::int32_t EntryList::ItemCashCost() const { return Entry_CashCost(ui_.caller, *base_); }

std::int32_t EntryList::ItemRatioCost() const { return Entry_RatioCost(ui_.databases, ui_.caller, *base_); }

EntryList::Found EntryList::Judge() const {
    // Leaving the range ends a search, while a hidden entry lets it go on. In marks mode the
    // bounds are places in the selection, so an entry number must not be compared with them.
    if (markSource_ == nullptr && (ItemNumber() < first_ || ItemNumber() > upperBound_)) return Found::Nothing;
    // Private mail needs no right here, because its base was opened for this user.
    const bool visible = !base_->IsDeleted() && (area_ == kPrivateMailArea || ItemMayRead(right_));
    return visible ? Found::Visible : Found::Hidden;
}

// A mark whose area or entry is gone must not hide the marks behind it.
EntryList::Found EntryList::OpenMark() {
    const auto mark = markSource_->CurrentSel();
    if (!mark) return Found::Nothing;
    // Marks of the same area share the open base; another area replaces it and becomes the
    // session's current one.
    const bool open = (base_ && area_ == mark->area) || OpenArea(mark->area);
    return open && base_->SeekExactly(mark->first) ? Judge() : Found::Hidden;
}

// Goes to the position itself or, where the base has a gap there, to the nearest entry in the
// search direction. It judges one entry only; passing over hidden ones is left to StepOn.
EntryList::Found EntryList::Find(std::int32_t position, Search search) {
    if (position < first_ || position > upperBound_) return Found::Nothing;
    if (markSource_ != nullptr) {
        markPosition_ = position;
        return markSource_->SeekSel(position) ? OpenMark() : Found::Nothing;
    }
    // The highest numbers of a Fido base may be gone.
    while (!base_->Seek(position)) {
        // Only a downward search may try lower numbers, and it stops at first_.
        if (search != Search::Downward || --position < first_) return Found::Nothing;
    }
    if (ItemNumber() == position) return Judge();

    // The numbers of a Fido base have gaps, from which it moves to a message nearby.
    if (search == Search::Nowhere) return Found::Nothing;
    const bool upward = search == Search::Upward;
    // If 10 is missing between 8 and 12, an upward search that landed on 12 is done, while one
    // that landed on 8 takes a step up to 12. Downward it is the other way round.
    return upward == (ItemNumber() > position) ? Judge() : FindNeighbour(upward);
}

EntryList::Found EntryList::FindNeighbour(bool upward) {
    if (markSource_ == nullptr) return (upward ? base_->Next() : base_->Prev()) ? Judge() : Found::Nothing;
    // The end is tested before StepSel moves the selection, since markPosition_ and the selection
    // must keep step.
    if (markPosition_ == (upward ? upperBound_ : first_) || !markSource_->StepSel(upward)) return Found::Nothing;
    markPosition_ += upward ? 1 : -1;
    return OpenMark();
}

bool EntryList::StepOn(bool upward) {
    // Hidden entries may be many, so the loop also ends when the caller has gone; the result is
    // then false.
    Found found = FindNeighbour(upward);
    while (found == Found::Hidden && terminal_.Online()) found = FindNeighbour(upward);
    return found == Found::Visible;
}

bool EntryList::Step(std::int32_t position, Search search) {
    const Found found = Find(position, search);
    if (found != Found::Hidden) return found == Found::Visible;
    // The entry at the position is hidden, so the search goes on from it, unless only that one
    // entry was wanted.
    return search != Search::Nowhere && StepOn(search == Search::Upward);
}

bool EntryList::ItemCheckDownload() {
    const DownloadCheck check = Entry_CheckDownload(ui_.databases, ui_.caller, *base_, ui_.marks);
    // Relies on Allowed being 0 and the refusals following from 1, so that the first refusal takes
    // text 0.
    if (check != DownloadCheck::Allowed) ShowError(kTextsOfRefusals[static_cast<std::size_t>(check) - 1]);
    return check == DownloadCheck::Allowed;
}

// Asks for the Read right even where the list shows entries by another one. Removing a mark needs
// no download check, so it works when a new mark would be refused.
bool EntryList::ToggleMark() {
    if (!ItemMayRead(AccessOp::Read)) return false;
    const bool marked = ItemIsMarked();
    if (marked) {
        ui_.marks.UnmarkNumber(ItemArea(), ItemNumber());
    } else if (!ItemCheckDownload() || !Entry_Mark(ui_.databases, ui_.caller, *base_, ui_.marks)) {
        return false;
    }
    ShowMarkFlag(!marked);
    kbTotalChanged_ = true;
    return true;
}

void EntryList::RunCommand(std::string_view command, const std::string& target, std::string_view options) {
    // A list that was run from this one may have left the session in another area.
    ui_.record.area = base_->area();
    // The command gets a copy, whose selection it may change.
    std::optional<MarkList> selection;
    // The targets # and + mean the caller's own marks, so no selection is passed with them.
    if (markSource_ != nullptr && !NamesCallersMarks(target)) selection = *markSource_;
    // The options follow the target without a space and must bring their own separator.
    const std::string line = std::string(command) + " " + target + std::string(options);
    if (!ui_.commands.RunCommand(line, selection ? &*selection : nullptr, window_.bottom)) return;

    // Entries and marks may have changed, and some bases show that only to a new opener.
    const std::int32_t number = ItemNumber();
    // The number was read before this call replaces the base. If the area no longer opens, the old
    // base stays in use.
    if (OpenArea(area_)) static_cast<void>(base_->Seek(number));
    pageNeedsRedraw_ = kbTotalChanged_ = true;
}

void EntryList::CmdForward() {
    if (const auto target = AskTarget(kTextForward)) RunCommand("WEITERLEITEN", *target);
}

void EntryList::CmdDownload() {
    // The entry under the cursor decides between DOWNLOAD and CAPTURE; if there is none to step
    // to, the kind of the base does.
    const bool binary = StepToCursor() ? base_->GetContentType() == ContentType::Binary : Base_IsFileBase(*base_);
    if (const auto target = AskTarget(binary ? kTextDownload : kTextCapture)) {
        RunCommand(binary ? "DOWNLOAD" : "CAPTURE", *target);
    }
}

void EntryList::CmdManage() {
    if (const auto target = AskTarget(kTextManage)) RunCommand("VERWALTER", *target);
}

void EntryList::CmdReply() {
    const KeyCode answer = Choice_Ask(terminal_, {.title = TextId{25000},
                                                  .items = {TextId{25001}, TextId{25002}},
                                                  .defaultItem = TextId{26405},
                                                  .row = window_.bottom});
    if (answer == kKeyEsc) return;
    Msg_Compose(ui_, {.mode = answer == kKeyFirstChoice ? ComposeMode::PrivateAnswer : ComposeMode::PublicAnswer,
                      .reference = {Str_LongToZeroText(ItemArea(), kAreaDigits), ItemNumber()}});
}

void EntryList::CmdDisplay(std::int32_t number) {
    const PrivacyMask mask(*this);
    const auto display = Area_IsFileArea(base_->area()) ? File_Display : Msg_Display;
    // The height leaves out the title row and the menu row: a window from 3 to 24 gives 20, which
    // is rows 4 to 23. The result says whether the page has to be drawn again.
    pageNeedsRedraw_ =
        display(ui_, *base_, number,
                {.questionRow = window_.bottom, .titleRow = window_.top, .height = window_.bottom - window_.top - 1});
}

void EntryList::MenuWasCovered() {
    // Run tests the last key for Esc after MarkKey and CursorKey, so a key that closed an error
    // shown from there must not remain and end the list.
    terminal_.SetLastKey(kKeyNone);
    menuNeedsRedraw_ = true;
}

void EntryList::BuildMenu() {
    menuNeedsRedraw_ = false;
    if (menu_) {
        menu_->Show();
    } else {
        // Made on first use, as MakeMenu is pure virtual and cannot be called from this class's
        // constructor. Later calls only show the same menu again.
        menu_ = MakeMenu();
    }
}

void EntryList::ShowError(TextId text) {
    terminal_.ShowMsgNum(MessageKind::Error, text, "", window_.bottom);
    MenuWasCovered();
}

void EntryList::ShowKbTotal() {
    // The flag is cleared even when the window is not full screen, where no total is shown.
    if (std::exchange(kbTotalChanged_, false) && window_.fullScreen) {
        const std::int64_t bytes = ui_.marks.Total(MarkKind::Any, MarkMeasure::Size);
        terminal_.UseColors(ColorRole::TimeLine);
        // Rounds up to whole KB: 2048 bytes give 2, 2049 give 3, and nothing marked gives 0.
        terminal_.WriteLineAt(kKbColumn, kStatusRow, "KB:" + Str_LongToText((bytes + 1023) / 1024));
    }
}

void EntryList::ShowMaskNotice() {
    const bool masked = window_.fullScreen && terminal_.LocalMask();
    // Writes only when the state changes. Switching off writes blanks of the full width over the
    // old notice.
    if (masked == std::exchange(maskNoticeShown_, masked)) return;
    terminal_.UseColors(ColorRole::TimeLine, masked);
    terminal_.WriteAt(kMaskColumn, kStatusRow, Str_FixWidth(masked ? Lang_Text(kTextMasked) : "", kMaskWidth));
}

void EntryList::PrepareScreen() {
    if (window_.fullScreen || terminal_.screenCleared()) {
        terminal_.ClearScreen();
        // Remembered until Run ends, because the flag on the terminal is reset just below.
        clearedScreen_ = true;
    }
    terminal_.SetScreenCleared(false);
    if (!window_.fullScreen) return;

    // The sysop's net-mail list holds everybody's mail, and is named as the area.
    const bool ownMail = area_ < 0 && !(area_ == kNetmailArea && ui_.user().sysop);
    const std::string title = markSource_ != nullptr ? Lang_Text(kTextMarksTitle)
                              : ownMail              ? Addr_OfAreaId(ui_.board, ui_.user(), area_)
                                                     : base_->area().name.str();
    terminal_.ShowTimeLines(Lang_Text(kTextListTitle), "<" + title + ">");
    // The head lines have just been drawn anew, so the notice counts as not shown and the KB total
    // is forced out again.
    maskNoticeShown_ = false;
    kbTotalChanged_ = true;
    ShowKbTotal();
}

bool EntryList::Refresh() {
    // Shown first, while the screen that explains it is still there.
    if (Inp_HasError()) {
        terminal_.ShowPendingError(window_.bottom);
        menuNeedsRedraw_ = true;
    }
    if (terminal_.screenCleared()) {
        clearedScreen_ = true;
        // Whatever cleared the screen may have set another activity. Restart then rebuilds the
        // list, and Run ends if nothing is left to show.
        PortStat_SetActivityMsg(ui_.board, activity_);
        if (!Restart()) return false;
    }
    // The flag is not reset here, so Repaint has to clear it or the page is drawn again before the
    // next key. The menu comes after the page.
    if (pageNeedsRedraw_) Repaint();
    if (menuNeedsRedraw_) BuildMenu();
    ShowKbTotal();
    return !left_;
}

// The handlers look at the same last key in turn, so one that changes it decides what the next
// sees. The menu must exist by now, which means that BuildMenu has run during Setup or Refresh.
void EntryList::ReadKey() {
    terminal_.GetKey();
    MarkKey();
    CursorKey();
    menu_->HandleKey();
}

void EntryList::Run() {
    PortStat_SetActivityMsg(ui_.board, activity_);
    // Refresh stands last, so nothing is drawn once the list was left or the session has ended.
    while (!left_ && !terminal_.sessionEnded() && Refresh()) {
        ReadKey();
        if (terminal_.lastKey() == kKeyEsc) break;
        HandleKey();
    }
    // Passes a cleared screen on to the code that ran this list; a list beneath it then restarts
    // in its own Refresh.
    terminal_.SetScreenCleared(clearedScreen_ || terminal_.screenCleared());
}

}  // namespace vlm
