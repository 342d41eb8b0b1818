/*
 * Lets a caller name and describe one upload, and checks its area, name and dupes.
 * Upload_EditDescription runs a Form, which edits one field at a time and writes straight into the
 * caller's UploadDescription, so changes stay there even when the form is given up. The labels
 * come from Upload_DrawForm, which the form does not call, so they have to be on the screen before
 * it starts.
 */
#include "boardui/transfers/upload_form.h"

#include <algorithm>

#include "areas/file_dupes.h"
#include "boardui/common/dialog.h"
#include "boardui/compose/targets.h"
#include "boardui/context.h"
#include "comm/terminal/input_error.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/dos_names.h"
#include "foundation/records/databases.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kNoFileArea = TextId{21103};
constexpr auto kAreaReadOnly = TextId{21110};
constexpr auto kHeadLine = TextId{24700};
constexpr auto kFormTitle = TextId{24719};
constexpr auto kNameLabel = TextId{24720};
constexpr auto kSizeLabel = TextId{24721};
constexpr auto kAreaLabel = TextId{24722};
constexpr auto kDescriptionLabel = TextId{24723};
constexpr auto kAskComplete = TextId{24724};
constexpr auto kDupe = TextId{24729};
constexpr auto kInvalidName = TextId{24733};

// A field's number is also its distance from the form's first row.
constexpr int kNameField = 1;
constexpr int kAreaField = 2;
// Fields 3 to 7 are the description lines: field 3 is lines[0] and field 7 is lines[4]. The
// array's size and kLastField have to change together.
constexpr int kFirstLineField = 3;
constexpr int kLastField = 7;

constexpr int kFieldColumn = 14;
constexpr int kSizeLabelColumn = 29;
constexpr int kSizeColumn = 36;
constexpr std::size_t kBaseLength = 8;
constexpr int kNameLength = 12;
constexpr int kAreaLength = 64;
// From column 14, 65 characters end in column 78, which still fits a screen of 80.
constexpr int kLineLength = 65;

constexpr int RowOf(int field) { return kFirstDialogRow + field; }

class Form {
public:
    Form(UiContext& ui, FileDupeDb& dupes, UploadDescription& file, std::string_view defaultArea)
        : ui_(ui), terminal_(ui.terminal), dupes_(dupes), file_(file), defaultArea_(defaultArea) {}

    // A file that came with its name is described first.
    bool Run() {
        for (int field = file_.name.empty() ? kNameField : kFirstLineField; terminal_.Online();) {
            const KeyCode key = field == kNameField ? EditName() : field == kAreaField ? EditArea() : EditLine(field);
            if (key != kKeyDown) {
                // Any key but Down goes back a field, so a file that started at its first line can
                // still reach its area and name.
                field = std::max(field - 1, kNameField);
            } else if (field < kFirstLineField || (field < kLastField && !LineOf(field).empty())) {
                ++field;
            } else {
                // Down on an empty description line ends the form, as it does on the last line,
                // filled or not. With fields 3 and 4 filled and 5 empty, the question comes at 5.
                const Answer answer = terminal_.AskChoice3Msg(kAskComplete, {}, Answer::Yes, kUploadQuestionRow);
                Dialog_ClearRows(terminal_, kUploadQuestionRow, kUploadQuestionRow);
                // No starts over at the name with the text kept; the third answer gives up.
                if (answer != Answer::No) return answer == Answer::Yes;
                field = kNameField;
            }
        }
        return false;
    }

private:
    std::string& LineOf(int field) { return file_.lines.at(static_cast<std::size_t>(field - kFirstLineField)); }

    KeyCode Edit(int field, std::string& text, int length, LetterCase letters) {
        const KeyCode key = terminal_.EditText(kFieldColumn, RowOf(field), text, length, letters);
        // A field of blanks becomes empty, which Run takes as the end of the description. The
        // padding below wipes what the trimmed text no longer covers.
        text = Str_Trim(text);
        terminal_.UseColors(ColorRole::Normal);
        terminal_.WriteAt(kFieldColumn, RowOf(field), Str_PadRight(text, length));
        return key;
    }

    KeyCode EditLine(int field) { return Edit(field, LineOf(field), kLineLength, LetterCase::AsTyped); }

    KeyCode EditName() {
        while (true) {
            const KeyCode key = Edit(kNameField, file_.name, kNameLength, LetterCase::Upper);
            // An empty name leaves with any key and unchecked, so the form can be accepted without
            // a name.
            if (file_.name.empty()) return key;
            if (!Upload_IsValidName(file_.name)) {
                Dialog_ShowError(terminal_, kInvalidName, {std::string_view(file_.name)}, kUploadQuestionRow);
            } else if (!Upload_RefuseDupe(terminal_, dupes_, file_)) {
                return key;
            }
        }
    }

    // The field is left only with an area that it shows as it will be used.
    KeyCode EditArea() {
        while (true) {
            const std::string shown = file_.area.name;
            std::string typed = shown;
            const KeyCode key = Edit(kAreaField, typed, kAreaLength, LetterCase::Upper);
            // Without this return, a refused area would be asked for again and again once the
            // connection is lost.
            if (!terminal_.Online()) return key;
            if (const auto area = Upload_CheckArea(ui_, typed.empty() ? defaultArea_ : typed)) {
                file_.area = *area;
                // A typed number or an emptied field goes round once more, so that the caller sees
                // the resolved name. Only a pass that leaves that name untouched returns.
                if (area->name == shown && typed == shown) return key;
            } else {
                terminal_.ShowPendingError(kUploadQuestionRow);
                Dialog_ClearRows(terminal_, kUploadQuestionRow, kUploadQuestionRow);
            }
        }
    }

    UiContext& ui_;
    Terminal& terminal_;
    FileDupeDb& dupes_;
    UploadDescription& file_;
    std::string_view defaultArea_;
};

}  // namespace

std::optional<UploadArea> Upload_CheckArea(UiContext& ui, std::string_view nameOrNumber) {
    const auto name = Target_Check(ui, nullptr, nameOrNumber, {.fileAreas = true});
    if (!name) return std::nullopt;
    auto store = Area_ReadAny(ui.databases, *name);
    // A number above 0 in uploadArea sends the file to that area, unless the user has Own access
    // to the chosen one. Only one such step is followed.
    if (store && Str_TextToLong(store->uploadArea) > 0 &&
        !Access_Allowed(ui.databases, ui.user(), *store, AccessOp::Own)) {
        store = Area_ReadAny(ui.databases, store->uploadArea.str());
    }
    // The storing area has to pass this test, but the name returned, or put into the error, is
    // that of the chosen one.
    if (store && Area_IsFileArea(*store) && !store->onCdRom) return UploadArea{*name, *store};
    Inp_SetErrorMsg(store && Area_IsFileArea(*store) ? kAreaReadOnly : kNoFileArea, *name);
    return std::nullopt;
}

// The name is split and joined again and must come out unchanged, so whatever the split drops
// makes it invalid. README.TXT passes with a base of 6 characters; LONGFILENAME.TXT fails with 12.
bool Upload_IsValidName(std::string_view name) {
    const std::string base = Dos_ExtractBase(name);
    const std::string extension = Dos_ExtractExt(name);
    return Dos_IsValidName(name) && !base.empty() && base.size() <= kBaseLength && Dos_SafeDeviceName(base) == base &&
           !Str_Contains(extension, ".") && name == (extension.empty() ? base : base + "." + extension);
}

void Upload_ShowHead(Terminal& terminal) { Dialog_NewScreen(terminal, kHeadLine); }

void Upload_DrawForm(Terminal& terminal, const UploadDescription& file) {
    Dialog_ClearRows(terminal, kFirstDialogRow, kUploadQuestionRow);
    terminal.ShowMsgNum(MessageKind::Info, kFormTitle, {}, kFirstDialogRow);
    terminal.UseColors(ColorRole::Emphasis, ColorRole::NormalBack);
    terminal.WriteMsgAt(1, RowOf(kNameField), kNameLabel);
    if (file.size > 0) terminal.WriteMsgAt(kSizeLabelColumn, RowOf(kNameField), kSizeLabel);
    terminal.WriteMsgAt(1, RowOf(kAreaField), kAreaLabel);
    terminal.WriteMsgAt(1, RowOf(kFirstLineField), kDescriptionLabel);
    terminal.UseColors(ColorRole::Normal);
    if (file.size > 0) terminal.WriteAt(kSizeColumn, RowOf(kNameField), Str_LongToText(file.size));
    terminal.WriteAt(kFieldColumn, RowOf(kNameField), file.name);
    terminal.WriteAt(kFieldColumn, RowOf(kAreaField), file.area.name);
}

bool Upload_EditDescription(UiContext& ui, FileDupeDb& dupes, UploadDescription& file, std::string_view defaultArea) {
    return Form(ui, dupes, file, defaultArea).Run();
}

bool Upload_RefuseDupe(Terminal& terminal, FileDupeDb& dupes, const UploadDescription& file) {
    const AreaRec& area = file.area.store;
    // The search uses the number and dupeCheck setting of the area that stores the file, not of
    // the one chosen.
    if (!FileDupe_Find(dupes, file.name, Area_Number(area), area.dupeCheck)) return false;
    Dialog_ShowError(terminal, kDupe, {std::string_view(file.name)}, kUploadQuestionRow);
    return true;
}

}  // namespace vlm
