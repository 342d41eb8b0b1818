/*
 * Posts one message from the options of a run. The targets are gathered first, then the subject,
 * the data file and the sender are checked in turn, and the first that fails is named on the
 * console. Only then is everything handed to the posting code in one piece.
 */
#include "maint/command_message.h"

#include "areas/posting.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/databases.h"
#include "foundation/records/name_pattern.h"
#include "foundation/startup/startup.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr auto kRecipientText = TextId{31183};
constexpr auto kNothingStoredText = TextId{31186};
constexpr auto kUnknownSenderText = TextId{31189};
constexpr auto kNoFileText = TextId{31192};
constexpr auto kNoSubjectText = TextId{31195};

// Room for a DOS name: 8 characters, the dot and 3 for the extension.
constexpr int kLongestFileName = 12;

// Starts from a copy of the named targets and adds each user who matches as an address at this
// system's own domain. The matches are shown at once, so they appear even if a later check refuses
// the message.
StrColl Targets(Databases& databases, const MessageOptions& message) {
    StrColl targets = message.targets;
    if (message.userPattern.empty()) return targets;
    Pattern_ForEach(*databases.users, UserDb::kByName, message.userPattern, [&](const UserRec& user) {
        Log_ShowLine(Lang_SysText(kRecipientText) + user.name.str());
        targets.Put(user.name.str() + '@' + MailDomain(databases.board));
    });
    return targets;
}

void Refuse(TextId reason) { Log_ShowLine(Lang_SysText(reason)); }

}  // namespace

void Util_SendMessage(Databases& databases, const MessageOptions& message) {
    const StrColl targets = Targets(databases, message);
    // Silent on purpose: a run without targets isn't asking for a message, and a pattern may match
    // nobody.
    if (targets.empty()) return;
    if (message.subject.empty()) return Refuse(kNoSubjectText);
    if (!Dos_FileExists(message.dataFile)) return Refuse(kNoFileText);
    const auto sender = User_Read(*databases.users, message.sender);
    if (!sender) return Refuse(kUnknownSenderText);

    // Without a file name of its own, the entry takes that of the data file; either is cut to the
    // longest DOS name.
    const Posting posting{
        .sender = *sender,
        .targets = targets,
        .discussionAreas = message.discussionAreas,
        .subject = message.subject,
        .keywords = message.keywords,
        .summary = message.summary,
        .commentFile = message.commentFile,
        .binary = message.binary,
        .receiptRequest = message.receiptRequest,
        .priority = message.priority,
        .fileName = Str_Left(message.fileName.value_or(Dos_ExtractName(message.dataFile)), kLongestFileName),
        .dataFile = message.dataFile,
        .accessWord = message.accessWord,
        .cost = message.cost,
        .free = message.free,
        .noTime = message.noTime,
    };
    // Reached with valid options, so a failure here means that nothing was stored at any target.
    if (!Post_WriteMessage(databases, posting)) Refuse(kNothingStoredText);
}

}  // namespace vlm
