#include "setup/forms/upload.h"

#include <algorithm>
#include <optional>

#include "areas/address.h"
#include "areas/posting.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/lang/lang.h"
#include "foundation/records/databases.h"
#include "foundation/util/strings.h"
#include "setup/helpers.h"
#include "setup/ui/controls.h"
#include "setup/ui/dialogs.h"

namespace vlm {
namespace {

using namespace ui;

constexpr TextId kRecipientTitle{36212};
constexpr TextId kRecipientPrompt{36215};
constexpr TextId kSentText{36218};
constexpr TextId kNotSentText{36221};

constexpr int kLongestRecipient = 200;
constexpr int kRecipientHistory = 5;
constexpr int kLongestSubject = 80;
constexpr int kLongestFileName = 12;
constexpr int kBinaryBox = 1, kFreeBox = 2, kNoTimeBox = 3;

struct UploadData {
    std::string subject;
    std::string fileName;
    std::uint16_t boxes = 0;
};

std::optional<UploadData> Setup_UploadDialog(Application& app, const UploadData& preset) {
    Dialog dialog(app, {13, 6, 53, 9}, "File/PM-Upload");
    auto& subject = dialog.Add<InputLine>(Rect{12, 1, 39, 1}, kLongestSubject);
    dialog.Add<Label>(Rect{1, 1, 11, 1}, "~B~etreff  :", dialog, subject);
    auto& fileName = dialog.Add<InputLine>(Rect{12, 2, 14, 1}, kLongestFileName);
    dialog.Add<Label>(Rect{1, 2, 11, 1}, "~F~ilename :", dialog, fileName);
    const auto& boxes = dialog.Add<CheckBoxes>(
        Rect{2, 4, 49, 1}, std::vector<std::string>{"Bin\x84r", "Downloadfrei", "Kein Zeitlimit"}, preset.boxes);
    const auto accept = [&] { dialog.End(cmd::kOk); };
    dialog.Add<Button>(Rect{1, 6, 14, 1}, "Cancel", [&] { dialog.End(cmd::kCancel); });
    dialog.Add<Button>(Rect{37, 6, 14, 1}, "O~k~", accept);
    dialog.OnEnter(accept);
    subject.SetText(preset.subject);
    fileName.SetText(preset.fileName);
    if (dialog.Run() != cmd::kOk) return std::nullopt;
    return UploadData{subject.text(), fileName.text(), static_cast<std::uint16_t>(boxes.value())};
}

// Mail to a mistyped name would be accepted, and only come back from the spooler.
bool NamesUnknownUser(Databases& databases, std::string_view recipients) {
    const DbUse users(databases.users);
    return !users || std::ranges::any_of(Str_Words(recipients, " |"), [&](const std::string& word) {
        return Addr_IsAddress(word) && Addr_IsLocal(databases.board, word) && !User_Find(*users, Addr_UserName(word));
    });
}

}  // namespace

void Setup_UploadTextFile(Application& app, const Board& board, std::string recipient, bool markBin) {
    if (recipient.empty()) {
        recipient = AskText(app, {Lang_SysText(kRecipientTitle), Lang_SysText(kRecipientPrompt), kLongestRecipient,
                                  kRecipientHistory})
                        .value_or("");
    }
    const auto path = recipient.empty() ? std::nullopt : AskFileName(app, "Upload Text/File", "~O~pen");
    if (!path || !Dos_FileExists(*path)) return;

    UploadData preset{Dos_ExtractName(*path), Dos_ExtractName(*path)};
    Bit_Put(preset.boxes, kBinaryBox, markBin);
    const auto data = Setup_UploadDialog(app, preset);
    if (!data) return;

    Databases databases(board);
    const bool sent = !NamesUnknownUser(databases, recipient) &&
                      Post_SendToList(databases, {.senderName = "SYSOP",
                                                  .recipients = Str_Upper(recipient),
                                                  .subject = data->subject,
                                                  .binary = Bit_Test(data->boxes, kBinaryBox),
                                                  .fileName = data->fileName,
                                                  .dataFile = *path,
                                                  .free = Bit_Test(data->boxes, kFreeBox),
                                                  .noTime = Bit_Test(data->boxes, kNoTimeBox)});
    databases.CloseAll();
    if (sent) return ShowNote(app, Lang_SysText(kSentText));
    ShowError(app, Lang_SysText(kNotSentText));
}

}  // namespace vlm
