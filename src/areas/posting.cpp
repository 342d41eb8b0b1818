#include "areas/posting.h"

#include <chrono>

#include "areas/address.h"
#include "areas/entry_copy.h"
#include "areas/factory.h"
#include "areas/native/buffer_append.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/file_copy.h"
#include "foundation/io/noted_append.h"
#include "foundation/io/semaphore.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/area_names.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/records/db_file.h"
#include "foundation/records/mail_recs.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr auto kDataFileMissing = TextId{22800};
constexpr auto kNotStoredIn = TextId{22801};
constexpr auto kNotQueuedFor = TextId{22802};

constexpr std::chrono::seconds kQueuePatience{60};
constexpr int kLongestKeywords = 80;
constexpr int kLongestFidoName = 40;
constexpr int kListedKeywords = 5;

// One posting on its way into its targets.
class Poster {
public:
    Poster(Databases& databases, const Posting& posting) : databases_(databases), posting_(posting) {
        if (!posting.replyTo) return;
        answered_ = Base_OpenForReader(databases, posting.sender, posting.replyTo->area, OpenMode::Single);
        if (answered_ && !answered_->SeekExactly(posting.replyTo->number)) answered_.reset();
    }

    bool WriteToBuffer(const StrColl& recipients) {
        const AreaBasePtr buffer = Base_OpenBuffer(databases_.board, Post_LocalBufferName(databases_.board));
        if (!buffer || !Begin(*buffer, {})) return false;
        for (const std::string& item : recipients) {
            if (Addr_IsAddress(item) && Addr_IsFido(item)) {
                buffer->SetExtLine(kOtherRecipientLine, item);
            } else {
                buffer->SetTo(NetName(item));
            }
        }
        return Finish(*buffer) && buffer->WriteNew();
    }

    enum class Copy { Stored, Failed, NoArea };

    Copy WriteToTarget(const std::string& target) {
        const AreaBasePtr base = Base_OpenByName(databases_, target, OpenMode::Single, &posting_.sender);
        if (!Addr_IsAddress(target)) {
            if (const DbUse areas(databases_.areas); areas) Area_TouchParents(*areas, target);
        }
        if (!base) return Copy::NoArea;
        return Fill(*base, target) && base->WriteNew() ? Copy::Stored : Copy::Failed;
    }

    std::optional<ShortRoom> Measure(const std::string& target) {
        const AreaBasePtr base = Base_OpenByName(databases_, target, OpenMode::Single, &posting_.sender);
        const auto longest = base ? base->LongestText() : std::nullopt;
        if (!longest || !Fill(*base, target)) return std::nullopt;
        const auto length = base->MeasureNew();
        if (!length || *length <= *longest) return std::nullopt;
        return ShortRoom{.target = target, .longest = *longest, .length = *length};
    }

private:
    // Other systems know an area by its name only.
    std::string NetName(const std::string& target) {
        if (Addr_IsAddress(target) || target.starts_with('/')) return target;
        const auto area = Area_ReadAny(databases_, target);
        return area ? area->name.str() : target;
    }

    // The whole entry, up to storing it.
    bool Fill(AreaBase& base, const std::string& target) {
        const bool toArea = !Addr_IsAddress(target);
        if (!Begin(base, toArea ? base.area().name.view() : target)) return false;
        base.SetTo(target);
        for (const std::string& item : posting_.targets) {
            if (item == target) continue;
            if (toArea && !Addr_IsAddress(item)) {
                base.SetTo(item);
            } else if (!toArea && Addr_IsFido(item)) {
                base.SetExtLine(kOtherRecipientLine, item);
            } else {
                base.SetCopyTo(item);
            }
        }
        return Finish(base);
    }

    // Starts the entry, with all that stands in front of the recipients.
    bool Begin(AreaBase& base, std::string_view target) {
        const bool fits = posting_.binary ? Area_HoldsFiles(base.area()) : Area_IsMsgArea(base.area());
        if (!fits || !base.InitNew()) return false;
        if (answered_) {
            answered_->OpenText();
            if (answered_->kind() == base.kind()) CopyReferences(base);
        }
        base.SetFrom(base.UserAddress(posting_.sender, target));
        if (Base_IsFidoBase(base)) {
            base.SetFidoTo(answered_ ? answered_->GetFrom(false) : Str_Left(posting_.fidoRecipient, kLongestFidoName));
        }
        return true;
    }

    void CopyReferences(AreaBase& base) {
        for (std::string id = answered_->GetReplyId(); !id.empty(); id = answered_->GetReplyId()) base.SetReplyId(id);
        base.SetReplyId(answered_->GetMsgId());
    }

    std::string OwnOrAnswered(const std::string& own, HeaderLine line) {
        return Str_Left(own.empty() && answered_ ? answered_->PeekLine(line) : own, kLongestKeywords);
    }

    bool Finish(AreaBase& base) {
        for (const std::string& area : posting_.discussionAreas) base.SetDiscussionIn(area);
        base.SetSubject(Str_Left(posting_.subject, kMaxText));
        base.SetKeywords(OwnOrAnswered(posting_.keywords, HeaderLine::Keywords));
        base.SetSummary(OwnOrAnswered(posting_.summary, HeaderLine::Summary));
        base.SetMsgId(base.LocalAddress());
        base.SetDate(Date_Now(), DateKind::Created);
        base.SetRoute(" ");
        base.SetMailer(kMailerName);
        Entry_SetUserHeaders(posting_.sender, base);
        Entry_AppendFile(posting_.commentFile, base, TextPart::Comment);
        if (!SetContent(base)) return false;
        SetAttributes(base);
        return true;
    }

    bool SetContent(AreaBase& base) const {
        const std::string& file = posting_.dataFile;
        // A missing text makes an empty message; one that cannot be read must not.
        if (!posting_.binary) return Entry_AppendFile(file, base, TextPart::Body) || !Dos_FileExists(file);
        if (!posting_.onCd && Area_IsFileArea(base.area()) && databases_.board.globData.storeFileCrc) {
            base.SetExtraLong(static_cast<std::int32_t>(FileCrc32(file)));
        }
        base.SetTextFile(file, posting_.onCd);
        return true;
    }

    void SetAttributes(AreaBase& base) const {
        if (posting_.receiptRequest) base.SetReceiptReq(true);
        if (posting_.priority > 0) base.SetPrio(posting_.priority);
        int slot = 0;
        for (const std::string& keyword : Str_Split(posting_.keywordList, '!')) {
            if (++slot <= kListedKeywords) base.SetKeyword(keyword, slot);
        }
        base.SetCost(posting_.cost);
        if (posting_.deleteDate > 0) base.SetDate(posting_.deleteDate, DateKind::Delete);
        base.SetFirstKeyword(posting_.accessWord);
        // Without a name the file would be left out.
        base.SetFileName(posting_.binary && posting_.fileName.empty() ? Dos_ExtractName(posting_.dataFile)
                                                                      : posting_.fileName);
        base.SetFree(posting_.free);
        base.SetLocked(posting_.locked);
        base.SetEntryBit2(posting_.withheld);
        base.SetNoTime(posting_.noTime);
    }

    Databases& databases_;
    const Posting& posting_;
    AreaBasePtr answered_;
};

// A user of the box may be named by his real name too.
std::string FullAddress(const Board& board, UserDb& users, const std::string& word) {
    const auto user = Addr_IsLocal(board, word) ? User_Find(users, Addr_UserName(word)) : std::nullopt;
    return user ? Addr_UserAddress(board, *user) : word;
}

// A copy in the local message buffer is all that such a target gets.
bool LeavesTheBox(const Board& board, const std::string& target) {
    return Addr_IsAddress(target) && !Addr_IsFido(target) && !Addr_IsLocal(board, target);
}

}  // namespace

PostResult Post_WriteMessage(Databases& databases, const Posting& posting) {
    PostResult result;
    if (posting.binary && !Dos_FileExists(posting.dataFile)) {
        Lang_LogText(kDataFileMissing, {std::string_view(posting.dataFile + posting.fileName)}, 1, LogCategory::File);
        return result;
    }
    const DbUse areas(databases.areas);
    Poster poster(databases, posting);
    StrColl outgoing;
    StrColl carried;
    for (const std::string& target : posting.targets) {
        const Poster::Copy copy = poster.WriteToTarget(target);
        const bool carriedOnly = copy == Poster::Copy::NoArea && LeavesTheBox(databases.board, target);
        if (copy == Poster::Copy::Stored) result.stored.Put(target);
        if (carriedOnly) carried.Put(target);
        if (copy == Poster::Copy::Stored || carriedOnly) {
            outgoing.Put(target);
        } else {
            result.failed.Put(target);
        }
    }
    const bool needsBuffer =
        (posting.targets.empty() || !outgoing.empty()) && Base_ListNeedsBuffer(databases, outgoing);
    if (needsBuffer) result.queued = poster.WriteToBuffer(outgoing);
    for (const std::string& target : carried) (result.queued ? result.stored : result.failed).Put(target);
    for (const std::string& target : result.failed) Lang_LogText(kNotStoredIn, {target}, 0, LogCategory::Error);
    if (needsBuffer && !result.queued) {
        // The area has it, but without the buffer's copy the net never does.
        for (const std::string& target : result.stored) {
            StrColl alone;
            alone.Put(target);
            if (!Addr_IsAddress(target) && Base_ListNeedsBuffer(databases, alone)) {
                result.notQueued.Put(target);
                Lang_LogText(kNotQueuedFor, {target}, 0, LogCategory::Error);
            }
        }
    }
    Post_FlushLocalBuffer(databases.board);
    return result;
}

std::vector<ShortRoom> Post_CheckRoom(Databases& databases, const Posting& posting) {
    std::vector<ShortRoom> short_;
    const DbUse areas(databases.areas);
    Poster poster(databases, posting);
    for (const std::string& target : posting.targets) {
        if (auto room = poster.Measure(target)) short_.push_back(std::move(*room));
    }
    return short_;
}

bool Post_SendToList(Databases& databases, const ListPosting& posting) {
    const DbUse users(databases.users);
    const auto sender = users ? User_Read(*users, posting.senderName) : std::nullopt;
    if (!sender) return false;
    StrColl targets;
    if (Addr_IsAddress(posting.recipients)) {
        for (const std::string& word : Str_Words(posting.recipients, " |")) {
            targets.Put(FullAddress(databases.board, *users, word));
        }
    } else {
        targets.Put(posting.recipients);
    }
    return static_cast<bool>(Post_WriteMessage(databases, {.sender = *sender,
                                                           .targets = targets,
                                                           .subject = posting.subject,
                                                           .binary = posting.binary,
                                                           .fileName = posting.fileName,
                                                           .dataFile = posting.dataFile,
                                                           .free = posting.free,
                                                           .noTime = posting.noTime}));
}

std::string Post_LocalBufferName(const Board& board) { return board.portData.tempDir.str() + "LOCALBBS.$$$"; }

bool Post_FlushLocalBuffer(const Board& board) {
    const std::string buffer = Post_LocalBufferName(board);
    if (!Dos_FileExists(buffer)) return true;
    const auto netSort = DbFile_Read<NetSortRec>(board);
    if (!netSort || !Buffer_DropUnfinished(buffer)) return false;

    const PortDataRec& port = board.portData;
    std::optional<SemaphoreGuard> queue;
    if (port.multiPort && !queue.emplace(board, kQueueSemaphore, kQueuePatience)) return false;
    const std::string queueFile =
        (port.multiPort ? port.spoolDir : port.singleSpoolDir).str() + netSort->queueFile.str();
    // Ports that share the queue share its note.
    const std::string note = port.portDir.str() + "QUEUE." + Str_LongToZeroText(port.multiPort ? 0 : board.port, 2);
    return Append_Recover(note) && Append_Move(buffer, queueFile, note);
}

}  // namespace vlm
