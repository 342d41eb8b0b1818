/*
 * Changes one property of each marked entry, such as its subject, its cost or a flag.
 * Walk_EntryEdit looks the function up in a table and gives the row found to EditWalker. For each
 * entry, Step checks the write right, asks if told to, lets Apply change the record in memory and
 * then stores and logs it. Apply gives no value when the entry is to stay as it is, and then
 * nothing is written.
 */
#include <algorithm>
#include <array>
#include <optional>

#include "boardui/context.h"
#include "boardui/entries/area_walker.h"
#include "comm/terminal/terminal.h"
#include "foundation/lang/lang.h"
#include "foundation/records/access.h"
#include "foundation/records/area_db.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kYes = TextId{20001};
constexpr auto kNo = TextId{20002};
constexpr auto kAskChange = TextId{24512};
constexpr auto kNoAccessWords = TextId{24515};
constexpr auto kStart = TextId{24820};
constexpr auto kLogEdited = TextId{24821};

constexpr int kSubjectLength = 60;
constexpr int kAccessWordLength = 10;

struct Function {
    EditFunction code;
    TextId name;
    std::optional<EntryFlag> flag{};
};

// A row with a flag needs nothing more, as Apply treats all flags alike. A new row without one
// needs its own branch there: whatever no branch catches is edited as a subject.
constexpr std::array<Function, 12> kFunctions{{
    {EditFunction::Subject, TextId{24500}},
    {EditFunction::AccessWord, TextId{24502}},
    {EditFunction::Cost, TextId{24501}},
    {EditFunction::Unlisted, TextId{24503}, EntryFlag::Unlisted},
    {EditFunction::Free, TextId{24504}, EntryFlag::Free},
    {EditFunction::NotAvail, TextId{24505}, EntryFlag::NotAvail},
    {EditFunction::Missing, TextId{24506}, EntryFlag::Missing},
    {EditFunction::NoTime, TextId{24507}, EntryFlag::NoTime},
    {EditFunction::Deleted, TextId{24508}, EntryFlag::Deleted},
    {EditFunction::Locked, TextId{24509}, EntryFlag::Locked},
    {EditFunction::Withheld, TextId{24510}, EntryFlag::Withheld},
    {EditFunction::Downloads, TextId{24513}},
}};

const Function* FindFunction(EditFunction code) {
    // The pointer leads into the constant table, so it stays valid for as long as the program
    // runs.
    const auto* found = std::ranges::find(kFunctions, code, &Function::code);
    return found == kFunctions.end() ? nullptr : found;
}

class EditWalker final : public AreaWalker {
public:
    EditWalker(UiContext& ui, const Function& function, const EntryEdit& edit, int row)
        : AreaWalker(ui, kStart, row), function_(function), edit_(edit) {}

private:
    bool Step(AreaBase& base, const MarkItem& mark) override {
        if (!Access_Allowed(ui_.databases, ui_.user(), base.area(), AccessOp::Write)) return false;
        const std::string number = Str_LongToText(mark.first);
        ShowNumber(mark.first);
        if (edit_.confirm) {
            const Answer answer = ui_.terminal.AskChoice3Msg(kAskChange, number, Answer::Cancel, row_);
            // The question used the row of the progress text, which is therefore shown again.
            ShowStart();
            if (answer != Answer::Yes) return false;
        }
        // Apply changes the open entry only in memory. The log line waits for RewriteHeader, so a
        // change that could not be stored is not reported as made.
        const auto value = Apply(base);
        if (!value || !base.RewriteHeader()) return false;
        LogEntry(kLogEdited, {Str_Trim(Lang_Text(function_.name)), *value, Area_NumberText(mark.area), number});
        return true;
    }

    std::string Text(const std::string& preset, int length, LetterCase letters) {
        // A text given beforehand goes to all entries as it stands; length and letter case apply
        // to typed text alone.
        if (!edit_.text.empty()) return edit_.text;
        std::string typed = ui_.terminal.AskTextMsg(function_.name, ":", preset, length, letters, row_);
        ShowStart();
        return typed;
    }

    // Gives the value as the log shows it; nothing when the entry is to stay as it is.
    std::optional<std::string> Apply(AreaBase& base) {
        if (function_.flag) {
            base.SetFlag(*function_.flag, edit_.on);
            return Lang_Text(edit_.on ? kYes : kNo);
        }
        if (function_.code == EditFunction::Cost) {
            base.SetCost(edit_.amount);
            return Str_FixedToText(edit_.amount);
        }
        if (function_.code == EditFunction::Downloads) {
            base.SetDownloads(edit_.number);
            return Str_LongToText(edit_.number);
        }
        if (function_.code == EditFunction::AccessWord) {
            const std::string word = Text(base.GetFirstKeyword(), kAccessWordLength, LetterCase::Upper);
            // An empty answer means no change, so a word cannot be removed this way.
            if (word.empty()) return std::nullopt;
            base.SetFirstKeyword(word);
            // Read back because not every base can keep an access word. The log gets only stars,
            // six of them for SESAME.
            if (!base.GetFirstKeyword().empty()) return std::string(word.size(), '*');
            Error(kNoAccessWords);
            return std::nullopt;
        }
        // The text is opened before the old subject is read, since that is offered as the preset
        // to edit.
        base.OpenText();
        const std::string subject = Text(base.GetWholeSubject(), kSubjectLength, LetterCase::AsTyped);
        if (subject.empty()) return std::nullopt;
        base.SetSubject(subject);
        return subject;
    }

    const Function& function_;
    // Held by reference, as is the table row, so the caller's EntryEdit must outlive the walk.
    const EntryEdit& edit_;
};

}  // namespace

TextId EntryEdit_TextNumber(EditFunction function) {
    const Function* found = FindFunction(function);
    return found ? found->name : TextId{};
}

bool Walk_EntryEdit(UiContext& ui, MarkList& marks, const EntryEdit& edit, int row) {
    // An unknown function ends here with false, before any entry is touched.
    const Function* function = FindFunction(edit.function);
    return function != nullptr && EditWalker(ui, *function, edit, row).Run(marks);
}

}  // namespace vlm
