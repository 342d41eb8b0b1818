/*
 * Decides whether an entry may be shown and puts it on the screen below a title. Msg_Display and
 * File_Display hand their own set of texts to BeginDisplay, which asks for a number if none was
 * given, moves the base to the entry and fills in the missing parts of the place. The drawing
 * functions then work on whatever entry is current in the base, so the seek has to succeed before
 * them. The place is passed by value, so what is filled in does not reach the caller.
 */
#include "boardui/display/entry_display.h"

#include <optional>
#include <string>

#include "areas/area_base.h"
#include "areas/entry_access.h"
#include "boardui/context.h"
#include "comm/terminal/input_error.h"
#include "comm/terminal/terminal.h"
#include "foundation/lang/lang.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr int kNumberDigits = 8;

struct DisplayTexts {
    TextId question;
    TextId title;
    TextId beyondCount;
    TextId deleted;
    TextId unreachable;
    // Empty in the message texts, so a message display also accepts an entry that holds a file.
    std::optional<TextId> notBinary{};
};

constexpr DisplayTexts kMessageTexts{TextId{22401}, TextId{22402}, TextId{22403}, TextId{22404}, TextId{22405}};
constexpr DisplayTexts kFileTexts{TextId{22301}, TextId{22302}, TextId{22303},
                                  TextId{22304}, TextId{22305}, TextId{22317}};

// The order matters: the deleted flag and the right to read are those of the current entry, so the
// seek must have worked before them. An entry that the caller may not read gets the same text as
// one that cannot be reached.
std::optional<TextId> RefusalOf(UiContext& ui, AreaBase& base, std::int32_t number, const DisplayTexts& texts) {
    if (number > base.Count()) return texts.beyondCount;
    if (!base.SeekExactly(number)) return texts.unreachable;
    if (base.IsDeleted()) return texts.deleted;
    if (!Entry_MayRead(ui.databases, ui.user(), base)) return texts.unreachable;
    return base.GetContentType() == ContentType::Binary ? std::nullopt : texts.notBinary;
}

bool SeekEntry(UiContext& ui, AreaBase& base, std::int32_t number, const DisplayTexts& texts) {
    const auto refusal = RefusalOf(ui, base, number, texts);
    if (refusal) Inp_SetErrorMsg(*refusal, Str_LongToText(number));
    return !refusal;
}

// Makes the entry the current one, shows the title and completes the place.
bool BeginDisplay(UiContext& ui, AreaBase& base, std::int32_t number, DisplayPlace& place, const DisplayTexts& texts) {
    Terminal& terminal = ui.terminal;
    if (number <= 0) {
        terminal.ShowMsgNum(MessageKind::Info, texts.question, "", place.questionRow);
        number = terminal.InputNumber(0, 0, kNumberDigits, number);
        // Leaving the question without a positive number is no refusal, so no error is set here.
        if (number <= 0) return false;
    }
    if (!SeekEntry(ui, base, number, texts)) return false;

    // A title row above 1 means a part of the screen, where the question has to be wiped.
    // Otherwise the screen is cleared and the title row becomes 2, so the entry starts on row 3.
    if (place.titleRow > 1) {
        if (place.questionRow > 0) terminal.ShowMessage(MessageKind::Normal, "", place.questionRow);
        terminal.UseColors(ColorRole::Header);
        terminal.WriteMsgLineAt(1, place.titleRow, texts.title);
    } else {
        terminal.ClearScreen();
        terminal.ShowTimeLine(Lang_Text(texts.title));
        place.titleRow = 2;
    }
    // With 24 rows and the title on row 2 this gives 22, the rows 3 to 24.
    if (place.height <= 0) place.height = terminal.callerRows() - place.titleRow;
    return true;
}

}  // namespace

bool File_SeekEntry(UiContext& ui, AreaBase& base, std::int32_t number) {
    return SeekEntry(ui, base, number, kFileTexts);
}

bool Msg_Display(UiContext& ui, AreaBase& base, std::int32_t number, DisplayPlace place) {
    if (!BeginDisplay(ui, base, number, place, kMessageTexts)) return false;
    Msg_ShowHeader(ui.terminal, base, place.titleRow + 1, place.height);
    return true;
}

bool File_Display(UiContext& ui, AreaBase& base, std::int32_t number, DisplayPlace place) {
    if (!BeginDisplay(ui, base, number, place, kFileTexts)) return false;
    const int top = place.titleRow + 1;
    ui.terminal.UseColors(ColorRole::Normal);
    // Clears what the form itself does not cover: with the title on row 2 and a height of 22, the
    // form takes rows 3 to 19 and rows 20 to 24 are cleared.
    ui.terminal.ClearLines(top + kFileFormRows, place.titleRow + place.height);
    Entry_ShowLabels(ui.terminal, base, top);
    Entry_ShowValues(ui.terminal, base, top);
    // Keeps the form on the screen until a key is pressed.
    ui.terminal.GetKey();
    return true;
}

}  // namespace vlm
