/*
 * Walks through marked entries that may lie in many areas, and hands each one that can be found
 * and read to the Step of a derived class. Run takes the marks in order; SeekEntry opens the area
 * and places the base on the entry before Step sees it. A row below 1 turns the progress display
 * off. DownloadWalker adds the question for the access word and keeps a list of what was taken,
 * which its later checks build on.
 */
#include "boardui/entries/area_walker.h"

#include "areas/entry_access.h"
#include "boardui/common/dialog.h"
#include "boardui/context.h"
#include "comm/terminal/terminal.h"
#include "foundation/lang/lang.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kAskAccessWord = TextId{24800};
constexpr auto kWrongAccessWord = TextId{24801};
constexpr auto kAskFileAccessWord = TextId{24802};

constexpr int kAccessWordLength = 20;
constexpr int kNumberWidth = 8;

}  // namespace

bool AreaWalker::Run(MarkList& marks) {
    ShowStart();
    bool done = false;
    for (auto mark = marks.SeekSel(1); mark && ui_.terminal.Online(); mark = marks.StepSel()) {
        // An entry that is gone or closed to the user is passed over, and the walk goes on.
        if (AreaBase* base = SeekEntry(*mark)) done |= Step(*base, *mark);
    }
    return done;
}

AreaBase* AreaWalker::OpenArea(std::int32_t id) {
    if (id != currentArea_) CloseArea();
    currentArea_ = id;
    // The place is made even when opening fails. The null then answers for further marks of the
    // same area without another try.
    const auto [place, isNew] = open_.try_emplace(id);
    if (const std::string name = isNew ? Base_IdText(ui_.board, ui_.user(), id) : ""; !name.empty()) {
        place->second = Base_OpenForReader(ui_.databases, ui_.user(), name, OpenMode::Single);
    }
    return place->second.get();
}

void AreaWalker::CloseArea() {
    const auto place = open_.find(currentArea_);
    // Erases a failed opening too, so a later return to that area tries again.
    if (place != open_.end() && !(place->second && place->second->kind() == BaseKind::FilesBbs)) open_.erase(place);
}

AreaBase* AreaWalker::SeekEntry(const MarkItem& mark) {
    AreaBase* base = OpenArea(mark.area);
    // The right to read is judged on the base's current entry, so the seek must come first.
    return base && base->SeekExactly(mark.first) && Entry_MayRead(ui_.databases, ui_.user(), *base) ? base : nullptr;
}

void AreaWalker::ShowStart() {
    if (row_ < 1) return;
    ui_.terminal.ShowMsgNum(MessageKind::Info, startText_, {}, row_);
    // The number goes right behind the start text, wherever that ends.
    numberColumn_ = ui_.terminal.WhereX();
}

void AreaWalker::ShowNumber(std::int32_t number) {
    // The padding to 8 wipes a longer number: "99" after "1234" leaves no digits behind.
    if (row_ > 0) ui_.terminal.WriteAt(numberColumn_, row_, Str_PadRight(Str_LongToText(number), kNumberWidth));
}

void AreaWalker::Error(TextId text) {
    Dialog_ShowError(ui_.terminal, text, {}, row_);
    ShowStart();
}

void AreaWalker::LogEntry(TextId text, std::initializer_list<std::string_view> values) {
    Lang_LogText(text, values, 0, LogCategory::Bbs);
}

bool DownloadWalker::Confirm(AreaBase& base) {
    const std::string word = base.GetFirstKeyword();
    if (word.empty()) return true;
    const std::string number = Str_LongToText(base.CurNum());
    const bool binary = base.GetContentType() == ContentType::Binary;
    const std::string typed = ui_.terminal.AskTextMsg(binary ? kAskFileAccessWord : kAskAccessWord,
                                                      binary ? number + " " + Log_Group(base.GetFileName()) : number,
                                                      {}, kAccessWordLength, LetterCase::AsTyped, row_);
    // The case counts. An empty answer fails, because entries without a word have already passed
    // above.
    if (typed == word) {
        // The question has overwritten the row of the start text; Error restores it by itself.
        ShowStart();
    } else {
        Error(kWrongAccessWord);
    }
    return typed == word;
}

bool DownloadWalker::Walk_CheckDownloadMark(AreaBase& base) {
    // The word comes first, so a wrong one ends the check before the costs are looked at.
    return checks_ == WalkChecks::None ||
           (Confirm(base) && Entry_CheckDownload(ui_.databases, ui_.caller, base, taken_) == DownloadCheck::Allowed);
}

MarkValues DownloadWalker::Take(AreaBase& base) {
    // The result is dropped on purpose: what counts is whether the entry now stands in taken_. If
    // it doesn't, the values of an empty item are given. The base must still be on the entry.
    static_cast<void>(Entry_Mark(ui_.databases, ui_.caller, base, taken_));
    return taken_.GetItem(base.areaNumber(), base.CurNum()).value_or(MarkItem{}).values;
}

}  // namespace vlm
