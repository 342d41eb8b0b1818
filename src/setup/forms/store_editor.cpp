/*
 * Leads the sysop through adding, changing and deleting records of an indexed database.
 * StoreEditor joins a RecordStore, which checks and stores, with the record form, which edits a
 * copy; the store is called after the form was accepted. Records come from a list window, or by
 * name through LookUp. Areas, users and systems have their own questions from the language file,
 * and the other databases use fixed texts or none. Store_SystemFromUser combines two stores to
 * turn a user into the sysop of a new system.
 */
#include "setup/forms/store_editor.h"

#include "foundation/lang/lang.h"
#include "foundation/records/system_db.h"
#include "foundation/records/user_rec.h"
#include "foundation/util/strings.h"
#include "setup/forms/record_form.h"
#include "setup/forms/table_dialog.h"
#include "setup/ui/dialogs.h"

namespace vlm {
namespace {

using namespace ui;

constexpr int kNameHistory = 1;
// Names of sysops are remembered in a list apart from the names asked for when editing or
// deleting.
constexpr int kSysopHistory = 3;
constexpr int kLongestName = 40;
constexpr int kLongestAreaName = 64;

// Asking for a record by its name.
struct LookUpTexts {
    TextId title;
    TextId prompt;
    TextId notFoundBefore;
    TextId notFoundAfter;
    // Users and systems keep this default; areas replace it with their longer limit.
    int maxLength = kLongestName;
    int historyList = kNameHistory;
};

// The constants below fill this by position, so a member that is moved or inserted here shifts
// their texts without an error, as most have the same type.
struct StoreTexts {
    TextId notAdded;
    LookUpTexts edit;
    TextId saveQuestion;
    LookUpTexts remove;
    TextId removeQuestion;
};

constexpr StoreTexts kAreaTexts{
    TextId{36278}, {TextId{36299}, TextId{36302}, TextId{36308}, TextId{36311}, kLongestAreaName},
    TextId{36305}, {TextId{36284}, TextId{36287}, TextId{36293}, TextId{36296}, kLongestAreaName},
    TextId{36290},
};
constexpr StoreTexts kUserTexts{
    TextId{36281}, {TextId{36329}, TextId{36332}, TextId{36338}, TextId{36341}},
    TextId{36335}, {TextId{36314}, TextId{36317}, TextId{36323}, TextId{36326}},
    TextId{36320},
};
constexpr StoreTexts kSystemTexts{
    TextId{36275}, {TextId{36359}, TextId{36362}, TextId{36368}, TextId{36371}},
    TextId{36365}, {TextId{36344}, TextId{36347}, TextId{36353}, TextId{36356}},
    TextId{36350},
};
constexpr LookUpTexts kSysopTexts{TextId{36260}, TextId{36263}, TextId{36269},
                                  TextId{36272}, kLongestName,  kSysopHistory};
constexpr TextId kSystemOfUserNotAdded{36266};

// Null for the databases that only their list windows reach.
const StoreTexts* TextsOf(StoreId id) {
    if (id == StoreId::Areas) return &kAreaTexts;
    if (id == StoreId::Users) return &kUserTexts;
    return id == StoreId::Systems ? &kSystemTexts : nullptr;
}

std::optional<std::string> LookUp(Application& app, const RecordStore& store, const LookUpTexts& texts) {
    // Cancelling and entering nothing but blanks both end as an empty name, and both leave
    // quietly.
    const std::string name = Str_Trim(
        AskText(app, {Lang_SysText(texts.title), Lang_SysText(texts.prompt), texts.maxLength, texts.historyList})
            .value_or(""));
    if (name.empty()) return std::nullopt;
    auto record = store.Find(name);
    // The message is made of two texts with the name between them. The empty result then tells the
    // caller to stop.
    if (!record) ShowNote(app, Lang_SysText(texts.notFoundBefore) + name + Lang_SysText(texts.notFoundAfter));
    return record;
}

void FillFromUser(SystemRec& system, const UserRec& user) {
    std::string name = user.name.str();
    // Sys_CheckName is asked about one character at a time, and each one that it refuses is
    // dropped, so the name can come out shorter than the user's, or even empty.
    std::erase_if(name, [](char c) { return !Sys_CheckName({&c, 1}); });
    system.shortName = name;
    system.netName = name;
    system.description = user.realName;
    system.sysops.front() = user.name;
    system.localSysop = true;
    system.phones.front().number = user.dataPhone;
    system.readLevel = user.readLevel;
    system.writeLevel = user.writeLevel;
    system.readMasks = user.readMasks;
    system.writeMasks = user.writeMasks;
}

}  // namespace

StoreEditor::StoreEditor(Application& app, Board& board, StoreId id)
    : app_(app), board_(board), id_(id), store_(Store_Create(board, id)) {}

std::optional<std::string> StoreEditor::PickTemplate() const {
    const auto file = store_->info().templates;
    // Three results are told apart: no value if the sysop cancelled, 0 if there is no file of
    // templates or it is empty, and otherwise the template's number.
    const auto number = file ? Table_Pick(app_, board_, *file, "Choose a template") : 0;
    if (!number) return std::nullopt;
    // Without a template, or with one that cannot be read, Fresh is given an empty text.
    return store_->Fresh(*number > 0 ? RecordFile(board_, *file).Read(*number).value_or("") : "");
}

// The rows and the check both refer to `edit`, so the check sees the record as it stands at OK.
// After a cancelled form edit.after may hold changes and should be dropped.
bool StoreEditor::RunForm(const std::string& title, RecordEdit& edit) const {
    return Form_Run(app_,
                    {title, Form_Pages(board_, store_->fields(), edit.after), [&] { return store_->Check(edit); }});
}

std::optional<std::string> StoreEditor::Add() const {
    const auto fresh = PickTemplate();
    if (!fresh) return std::nullopt;
    // `before` stays empty, since nothing is stored yet.
    RecordEdit edit{.after = *fresh};
    if (!RunForm("New " + Str_Lower(store_->info().noun), edit)) return std::nullopt;
    // The store can still fail after its check has passed, so the result is tested again.
    if (store_->Add(edit.after)) return edit.after;
    const StoreTexts* texts = TextsOf(id_);
    ShowError(app_, texts != nullptr ? Lang_SysText(texts->notAdded) : "The record cannot be stored.");
    return std::nullopt;
}

std::optional<std::string> StoreEditor::Edit(const std::string& record) const {
    RecordEdit edit{record, record};
    if (!RunForm(std::string(store_->info().noun) + ' ' + store_->NameOf(record), edit)) return std::nullopt;
    // Databases with texts of their own ask once more before saving. Trimming removes the line
    // break that would lead the question when there is no warning.
    if (const StoreTexts* texts = TextsOf(id_)) {
        if (!AskYesNo(app_, Str_Trim(store_->Warning(edit) + '\n' + Lang_SysText(texts->saveQuestion))))
            return std::nullopt;
    }
    const Refusal refusal = store_->Change(edit);
    // The caller gets the new contents, since the record it passed in is now out of date.
    if (!refusal) return edit.after;
    ShowError(app_, *refusal);
    return std::nullopt;
}

void StoreEditor::Delete(const std::string& record) const {
    const StoreTexts* texts = TextsOf(id_);
    const std::string question = texts != nullptr ? Lang_SysText(texts->removeQuestion) : "Delete this record?";
    if (!AskYesNo(app_, store_->NameOf(record) + '\n' + question)) return;
    if (const Refusal refusal = store_->Delete(record)) ShowError(app_, "Nothing has been deleted. " + *refusal);
}

void StoreEditor::EditByName() const {
    // TextsOf is not tested for null here, so the editor must be one for areas, users or systems.
    if (const auto record = LookUp(app_, *store_, TextsOf(id_)->edit)) Edit(*record);
}

void StoreEditor::DeleteByName() const {
    if (const auto record = LookUp(app_, *store_, TextsOf(id_)->remove)) Delete(*record);
}

void Store_SystemFromUser(Application& app, Board& board) {
    const auto users = Store_Create(board, StoreId::Users);
    const StoreEditor systems(app, board, StoreId::Systems);
    const auto stored = LookUp(app, *users, kSysopTexts);
    // Without a user no template is asked for, and `fresh` is then empty too. Past the next line
    // both values are therefore present.
    const auto fresh = stored ? systems.PickTemplate() : std::nullopt;
    if (!fresh) return;

    auto user = Record_As<UserRec>(*stored);
    auto system = Record_As<SystemRec>(*fresh);
    FillFromUser(system, user);
    // The filled-in values are proposals: the form shows them and the sysop may still change them.
    RecordEdit edit{.after = Record_Bytes(system)};
    if (!systems.RunForm("New system of " + user.name.str(), edit)) return;
    // The system is stored before the user is touched, so a failure here leaves the user without
    // the new right.
    if (!systems.store().Add(edit.after)) return ShowError(app, Lang_SysText(kSystemOfUserNotAdded));
    user.mayWriteNetMail = true;
    // The stored record serves as `before`, and differs from the new one in this one right.
    if (const Refusal refusal = users->Change({*stored, Record_Bytes(user)})) ShowError(app, *refusal);
}

}  // namespace vlm
