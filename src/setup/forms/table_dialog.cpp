/*
 * Edits tables whose records are known by their number, counted from 1. TableEditor shows the
 * numbered names in a list; each button or choice runs Do, which reads the record afresh, opens
 * the form on a copy and writes it after OK, and then the list is filled again. CD-ROMs take extra
 * steps: a signature is read from the volume, and deleting or switching one also works on its
 * areas. Table_Pick offers the same list for a plain choice.
 */
#include "setup/forms/table_dialog.h"

#include <algorithm>

#include "areas/cd_roms.h"
#include "foundation/io/dos_names.h"
#include "foundation/records/databases.h"
#include "foundation/records/table_recs.h"
#include "foundation/util/strings.h"
#include "setup/data/tables.h"
#include "setup/forms/record_form.h"
#include "setup/ui/application.h"
#include "setup/ui/controls.h"
#include "setup/ui/dialogs.h"

namespace vlm {
namespace {

using namespace ui;

constexpr int kTableHelp = 102;
constexpr int kWidth = 66;
constexpr int kHeight = 17;

// A name's place in the list plus one is its record number, so nameless records must keep their
// line. The third record without a name reads " 3  (no name)".
std::vector<std::string> NumberedNames(const TableKind& kind, const RecordFile& file) {
    std::vector<std::string> items;
    for (const std::string& name : Table_Names(kind, file)) {
        items.push_back(Str_PadLeft(std::to_string(items.size() + 1), 2) + "  " + (name.empty() ? "(no name)" : name));
    }
    return items;
}

// Changes nothing and gives false when the root directory is not set or yields no signature.
bool TakeSignature(const Board& board, std::string& record) {
    auto volume = Record_As<CdRomRec>(record);
    const auto signature = volume.rootDir.empty() ? std::nullopt : CdDirSignature(board, volume.rootDir);
    if (!signature) return false;
    volume.signatureSize = signature->size;
    volume.signatureCrc = signature->crc;
    volume.signatureFiles = signature->files;
    volume.signatureDirs = signature->directories;
    // The bytes are copied into the existing string, which must be at least as long as the record
    // type. An open form refers to this string and so shows the new values.
    std::ranges::copy(BytesOf(volume), record.begin());
    return true;
}

void ChangeVolume(Application& app, const Board& board, int number, CdChange change) {
    Databases databases(board);
    const bool changed = SetCdArea(databases, number, change);
    // The databases are closed before the message waits for an answer.
    databases.CloseAll();
    if (!changed) ShowError(app, "The CD-ROM or one of its areas could not be changed.");
}

class TableEditor {
public:
    TableEditor(Application& app, const Board& board, DbFileId id, int port)
        : app_(app), board_(board), kind_(Table_Kind(id)), file_(board, id, port) {}

    void Add() const { AddFrom(kind_.fresh(board_)); }

    void ShowList(TableAction onEnter) const {
        Dialog dialog(app_, app_.Centered(kWidth, kHeight),
                      std::string(kind_.title) + " (" + Dos_ExtractName(file_.path()) + ')');
        dialog.SetHelpContext(kTableHelp);
        auto& list = dialog.Add<ListBox>(Rect{2, 2, kWidth - 4, kHeight - 5}, NumberedNames(kind_, file_));
        // Makes the callback for a button or for choosing a row. It keeps a reference to the list,
        // which is valid because it runs while the dialog exists.
        const auto doing = [&](TableAction action) {
            return [this, &list, action] {
                const int count = file_.Count();
                Do(action, list.selected() + 1);
                // If the table grew, the new record is selected: with 5 records before, that is
                // number 6 at position 5. Otherwise the selection stays where it was.
                list.SetItems(NumberedNames(kind_, file_), file_.Count() > count ? count : list.selected());
            };
        };
        dialog.AddButtons({{"~E~dit", doing(TableAction::Edit)},
                           {"~N~ew", doing(TableAction::Add)},
                           {"~C~opy", doing(TableAction::Copy)},
                           {"~D~elete", doing(TableAction::Delete)},
                           dialog.Ending("Close", cmd::kCancel)});
        list.OnChoose(doing(onEnter));
        dialog.OnEnter(doing(TableAction::Add));
        dialog.Run();
    }

private:
    bool IsCdRom() const { return kind_.file == DbFileId::CdRom; }

    void Do(TableAction action, int number) const {
        if (action == TableAction::Add) return Add();
        // Adding needs no record and is done above; for the others an empty table or a number that
        // cannot be read ends here without a message.
        const auto record = file_.Read(number);
        if (!record) return;
        if (action == TableAction::Edit) Edit(number, *record);
        if (action == TableAction::Copy) AddFrom(*record);
        if (action == TableAction::Delete) Delete(number, *record);
    }

    bool RunForm(int number, RecordEdit& edit) const {
        FormSpec form{std::string(kind_.noun) + ' ' + std::to_string(number),
                      Form_Pages(board_, kind_.fields(), edit.after)};
        if (IsCdRom()) {
            form.actionLabel = "Read ~s~ignature";
            // The button works on edit.after, the string that the form's rows show, and Cancel
            // discards its result with everything else.
            form.action = [&] {
                if (TakeSignature(board_, edit.after)) return ShowNote(app_, "The volume's signature has been read.");
                ShowError(app_, "The root directory is missing or empty.");
            };
        }
        if (!Form_Run(app_, std::move(form))) return false;
        // A signature that was stored must survive a change made while another volume is in the drive.
        if (IsCdRom() && Record_As<CdRomRec>(edit.after).rootDir != Record_As<CdRomRec>(edit.before).rootDir.view()) {
            // The result is ignored: if the new root gives no signature, the previous values stay.
            TakeSignature(board_, edit.after);
        }
        return true;
    }

    void Report(bool written) const {
        if (!written) ShowError(app_, file_.path() + " cannot be written.");
    }

    void AddFrom(const std::string& pattern) const {
        // Append puts the record behind the last one, so this is the number it will have.
        const int number = file_.Count() + 1;
        RecordEdit edit{pattern, pattern};
        // Some tables also store the number inside the record. A copy of number 2 in a table of 5
        // would otherwise still say 2 and not 6. The number is set before the form opens, so the
        // form shows it.
        if (const Field* own = kind_.fields().Find("number"); own != nullptr && own->kind == FieldKind::Number) {
            own->SetNumber(edit.after, number);
        }
        if (RunForm(number, edit)) Report(file_.Append(edit.after));
    }

    void Edit(int number, const std::string& record) const {
        RecordEdit edit{record, record};
        if (RunForm(number, edit)) Report(file_.Change(number, edit, kind_.fields()));
    }

    void Delete(int number, const std::string& record) const {
        const std::string what =
            std::to_string(number) + ", \"" + kind_.fields().Find(kind_.nameField)->Show(record) + '"';
        if (!AskYesNo(app_, "Delete number " + what + (IsCdRom() ? ", and all areas that lie on it?" : "?"))) return;
        // A CD-ROM does not go through file_, because its areas have to go with it; ChangeVolume
        // shows its own error.
        if (IsCdRom()) return ChangeVolume(app_, board_, number, CdChange::Delete);
        Report(file_.Delete(number, kind_.fresh(board_)));
    }

    Application& app_;
    const Board& board_;
    const TableKind& kind_;
    RecordFile file_;
};

}  // namespace

void Table_Work(Application& app, const Board& board, DbFileId id, int port, TableAction action) {
    const TableEditor editor(app, board, id, port);
    // Adding opens the form at once. Any other action opens the list and becomes what choosing a
    // row does.
    if (action == TableAction::Add) {
        editor.Add();
    } else {
        editor.ShowList(action);
    }
}

// Gives 0 for an empty table, no value if cancelled, and otherwise a number from 1. `selected`
// counts from 1 too, hence the steps between numbers and list positions.
std::optional<int> Table_Pick(Application& app, const Board& board, DbFileId id, std::string title, int selected) {
    const auto items = NumberedNames(Table_Kind(id), RecordFile(board, id));
    if (items.empty()) return 0;
    const auto picked = PickFromList(app, std::move(title), items, selected - 1);
    return picked ? std::optional(*picked + 1) : std::nullopt;
}

void Table_SwitchCdRom(Application& app, const Board& board, bool active) {
    const auto number = Table_Pick(app, board, DbFileId::CdRom, active ? "Activate CD-ROM" : "Deactivate CD-ROM");
    // An optional without a value is not equal to 0, so a cancelled choice passes this line and
    // then does nothing.
    if (number == 0) return ShowNote(app, "No CD-ROM is registered.");
    if (number) ChangeVolume(app, board, *number, active ? CdChange::Activate : CdChange::Deactivate);
}

}  // namespace vlm
