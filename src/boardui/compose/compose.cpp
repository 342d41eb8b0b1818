/*
 * Leads a caller through one message: recipients, subject, text or file, priority, price and
 * sending. Msg_Compose opens the domain database, builds a Composer and, for an answer, lets it
 * fill in recipients, subject and quote before the main loop starts. Run repeats the steps until
 * one is cancelled or delivery ends; a refused check goes round again with the same Posting and
 * text, so that the caller can correct what was wrong. The editor, the upload conversion and the
 * posting share the text through a temporary file. The account is booked last, and for stored
 * targets alone.
 */
#include "boardui/compose/compose.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "areas/factory.h"
#include "areas/posting.h"
#include "boardui/common/choice_lists.h"
#include "boardui/common/dialog.h"
#include "boardui/common/edit_text.h"
#include "boardui/common/pager.h"
#include "boardui/common/scopes.h"
#include "boardui/compose/domain_db.h"
#include "boardui/compose/message_text.h"
#include "boardui/compose/reply_target.h"
#include "boardui/compose/targets.h"
#include "boardui/context.h"
#include "comm/modem/transfer.h"
#include "comm/terminal/choice_menu.h"
#include "comm/terminal/harmless.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/file_copy.h"
#include "foundation/io/port_status.h"
#include "foundation/lang/lang.h"
#include "foundation/records/account.h"
#include "foundation/records/caller.h"
#include "foundation/records/databases.h"
#include "platform/directory.h"

namespace vlm {
namespace {

constexpr auto kMenuTitle = TextId{20000};
constexpr auto kStartSending = TextId{22106};
constexpr auto kConverting = TextId{24600};
constexpr auto kAskEditUpload = TextId{24603};
constexpr auto kAskShowUpload = TextId{24604};
constexpr auto kSending = TextId{24606};
constexpr auto kAskSend = TextId{24607};
constexpr auto kAskRecipients = TextId{24610};
constexpr auto kHeadLine = TextId{24612};
constexpr auto kNothingArrived = TextId{24747};
constexpr auto kAskSubject = TextId{24616};
constexpr auto kAskSummary = TextId{24617};
constexpr auto kAskKeywords = TextId{24618};
constexpr auto kAskDiscussion = TextId{24619};
constexpr auto kPriorityTitle = TextId{24630};
constexpr auto kPriorityTooHigh = TextId{24643};
constexpr auto kTooLarge = TextId{24644};
constexpr auto kNoCredit = TextId{24645};
constexpr auto kNoMoney = TextId{24646};
constexpr auto kAskCost = TextId{24647};
constexpr auto kLogSent = TextId{24648};
constexpr auto kNotStored = TextId{24650};
constexpr auto kTooLongForArea = TextId{24651};
constexpr auto kNotStoredIn = TextId{24652};
constexpr auto kNotSentOn = TextId{24653};
constexpr auto kActivity = TextId{24906};

// The menu's key is cast straight to this enum, so the enumerators must follow the order of
// kSourceItems and start at kKeyFirstChoice.
enum class TextSource : KeyCode { Editor = kKeyFirstChoice, BinaryFile, AsciiUpload, TextFile, More };
constexpr std::array<TextId, 8> kSourceItems{TextId{24620}, TextId{24621}, TextId{24622}, TextId{24623}, TextId{24624}};
constexpr auto kDefaultSource = TextId{26420};

// Cast from the menu's key like TextSource, so its order is tied to kExtraItems.
enum class Extra : KeyCode { Discussion = kKeyFirstChoice, Keywords, Summary, Targets };
constexpr std::array<TextId, 8> kExtraItems{TextId{24625}, TextId{24626}, TextId{24627}, TextId{24628}};
constexpr auto kDefaultExtra = TextId{26421};

constexpr std::array<TextId, 8> kPriorityItems{TextId{24631}, TextId{24632}, TextId{24633}};
constexpr auto kDefaultPriority = TextId{26422};

constexpr TargetRules kRecipientRules{.messageAreas = true, .users = true, .netAddresses = true, .ownAddress = true};
constexpr TargetRules kDiscussionRules{.messageAreas = true};
constexpr int kSubjectRow = 11;
constexpr int kKeywordsRow = 12;
constexpr int kSummaryRow = 13;
constexpr int kProtocolRow = 15;
constexpr int kFieldLength = 80;
constexpr int kSysopNameLength = 40;
constexpr int kNoticeMilliseconds = 300;
constexpr std::string_view kEditFile = "EDIT.TMP";

constexpr TargetForm ListForm(TextId prompt) {
    return {.prompt = prompt, .firstRow = kFirstDialogRow, .rows = 5, .maxCount = 1024};
}

// Words the highest priority that the recipients allow, for the refusal in Passes. A value other
// than the three on the menu gets the default text.
TextId NameOf(Priority priority) {
    switch (priority) {
        case Priority::Normal:
            return TextId{24640};
        case Priority::Direct:
            return TextId{24641};
        case Priority::Express:
            return TextId{24642};
        default:
            return TextId{24649};
    }
}

// What the caller has entered so far survives a refused check.
class Composer {
public:
    Composer(UiContext& ui, DomainDb& domains, StrColl targets)
        : ui_(ui),
          terminal_(ui.terminal),
          domains_(domains),
          message_{.sender = ui.user(), .targets = std::move(targets)},
          textFile_(ui.TempFile(kEditFile)),
          bottomRow_(ui.terminal.callerRows()) {
        // Removes a text left by an earlier message. The quote of an answer goes into the same
        // file, so PrepareAnswer can run only after construction.
        Dos_DelFile(textFile_);
    }

    // For a private answer the address is chosen in a dialogue, for a public one the targets come
    // from the entry itself. Either way they are put into message_.targets, where Run offers them
    // for editing.
    void PrepareAnswer(ComposeMode mode, const EntryRef& entry) {
        Dialog_NewScreen(terminal_, kHeadLine);
        const auto subject =
            mode == ComposeMode::PrivateAnswer
                ? Reply_ChooseTarget(ui_, entry, message_.targets)
                : Base_ReadEntryText(ui_.databases, ui_.user(), entry.area, entry.number, message_.targets);
        // Without a result there is neither a reply link nor a quote, but Run still follows and
        // begins with the recipients.
        if (!subject) return;
        message_.replyTo = entry;
        // "Hello" becomes "Re: Hello". An empty subject stays empty, so that AskSubject has no
        // lone prefix to offer.
        if (!subject->empty()) message_.subject = Str_AddRe(*subject);
        Msg_Quote(ui_.databases, ui_.user(), entry, textFile_);
    }

    // The steps are chained with &&, so the first one that fails or is cancelled ends the
    // dialogue. Only StartAgain from Deliver leads back to the recipients, and the fields then
    // come up with what was entered before.
    void Run() {
        do {
            Dialog_NewScreen(terminal_, kHeadLine);
        } while (EditTargets() && AskSubject() && GetText() && Deliver() == Outcome::StartAgain);
    }

private:
    enum class Outcome : bool { Ended, StartAgain };

    bool EditTargets() {
        return Target_EditList(ui_, &domains_, message_.targets, kRecipientRules, ListForm(kAskRecipients));
    }

    // The present text is the preset of the question, which is how a second pass keeps the earlier
    // input. Blanks alone are trimmed to an empty text.
    void AskField(TextId question, std::string& text, int row) {
        text = Str_Trim(terminal_.AskTextMsg(question, {}, text, kFieldLength, LetterCase::AsTyped, row));
    }

    // An empty subject is the caller's way out: it ends the dialogue in Run.
    bool AskSubject() {
        AskField(kAskSubject, message_.subject, kSubjectRow);
        return !message_.subject.empty();
    }

    // Any answer but Yes counts as a refusal, the third one of this question included.
    bool Confirmed(TextId question, std::string_view argument, Answer preset) {
        return terminal_.AskChoice3Msg(question, argument, preset, bottomRow_) == Answer::Yes;
    }

    // What goes to an area or to the sysop is no secret from him.
    bool IsPrivate() const {
        // The name is cut to kSysopNameLength before it is compared.
        const std::string sysop = Str_Left(ui_.board.globData.sysopName, kSysopNameLength);
        return std::ranges::none_of(message_.targets, [&](const std::string& target) {
            // One area or one sysop address among the targets makes the whole message visible. The
            // check for an empty name matters: without it the search would be for "@" alone and
            // would match any net address.
            return target.starts_with('/') || Str_ContainsNoCase(target, "SYSOP@") ||
                   (!sysop.empty() && Str_ContainsNoCase(target, sysop + "@"));
        });
    }

    // True once the message has its text or its file.
    bool GetText() {
        // The clock stops from here until the Composer is destroyed; recipients and subject of the
        // first pass still cost time. On a later pass emplace first destroys the old TimeStop, so
        // each stop has its resume.
        timeStop_.emplace(terminal_);
        // A file chosen in an earlier pass must not mark the new text as binary.
        message_.binary = false;
        message_.fileName.clear();
        // The extras menu can change the recipients. Once none is left the loop ends, and the
        // message with it.
        while (!message_.targets.empty()) {
            const KeyCode choice = Choice_Ask(
                terminal_,
                {.title = kMenuTitle, .items = kSourceItems, .defaultItem = kDefaultSource, .row = bottomRow_});
            switch (TextSource{choice}) {
                case TextSource::Editor:
                    // A text kept from an upload that the editor cannot hold whole goes as it is.
                    return !FitsEditor() || WriteText();
                case TextSource::AsciiUpload:
                    // Without a text protocol for this port the menu simply comes up again.
                    if (const auto ascii = Xfer_FindTextProtocol(ui_.board, ProtocolFile::Port)) {
                        const std::string file = ui_.TempFile(kEditFile);
                        if (!Receive(ascii, file) || !Dos_FileExists(file)) return NothingArrived();
                        return TakeUploadedText(file);
                    }
                    break;
                case TextSource::BinaryFile:
                case TextSource::TextFile:
                    return UploadFile(TextSource{choice} == TextSource::BinaryFile);
                case TextSource::More:
                    EditExtra();
                    break;
                // Escape and unknown keys end up here and give up the message.
                default:
                    return false;
            }
        }
        return false;
    }

    void EditExtra() {
        const KeyCode choice = Choice_Ask(
            terminal_, {.title = kMenuTitle, .items = kExtraItems, .defaultItem = kDefaultExtra, .row = bottomRow_});
        Dialog_ClearRows(terminal_, bottomRow_, bottomRow_);
        // No default: any other key falls through to the end, and GetText shows its menu again.
        switch (Extra{choice}) {
            case Extra::Discussion:
                // The result is dropped because a message needs no discussion area.
                static_cast<void>(Target_EditList(ui_, &domains_, message_.discussionAreas, kDiscussionRules,
                                                  ListForm(kAskDiscussion)));
                return;
            case Extra::Keywords:
                return AskField(kAskKeywords, message_.keywords, kKeywordsRow);
            case Extra::Summary:
                return AskField(kAskSummary, message_.summary, kSummaryRow);
            case Extra::Targets:
                EditTargets();
                return;
        }
    }

    // An upload was already broken into lines, so its stored verdict saves reading the file again.
    bool FitsEditor() const { return upload_ ? upload_->fits : Text_FitsEditor(textFile_); }

    // Opens the text in the editor, with long lines broken to fit. The stored upload is used up
    // here, because after editing it would no longer match the file. IsPrivate decides whether the
    // sysop's console shows the text, and the mask is taken back on return.
    bool EditText() {
        message_.dataFile = textFile_;
        const EditorText text = upload_ ? std::move(*upload_) : Text_BreakForEditor(textFile_);
        upload_.reset();
        if (!Text_WriteForEditor(textFile_, text)) return false;
        const LocalMaskScope mask(terminal_, IsPrivate());
        return Edit_TextFile(terminal_, textFile_);
    }

    // Adds the caller's ORIGIN.ASC below the text once it has been edited. signed_ is set only if
    // appending worked, and it keeps a later pass from adding the lines twice. Deliver calls
    // EditText directly, so editing again there adds nothing.
    bool WriteText() {
        if (!EditText()) return false;
        const std::string origin = User_Dir(ui_.board, ui_.user()) + "ORIGIN.ASC";
        if (!signed_ && Dos_FileExists(origin)) signed_ = Dos_AppendFile(origin, textFile_);
        return true;
    }

    bool Receive(std::int32_t protocol, const std::string& target) {
        terminal_.ShowMsgNum(MessageKind::Info, kStartSending, {}, bottomRow_);
        Xfer_DeleteLog(ui_.board, protocol);
        return Xfer_Run(terminal_.line(), protocol, XferKind::Receive, ProtocolFile::Port, target, {});
    }

    // Receives into the port's upload directory and takes the first plain file found there;
    // further files are ignored. The directory must end in a separator, since names are appended
    // to it as they are.
    bool UploadFile(bool binary) {
        const auto protocol = Choose_Protocol(terminal_, {}, kProtocolRow);
        if (!protocol) return false;
        const std::string directory = ui_.board.portData.uploadDir.str();
        // A protocol that carries file names gets the directory as its target, any other gets a
        // full path with a fixed name.
        const bool named = Xfer_ProtocolFlag(ui_.board, *protocol, ProtocolFile::Port, ProtocolFlag::NamesFiles);
        // Must come before the transfer, or an older file could be taken for the one just
        // received.
        Dos_ClearDir(directory, false);
        const bool ran = Receive(*protocol, named ? directory : directory + std::string(kEditFile));
        const auto files = platform::Find(directory + "*.*");
        const auto file = std::ranges::find_if(files, &platform::FileInfo::isPlainFile);
        if (!ran || file == files.end()) return NothingArrived();
        if (!binary) return TakeUploadedText(directory + file->name);
        message_.binary = true;
        message_.fileName = file->name;
        // A binary file is posted from where it arrived, so the upload directory has to stay
        // untouched until Send is done.
        message_.dataFile = directory + file->name;
        return true;
    }

    // The caller's own program may well have told him that all went through.
    bool NothingArrived() {
        Dialog_ShowError(terminal_, kNothingArrived, {}, bottomRow_);
        return false;
    }

    // Turns an uploaded file into the message text, then offers to edit and to show it. Declining
    // both keeps the text. A failed conversion or a cancelled edit gives up the message.
    // ORIGIN.ASC is not added on this path.
    bool TakeUploadedText(const std::string& file) {
        Dialog_NewScreen(terminal_, kHeadLine);
        terminal_.ShowMsgNum(MessageKind::Info, kConverting, {}, bottomRow_);
        // The conversion needs a second file, because an ASCII upload lies in EDIT.TMP itself.
        // From here on textFile_ stays with the new name.
        message_.dataFile = textFile_ = ui_.TempFile("EDITCONV.TMP");
        upload_.reset();
        if (!Text_ConvertUpload(terminal_.settings().inputTable, file, textFile_)) return false;
        Dos_DelFile(file);
        signed_ = false;

        // An uploaded text may be longer than the editor holds, and is then sent as it is.
        upload_ = Text_BreakForEditor(textFile_);
        // The editor is offered only for a text that it holds whole. EditText uses up upload_,
        // after which FitsEditor looks at the file again.
        if (upload_->fits && Confirmed(kAskEditUpload, {}, Answer::No) && !EditText()) return false;
        if (Confirmed(kAskShowUpload, {}, Answer::No)) {
            const LocalMaskScope mask(terminal_, IsPrivate());
            Pager_ShowTextFile(terminal_, textFile_, PagedText::Outside);
        }
        return true;
    }

    // Local targets know no priority, so without a net address nothing is asked. Escape counts as
    // Normal.
    Priority AskPriority() {
        if (Target_CountAddresses(message_.targets) == 0) return Priority::Normal;
        const KeyCode choice = Choice_Ask(
            terminal_,
            {.title = kPriorityTitle, .items = kPriorityItems, .defaultItem = kDefaultPriority, .row = bottomRow_});
        // Follows the order of kPriorityItems: the second item is Direct, the third Express.
        if (choice == kKeyFirstChoice + 1) return Priority::Direct;
        return choice == kKeyFirstChoice + 2 ? Priority::Express : Priority::Normal;
    }

    // Shows why, if it does not.
    bool Passes(const Shipment& shipment, const TargetTerms& terms) {
        const auto refuse = [&](TextId reason, std::string_view value) {
            Dialog_ShowError(terminal_, reason, {value}, bottomRow_);
            return false;
        };
        // Relies on the enumerators rising from Normal over Direct to Express. Express for
        // recipients that allow Direct at most is refused, and the error names Direct.
        if (shipment.priority > terms.highestPriority) {
            return refuse(kPriorityTooHigh, Lang_Text(NameOf(terms.highestPriority)));
        }
        if (shipment.size > terms.sizeLimit) return refuse(kTooLarge, Str_LongToText(terms.sizeLimit));
        if (!User_CreditAllows(ui_.caller, terms.credit)) return refuse(kNoCredit, Str_LongToText(terms.credit));
        if (!User_RatioAllows(ui_.caller, terms.cost)) return refuse(kNoMoney, Dialog_AmountText(terms.cost));
        // A base that keeps less would cut the text.
        message_.priority = static_cast<std::int32_t>(shipment.priority);
        // Several areas may be too short for the text, but only the first is reported; the caller
        // meets the next one on the following pass.
        const std::vector<ShortRoom> rooms = Post_CheckRoom(ui_.databases, message_);
        if (rooms.empty()) return true;
        const ShortRoom& room = rooms.front();
        Dialog_ShowError(terminal_, kTooLongForArea,
                         {Term_Harmless(room.target), Str_LongToText(room.longest), Str_LongToText(room.length)},
                         bottomRow_);
        return false;
    }

    // Checks, asks and sends. StartAgain comes back after a refused check, or when the caller
    // wants to edit something the editor cannot take; in the other cases the dialogue is over.
    // After an edit the whole round is repeated, because size, price and room may have changed
    // with the text.
    Outcome Deliver() {
        do {
            Dialog_NewScreen(terminal_, kHeadLine);
            // The braces evaluate from left to right, so the size is taken before the priority is
            // asked.
            const Shipment shipment{Dos_FilesSize(message_.dataFile), AskPriority()};
            const TargetTerms terms = Target_CheckList(ui_, &domains_, message_.targets, shipment);
            if (!Passes(shipment, terms)) return Outcome::StartAgain;
            // A message that costs nothing is not asked about. Declining the price ends the
            // dialogue and sends nothing.
            if (terms.cost > 0 && !Confirmed(kAskCost, Dialog_AmountText(terms.cost), Answer::No)) break;

            const Answer answer = terminal_.AskChoice3Msg(kAskSend, {}, Answer::Yes, bottomRow_);
            // A lost line must not send, whatever answer came back.
            if (answer == Answer::No || !terminal_.Online()) break;
            if (answer == Answer::Yes) {
                Send(shipment, terms);
                break;
            }
            // The editor would spoil a binary file, and cut a text longer than it holds.
            if (message_.binary || !FitsEditor()) return Outcome::StartAgain;
        } while (EditText());
        return Outcome::Ended;
    }

    void Send(const Shipment& shipment, const TargetTerms& terms) {
        terminal_.ShowMsgNum(MessageKind::Info, kSending, {}, bottomRow_);
        // Leaves the notice on the screen for a moment before an error can replace it.
        Timer_Delay(kNoticeMilliseconds);
        message_.priority = static_cast<std::int32_t>(shipment.priority);
        const PostResult result = Post_WriteMessage(ui_.databases, message_);
        // If no target took the message, nothing is logged or charged.
        if (result.stored.empty()) return Dialog_ShowError(terminal_, kNotStored, {}, bottomRow_);
        const auto tell = [&](TextId text, const StrColl& targets) {
            if (targets.empty()) return;
            const std::string names = Str_Join(std::vector<std::string>(targets.begin(), targets.end()), ", ");
            Dialog_ShowError(terminal_, text, {Term_Harmless(names)}, bottomRow_);
        };
        tell(kNotStoredIn, result.failed);
        // These targets are reported but not taken out of the booking, which goes by the stored
        // ones.
        tell(kNotSentOn, result.notQueued);

        // Only what was stored is booked.
        const TargetTerms booked =
            result.failed.empty() ? terms : Target_CheckList(ui_, &domains_, result.stored, shipment);
        // One log line for each stored target, but size, credit and cost in it are those of the
        // whole shipment, not shares.
        for (const std::string& target : result.stored) {
            Lang_LogText(kLogSent,
                         {target, Str_LongToText(message_.priority), Str_LongToText(shipment.size),
                          Str_LongToText(booked.credit), Str_FixedToText(booked.cost)},
                         0, LogCategory::Upload);
        }
        UserDb& users = *ui_.databases.users;
        // The cost is booked as a negative amount: 20000 takes a balance of 100000 to 80000. The
        // credit below is negated in the same way, while the uploaded bytes count in the caller's
        // favour.
        Account_Charge(users, ui_.user(), ui_.caller.prices(),
                       {booking::kMessageUpload, Negated32(booked.cost), shipment.size});
        User_AddAccount(users, ui_.user(), {.bytesUploaded = shipment.size, .credit = Negated32(booked.credit)});
        // Counts one message, however many targets it had.
        User_ChangeOwn(ui_, [](UserRec& user) { ++user.messagesWritten; });
    }

    UiContext& ui_;
    Terminal& terminal_;
    DomainDb& domains_;
    Posting message_;
    // Starts as EDIT.TMP and changes to EDITCONV.TMP with the first uploaded text.
    std::string textFile_;
    int bottomRow_;
    bool signed_ = false;               // the text ends in the caller's ORIGIN.ASC
    std::optional<EditorText> upload_;  // the uploaded text as the editor takes it, read once, until it is edited
    // Empty until GetText, so that the clock runs while the first recipients and subject are
    // entered.
    std::optional<TimeStop> timeStop_;
};

}  // namespace

// Returns whether the domain database could be opened, not whether a message was sent. Without the
// database no dialogue is shown.
bool Msg_Compose(UiContext& ui, ComposeRequest request) {
    DomainDb domains(ui.board);
    const bool opened = DomainDb_Open(ui.board, domains);
    if (opened) {
        PortStat_SetActivityMsg(ui.board, kActivity);
        Composer composer(ui, domains, std::move(request.targets));
        if (request.mode != ComposeMode::NewMessage) composer.PrepareAnswer(request.mode, request.reference);
        composer.Run();
    }
    // Runs after the block has destroyed the Composer, since a binary message is posted from this
    // directory. It also runs when the database did not open.
    Dos_ClearDir(ui.board.portData.uploadDir, false);
    return opened;
}

}  // namespace vlm
