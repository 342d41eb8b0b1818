/*
 * Turns an area record, a user or a target name into an opened area object that the caller owns.
 * Base_Create chooses the class from the storage type and Base_Open opens it; the other openers
 * first find or build a record and then go through Base_Open, except for the buffer, which is
 * opened by its file name. The functions that count entries or read a message for an answer open a
 * base for one call, and it is closed when its pointer goes.
 */
#include "areas/factory.h"

#include <algorithm>

#include "areas/address.h"
#include "areas/entry_access.h"
#include "areas/fido/vlm_fido.h"
#include "areas/filebases/fbbs_file.h"
#include "areas/filebases/ra_file.h"
#include "areas/filebases/vlm_file.h"
#include "areas/native/vlm_msg.h"
#include "foundation/io/dos_names.h"
#include "foundation/lang/lang.h"
#include "foundation/records/area_names.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/records/defaults.h"
#include "foundation/util/collections.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr auto kNoNetmailArea = TextId{21402};
constexpr int kAnswerSubjectWidth = 60;

// A missing net-mail area is logged with its configured name. When the area exists but does not
// open, the result is null without this log line.
AreaBasePtr OpenNetmail(Databases& databases, OpenMode mode) {
    const auto area = Area_ReadNetmail(databases);
    if (area) return Base_Open(databases, *area, mode);
    Lang_LogText(kNoNetmailArea, {databases.board.globData.netmailArea.view()}, 1, LogCategory::Msg);
    return nullptr;
}

}  // namespace

// The four Fido formats share one class and differ in the BaseKind they pass.
AreaBasePtr Base_Create(Databases& databases, const AreaRec& area) {
    switch (area.type) {
        case AreaType::NativeFiles:
            return std::make_unique<VLMFile>(databases.board);
        case AreaType::FilesBbs:
            return std::make_unique<FBBSFile>(databases.board);
        case AreaType::ZConnect:
            return std::make_unique<VLMMsg>(databases.board);
        case AreaType::RaFiles:
            return std::make_unique<RaFile>(databases.board);
        case AreaType::Hudson:
            return std::make_unique<VLMFido>(databases, BaseKind::Hudson);
        case AreaType::Squish:
            return std::make_unique<VLMFido>(databases, BaseKind::Squish);
        case AreaType::Jam:
            return std::make_unique<VLMFido>(databases, BaseKind::Jam);
        case AreaType::FidoMsg:
            return std::make_unique<VLMFido>(databases, BaseKind::FidoMsg);
        default:
            return nullptr;
    }
}

AreaBasePtr Base_Open(Databases& databases, const AreaRec& area, OpenMode mode) {
    if (area.passThrough && !Area_IsFileArea(area)) return nullptr;
    AreaBasePtr base = Base_Create(databases, area);
    // A base that fails to open is destroyed here. The move is needed because a conditional
    // expression does not move a local by itself.
    return base && base->OpenArea(area, mode) ? std::move(base) : nullptr;
}

AreaBasePtr Base_OpenUserPM(Databases& databases, const UserRec& user, OpenMode mode) {
    return Base_Open(databases, Base_MakePMRecord(databases.board, user), mode);
}

// What is no address is looked up as an area. Addresses are then sorted into net mail, other
// systems and local users, in this order.
AreaBasePtr Base_OpenByName(Databases& databases, std::string_view target, OpenMode mode, const UserRec* caller) {
    if (!Addr_IsAddress(target)) {
        const auto area = Area_ReadAny(databases, target);
        return area ? Base_Open(databases, *area, mode) : nullptr;
    }
    if (Addr_IsFido(target) || Str_TextToLong(target) == kNetmailArea) return OpenNetmail(databases, mode);
    if (!Addr_IsLocal(databases.board, target)) return nullptr;
    // Keeps the user database open until the function returns. It must be tested before it is
    // dereferenced, since opening can fail.
    const DbUse users(databases.users);
    const auto user = users ? User_Read(*users, Addr_UserName(target, caller)) : std::nullopt;
    return user ? Base_OpenUserPM(databases, *user, mode) : nullptr;
}

AreaBasePtr Base_OpenForReader(Databases& databases, const UserRec& reader, std::string_view target, OpenMode mode) {
    AreaBasePtr base = Base_OpenByName(databases, target, mode, &reader);
    // The test comes after opening, because the target may name a mailbox in several ways.
    // Base_MakePMRecord gives the area its owner's name, which is what is compared here.
    const bool othersMail =
        base && base->areaNumber() == kPrivateMailArea && !Str_EqualNoCase(base->GetName(), reader.name);
    return othersMail ? nullptr : std::move(base);
}

AreaBasePtr Base_OpenBuffer(const Board& board, std::string_view fileName) {
    auto buffer = std::make_unique<VLMMsg>(board);
    if (!buffer->Open(fileName, "", 0, OpenMode::Buffer)) return nullptr;
    // There is no stored record for a buffer, so one is made up once the file is open.
    buffer->area() = InitAreaRec(board);
    buffer->area().type = AreaType::ZConnect;
    buffer->area().name = "/PUFFER";
    return buffer;
}

AreaRec Base_MakePMRecord(const Board& board, const UserRec& user, std::optional<std::int32_t> changed) {
    AreaRec area = InitAreaRec(board);
    area.type = AreaType::ZConnect;
    // Base_OpenForReader recognises private mail by this number, so it must stay kPrivateMailArea.
    area.number = Str_LongToText(kPrivateMailArea);
    area.name = user.name;
    area.title = "PM: " + user.name.str();
    // The user owns the area in both places. The four levels below are the lowest, so they keep
    // nobody out; access has to be decided elsewhere.
    area.firstOwner = area.secondOwner = user.name;
    area.writeLevel = area.readLevel = area.seeLevel = area.extraLevel = kLowestLevel;
    area.akaNumber = 1;
    area.changed = changed.value_or(Date_Now());
    // As stored: opening the area translates the drive, and must do so only once.
    area.dir = Dos_UnmapDrive(board, User_Dir(board, user));
    area.drive = "@";
    area.visibility = area.secondVisibility = AreaVisibility::Ever;
    area.passThrough = false;
    area.download.kind = area.upload.kind = AccountKind::NoAccount;
    return area;
}

// An empty list counts as needing the buffer, and otherwise one target is enough. Local users
// count here, whereas Base_OnlyBuffered leaves them out.
bool Base_ListNeedsBuffer(Databases& databases, const StrColl& targets) {
    return targets.empty() || std::ranges::any_of(targets, [&](const std::string& target) {
               if (Addr_IsAddress(target)) return !Addr_IsFido(target);
               const auto area = Area_ReadAny(databases, target);
               return area && area->type == AreaType::ZConnect;
           });
}

bool Base_OnlyBuffered(Databases& databases, std::string_view target) {
    if (Addr_IsAddress(target)) return !Addr_IsFido(target) && !Addr_IsLocal(databases.board, target);
    const auto area = Area_ReadAny(databases, target);
    return area && area->passThrough && area->type == AreaType::ZConnect;
}

std::int32_t Base_EntryCount(Databases& databases, const AreaRec& area) {
    const AreaBasePtr base = Base_Open(databases, area, OpenMode::Headers);
    return base ? base->Count() : 0;
}

std::int32_t Base_OldEntryCount(Databases& databases, const AreaRec& area, const UserRec& user) {
    const AreaBasePtr base = Base_Open(databases, area, OpenMode::Headers);
    // -1 also stands for an area that does not open. With 10 entries, an old count of 7 is
    // returned as 7, but 10 means nothing is new and gives -1.
    if (!base) return -1;
    const std::int32_t old = base->CrunchByDate(user.newSince);
    return old < base->Count() ? old : -1;
}

// Both special ids are negative, so they must be tested before the sign is.
std::string Base_IdText(const Board& board, const UserRec& caller, std::int32_t id) {
    if (id == kPrivateMailArea) return caller.name.str();
    if (id == kNetmailArea) return board.globData.netmailArea.str();
    return id >= 0 ? Str_LongToText(id) : std::string();
}

std::optional<std::string> Base_ReadEntryText(Databases& databases, const UserRec& reader, std::string_view areaName,
                                              std::int32_t entry, StrColl& recipients) {
    const AreaBasePtr base = Base_OpenForReader(databases, reader, areaName, OpenMode::Single);
    // Each test relies on the one before it, and all come before the list is touched, so a refusal
    // leaves the recipients alone.
    if (!base || !Base_IsMsgBase(*base) || !base->SeekExactly(entry) || !Entry_MayRead(databases, reader, *base)) {
        return std::nullopt;
    }
    // PeekLine and GetLine read header lines, which need the text open.
    base->OpenText();
    const bool hasDiscussion = !base->PeekLine(HeaderLine::DiscussionIn).empty();
    if (hasDiscussion) recipients.Clear();
    const HeaderLine line = hasDiscussion ? HeaderLine::DiscussionIn : HeaderLine::To;
    // Repeated GetLine calls step through the lines of that kind; an empty one ends the loop.
    for (std::string target = base->GetLine(line); !target.empty(); target = base->GetLine(line))
        recipients.Put(target);
    return base->GetSubject(true, kAnswerSubjectWidth, true);
}

}  // namespace vlm
