/*
 * Writes the header of the current entry as labelled lines, page by page, into a band of rows on
 * the screen. Msg_ShowHeader opens the text, since the lines are read from it, and then goes
 * through the fields in a fixed order. HeaderPages keeps the row between the calls and asks for a
 * key when the band is full. The closing Finish is needed for a last page that is only partly
 * filled.
 */
#include <algorithm>
#include <string>

#include "areas/area_base.h"
#include "boardui/display/entry_display.h"
#include "comm/terminal/terminal.h"
#include "foundation/lang/lang.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

std::string_view ContentName(ContentType type) {
    return type == ContentType::Text ? "Text" : type == ContentType::Binary ? "Bin" : "Transparent";
}

class HeaderPages {
public:
    // The last row of the band belongs to the prompt: top 4 and height 5 give lines on rows 4 to 7
    // and the prompt on 8. The minimum of 2 keeps one row for a line beside it.
    HeaderPages(Terminal& terminal, AreaBase& base, int top, int height)
        : terminal_(terminal), base_(base), top_(top), bottom_(top + std::max(height, 2) - 1) {
        NewPage();
    }

    // Skips an empty value, so optional fields need no test where they are listed. Once the
    // session has ended the remaining calls write nothing and wait for no key.
    void Msg_ShowHeaderLine(TextId label, std::string_view value) {
        if (value.empty() || terminal_.sessionEnded()) return;
        // The value is made harmless before it goes into the label's text. Cutting comes last and
        // counts the label too, so the line cannot run on into the next row.
        terminal_.WriteAt(1, row_, Str_Left(Lang_Text(label, {terminal_.Harmless(value)}), terminal_.columns()));
        if (++row_ < bottom_) return;
        Finish();
        NewPage();
    }

    // Shows at most one line of a kind, where Each shows them all.
    void First(TextId label, HeaderLine line) { Msg_ShowHeaderLine(label, base_.PeekLine(line)); }

    void Each(TextId label, HeaderLine line) {
        // Relies on GetLine moving on with every call and returning an empty text after the last
        // line.
        for (std::string value; !(value = base_.GetLine(line)).empty();) Msg_ShowHeaderLine(label, value);
    }

    void Date(TextId label, DateKind kind) {
        const Seconds time = base_.GetDate(kind);
        Msg_ShowHeaderLine(label, Date_SecsToDateText(time) + " " + Date_SecsToTimeText(time));
    }

    // For dates that an entry may lack. Date itself writes the line whatever the value is.
    void DateIfSet(TextId label, DateKind kind) {
        if (base_.GetDate(kind) > 0) Date(label, kind);
    }

    void Finish() {
        // A page without lines gets no prompt. Eight lines at four a page stop after the fourth
        // and the eighth, and the closing Finish then does nothing.
        if (row_ > top_) terminal_.WaitKeyPrompt(terminal_.columns(), bottom_);
    }

private:
    void NewPage() {
        terminal_.UseColors(ColorRole::Normal);
        terminal_.ClearLines(top_, bottom_);
        terminal_.GotoXY(1, top_);
        row_ = top_;
    }

    Terminal& terminal_;
    AreaBase& base_;
    int top_;
    int bottom_;  // of the prompt
    // The row for the next line; equal to top_ while the page is empty.
    int row_ = 0;
};

}  // namespace

void Msg_ShowHeader(Terminal& terminal, AreaBase& base, int top, int height) {
    base.OpenText();
    // Without a height the band reaches the caller's last row: 24 rows and top 3 give 22, so the
    // prompt is on row 24.
    HeaderPages pages(terminal, base, top, height > 0 ? height : terminal.callerRows() - top + 1);

    pages.Msg_ShowHeaderLine(TextId{22406}, base.GetFrom(false));
    pages.First(TextId{22408}, HeaderLine::FidoTo);
    pages.Each(TextId{22407}, HeaderLine::To);
    pages.Each(TextId{22433}, HeaderLine::CopyTo);
    pages.Msg_ShowHeaderLine(TextId{22409}, Str_Left(base.GetWholeSubject(), kTerminalColumns));
    pages.Date(TextId{22410}, DateKind::Created);
    pages.Date(TextId{22411}, DateKind::Stored);
    pages.DateIfSet(TextId{22412}, DateKind::Delete);
    pages.Msg_ShowHeaderLine(TextId{22419}, ContentName(base.GetContentType()));
    pages.Msg_ShowHeaderLine(TextId{22420}, Str_LongToText(base.GetSize()));
    pages.First(TextId{22421}, HeaderLine::Route);
    pages.First(TextId{22415}, HeaderLine::MsgId);
    pages.Each(TextId{22416}, HeaderLine::ReplyId);
    // The date of the file is shown just for an entry that names one.
    if (const std::string fileName = base.GetFileName(); !fileName.empty()) {
        pages.Msg_ShowHeaderLine(TextId{22418}, fileName);
        pages.Date(TextId{22413}, DateKind::File);
    }
    pages.First(TextId{22423}, HeaderLine::ForwardedBy);
    pages.First(TextId{22428}, HeaderLine::OrigSender);
    pages.Each(TextId{22427}, HeaderLine::OrigRecipient);
    pages.First(TextId{22429}, HeaderLine::OrigRoute);
    pages.DateIfSet(TextId{22430}, DateKind::OrigCreated);
    pages.Msg_ShowHeaderLine(TextId{22414}, Str_FixedToText(base.GetCost()));
    pages.Msg_ShowHeaderLine(TextId{22417}, Str_LongToText(base.GetPrio()));
    pages.First(TextId{22422}, HeaderLine::Error);
    pages.First(TextId{22424}, HeaderLine::Organisation);
    pages.First(TextId{22425}, HeaderLine::PostAddress);
    pages.First(TextId{22426}, HeaderLine::Phone);
    pages.First(TextId{22431}, HeaderLine::DiscussionIn);
    pages.First(TextId{22432}, HeaderLine::ReplyTo);
    pages.First(TextId{22434}, HeaderLine::Mailer);
    pages.First(TextId{22435}, HeaderLine::Keywords);
    pages.First(TextId{22436}, HeaderLine::Summary);
    pages.Finish();
}

}  // namespace vlm
