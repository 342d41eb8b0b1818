/*
 * Holds the steps that dialogues share: drawing a fresh screen, showing a message on a row, asking
 * yes or no, changing the caller's own record and emptying the temporary directory. The screen
 * steps work on the terminal they are given and keep no state of their own.
 */
#include "boardui/common/dialog.h"

#include <string>

#include "areas/posting.h"
#include "boardui/context.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/lang/lang.h"
#include "foundation/records/databases.h"
#include "platform/directory.h"

namespace vlm {

void Dialog_NewScreen(Terminal& terminal, TextId title) {
    terminal.ClearScreen();
    terminal.ShowTimeLine(Lang_Text(title));
    terminal.UseColors(ColorRole::Normal);
}

void Dialog_ShowError(Terminal& terminal, TextId text, std::initializer_list<std::string_view> values, int row) {
    terminal.ShowMessage(MessageKind::Error, Lang_Text(text, values), row);
    Dialog_ClearRows(terminal, row, row);
}

void Dialog_ShowResult(Terminal& terminal, std::string_view text, int row) {
    if (row < 1) return;
    terminal.ShowMessage(MessageKind::Info, text, row);
    terminal.WaitKeyPrompt(kKeyPromptColumn, row);
}

std::optional<bool> Dialog_AskYesNo(Terminal& terminal, TextId question, std::string_view arguments, Answer preset,
                                    int row) {
    const Answer answer = terminal.AskChoice3Msg(question, arguments, preset, row);
    // Cancel becomes nothing, so a caller who backs out can be told from one who says no.
    return answer == Answer::Cancel ? std::nullopt : std::optional(answer == Answer::Yes);
}

std::string Dialog_AmountText(std::int32_t amount) { return Str_TrimFixed(Str_FixedToText(amount)); }

void Dialog_ClearRows(Terminal& terminal, int firstRow, int lastRow) {
    terminal.UseColors(ColorRole::Normal);
    terminal.ClearLines(firstRow, lastRow);
}

bool User_ChangeOwn(UiContext& ui, const std::function<void(UserRec&)>& change) {
    UserDb& users = *ui.databases.users;
    users.KeyNum_Set(UserDb::kByName);
    // The change is applied to the stored record and not to the session's copy. On success that
    // copy is replaced as a whole, so a value set only there is lost; on failure it stays as it
    // was.
    const auto stored = users.Update(Str_Upper(ui.user().name), change);
    if (stored) ui.user() = *stored;
    return stored.has_value();
}

void Temp_ClearDir(const Board& board) {
    const std::string directory = board.portData.tempDir.str();
    // Without a directory the pattern below would be a bare "*.*" and the deletion would hit the
    // current directory.
    if (directory.empty()) return;
    // The note of where the buffer's last whole message ends differs from it only in the extension.
    const std::string unsentMail = Dos_ExtractBase(Dos_ExtractName(Post_LocalBufferName(board)));
    for (const std::string& name : platform::FindNames(directory + "*.*")) {
        if (Dos_ExtractBase(name) != unsentMail) Dos_DelFile(directory + name);
    }
}

}  // namespace vlm
