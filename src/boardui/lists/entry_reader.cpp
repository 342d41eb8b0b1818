/*
 * Shows one entry at a time and pages through its text, going on to the neighbouring entry when
 * the pages run out. The state is the entry's position and a stack of page starts whose last
 * element is the page on the screen; the start of the following page is known only after a page
 * has been drawn. Keys end up in ShowPage, which lets Turn change that state and then draws from
 * it. A redraw skips Turn and so keeps the page.
 */
#include "boardui/lists/entry_reader.h"

#include <utility>

#include "boardui/display/entry_display.h"
#include "comm/terminal/terminal.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kTextActivity = TextId{24912};
constexpr auto kTextMarked = TextId{22603};
constexpr auto kTextUnmarked = TextId{22604};
constexpr auto kTextBinary = TextId{22605};
constexpr std::size_t kQuoteColumns = 9;

enum ReaderKey : KeyCode {
    kKeyMore = kKeyFirstChoice,
    kKeyNextEntry,
    kKeyBack,
    kKeyReply,
    kKeyDownload,
    kKeyForward,
    kKeyDisplay,
    kKeyManage,
};

}  // namespace

EntryReader::EntryReader(UiContext& ui, ListWindow window) : EntryList(ui, window, kTextActivity, AccessOp::Read) {}

// Search::Upward lets the reader begin at the nearest later entry when the first one of the range
// cannot be shown.
bool EntryReader::Setup() { return OpenFrom(first_); }

bool EntryReader::Restart() { return OpenFrom(position_); }

bool EntryReader::OpenFrom(std::int32_t position) {
    // The search comes before any drawing, so that a failure leaves the screen alone.
    if (!Step(position, Search::Upward)) return false;
    BeginEntry();
    PrepareScreen();
    BuildMenu();
    // With no frame on the screen ShowPage has to write the labels and values again.
    frame_ = Frame::None;
    pageNeedsRedraw_ = false;
    ShowPage(Paging::Redraw);
    return true;
}

ChoiceMenu EntryReader::MakeMenu() {
    return Choice_Build(terminal_, {.title = TextId{20000},
                                    .items = {TextId{22251}, TextId{22241}, TextId{22242}, TextId{22248}, TextId{22246},
                                              TextId{22243}, TextId{22245}, TextId{22249}},
                                    .defaultItem = TextId{26409},
                                    .row = window_.bottom});
}

// Resets the paging for the entry that the base now stands on and, for a message, clears its
// unread flag and saves that at once. Callers must have stepped to the entry first.
void EntryReader::BeginEntry() {
    position_ = ItemPosition();
    nextPage_.reset();
    if (Base_IsMsgBase(*base_)) {
        base_->OpenText();
        if (base_->IsUnread()) {
            base_->SetUnread(false);
            base_->RewriteHeader();
        }
    }
    // Taken only after the text has been opened above; this first element is never popped, so
    // back() is valid while an entry is shown.
    pageStarts_ = {base_->GetPos(TextPart::Body)};
}

// Returns to exactly the shown entry and reopens its text, but leaves the page stack as it is.
// BeginEntry would go back to the first page.
bool EntryReader::StepToCursor() {
    if (!Step(position_, Search::Nowhere)) return false;
    if (Base_IsMsgBase(*base_)) base_->OpenText();
    return true;
}

void EntryReader::Repaint() {
    pageNeedsRedraw_ = false;
    frame_ = Frame::None;
    // A command may have deleted the entry.
    if (!StepToCursor()) {
        // Takes the next later entry, from its first page, and leaves the reader if there is none.
        if (!Step(position_, Search::Upward)) return Leave();
        BeginEntry();
    }
    ShowPage(Paging::Redraw);
}

// False when the screen stays as it is.
bool EntryReader::Turn(Paging paging) {
    // Pages come before entries in both directions. Going back into the previous entry opens it on
    // its first page, not its last.
    const bool forward = paging == Paging::Forward;
    if (forward && nextPage_) {
        pageStarts_.push_back(*nextPage_);
    } else if (!forward && pageStarts_.size() > 1) {
        pageStarts_.pop_back();
    } else if (StepOn(forward)) {
        BeginEntry();
    } else {
        // Forward past the last entry ends the reader. Back before the first one does not: the
        // failed step may have moved the base, so it is put back on the shown entry.
        if (forward || !StepToCursor()) Leave();
        return false;
    }
    return true;
}

void EntryReader::ShowPage(Paging paging) {
    if (paging != Paging::Redraw && !Turn(paging)) return;
    // Has to live until the end of the function, so that everything drawn below is covered by it.
    const PrivacyMask mask(*this);
    ShowMaskNotice();

    const Frame frame = Area_IsFileArea(base_->area()) ? Frame::File : Frame::Message;
    // Compares with the frame on the screen and stores the new one in the same step. Labels are
    // written only when the kind of entry changes or after a reset to None.
    const bool newFrame = frame != std::exchange(frame_, frame);
    if (newFrame) Entry_ShowLabels(terminal_, *base_, window_.top);
    if (frame == Frame::File) {
        terminal_.UseColors(ColorRole::Normal);
        terminal_.ClearLines(window_.top + kFileFormRows, lastTextRow());
        if (window_.top + kFileFormRows > window_.bottom) MenuWasCovered();
    }
    // Later pages of an entry leave its values standing, so they are written just for the first
    // page or into a new frame.
    if (newFrame || pageStarts_.size() == 1) Entry_ShowValues(terminal_, *base_, window_.top);
    if (frame == Frame::Message) ShowText();
}

void EntryReader::ShowText() {
    int row = firstTextRow();
    // Stays empty for binary content and for a text that ends on this page; the next step forward
    // then goes to another entry.
    nextPage_.reset();
    if (base_->GetContentType() == ContentType::Binary) {
        terminal_.UseColors(ColorRole::Normal);
        terminal_.WriteLineAt(1, row++, "");
        terminal_.WriteMsgLineAt(1, row++, kTextBinary);
    } else {
        base_->SetPos(pageStarts_.back(), TextPart::Body);
        for (; row <= lastTextRow() && !base_->EndOfPart(TextPart::Body) && !terminal_.sessionEnded(); ++row) {
            const std::string line = base_->ReadLine(TextPart::Body);
            // find gives npos when there is no ">", which is larger than the limit, so such a line
            // is no quote.
            const bool quote = line.find('>') < kQuoteColumns;
            terminal_.UseColors(quote ? ColorRole::Emphasis : ColorRole::Normal, ColorRole::NormalBack);
            terminal_.WriteLineAt(1, row, terminal_.Harmless(line));
        }
        if (!base_->EndOfPart(TextPart::Body)) nextPage_ = base_->GetPos(TextPart::Body);
    }
    terminal_.UseColors(ColorRole::Normal);
    // Wipes what a longer page has left below; after a full page the range is empty.
    terminal_.ClearLines(row, lastTextRow());
}

void EntryReader::ShowMarkFlag(bool on) {
    terminal_.UseColors(ColorRole::ListRow, ColorRole::NormalBack);
    terminal_.WriteMsgLineAt(1, lastTextRow(), on ? kTextMarked : kTextUnmarked);
}

void EntryReader::MarkKey() {
    if (terminal_.lastKey() != ' ') return;
    ToggleMark();
    // Takes the key away so that the later handlers do not act on it too.
    terminal_.SetLastKey(kKeyNone);
}

void EntryReader::CursorKey() {
    const KeyCode key = terminal_.lastKey();
    if (key != kKeyDown && key != kKeyUp) return;
    ShowPage(key == kKeyDown ? Paging::Forward : Paging::Back);
    terminal_.SetLastKey(kKeyNone);
}

std::optional<std::string> EntryReader::AskTarget(TextId title) {
    enum : KeyCode { kThisOne = kKeyFirstChoice, kMarked };
    const KeyCode answer = Choice_Ask(terminal_, {.title = title,
                                                  .items = {TextId{25016}, TextId{25014}, TextId{25013}},
                                                  .defaultItem = TextId{26408},
                                                  .row = window_.bottom});
    if (answer == kKeyEsc) return std::nullopt;
    // A number names this entry, "+" the marked ones, and an empty target leaves it to the command
    // to ask.
    return answer == kThisOne ? Str_LongToText(position_) : answer == kMarked ? "+" : "";
}

void EntryReader::HandleKey() {
    switch (terminal_.lastKey()) {
        case kKeyNextEntry:
            // Without a next page Turn goes straight to the next entry, even from the middle of a
            // long text.
            nextPage_.reset();
            [[fallthrough]];
        case kKeyMore:
            ShowPage(Paging::Forward);
            break;
        case kKeyBack:
            ShowPage(Paging::Back);
            break;
        case kKeyReply:
            CmdReply();
            break;
        case kKeyDownload:
            CmdDownload();
            break;
        case kKeyForward:
            CmdForward();
            break;
        case kKeyDisplay:
            CmdDisplay(ItemNumber());
            break;
        case kKeyManage:
            CmdManage();
            break;
        default:
            return;
    }
    MenuWasCovered();
}

}  // namespace vlm
