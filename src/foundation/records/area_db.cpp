/*
 * Keeps the area records under a name key and a number key, together with what hangs on them: the
 * directory or message base on disk and the area's places in the forwarding and subscription
 * matrices. Adding an area enters the places before the record is stored. A change comes through
 * AreaDb::OnChange, which renames the places and moves the files, and deletion clears up after the
 * record is gone. Lookups build their keys with the same functions as KeyText, so that both sides
 * agree.
 */
#include "foundation/records/area_db.h"

#include <memory>

#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/file_copy.h"
#include "foundation/isam/matrices.h"
#include "foundation/records/board.h"
#include "foundation/records/owned_dirs.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/directory.h"

namespace vlm {
namespace {

constexpr std::size_t kMaxName = decltype(AreaRec::name)::kCapacity;
constexpr int kNumberDigits = decltype(AreaRec::number)::kCapacity;
// A file name with its extension and a backslash.
constexpr std::size_t kRoomForName = 13;

// Upper case makes lookups ignore case. The cut to the field's capacity lets an overlong name give
// the same key as its stored, shortened form.
std::string KeyOfName(std::string_view name) { return Str_Upper(name.substr(0, kMaxName)); }

// For these types `dir` ends in the base's file name without an extension, not in a directory.
bool IsNamedByBase(const AreaRec& area) { return area.type == AreaType::Squish || area.type == AreaType::Jam; }

bool KeepsDirectory(const AreaRec& area) { return !area.passThrough && area.type != AreaType::Menu; }

// One directory for each level of the name, as far as the length allows.
std::string NestedDirectory(std::string directory, std::string_view name, std::int64_t maxLength) {
    // The leading slash is skipped, as it would otherwise yield an empty first level.
    for (const std::string& level : Str_Split(name.substr(name.starts_with('/') ? 1 : 0), '/')) {
        directory += OwnedDir_Stem(level) + '\\';
        // Tested after the append, so the first level is taken whatever the limit. With a limit of
        // 40, a directory of 27 characters may grow further, while one of 28 ends the loop because
        // 28 + 13 is more than 40.
        if (maxLength < static_cast<std::int64_t>(directory.size() + kRoomForName)) break;
    }
    return directory;
}

// The mask of the files that belong to this area alone; empty when the board may not touch any.
// One Hudson base holds many areas, and Squish and JAM bases may share any directory.
std::string OwnFiles(const Board& board, const AreaRec& area) {
    const std::string path = Area_Dir(board, area);
    if (!KeepsDirectory(area) || area.onCdRom || area.type == AreaType::Hudson) return {};
    if (!IsNamedByBase(area)) return OwnedDir_MayChange(board, path) ? path + "*.*" : "";

    // The path must name exactly one base, such as C:\MSG\FUN, which gives C:\MSG\FUN.*. A
    // wildcard, a trailing backslash or a step upwards would let the mask take in files of other
    // areas.
    const bool isOneBase = !path.ends_with('\\') && path.find_first_of("*?") == std::string::npos;
    return isOneBase && Dos_IsFullPath(path) && !Str_Contains(path, "..") ? path + ".*" : "";
}

void RemoveIfEmpty(const Board& board, const std::string& directory) {
    if (OwnedDir_MayChange(board, directory) && Dos_DirExists(directory) &&
        platform::Find(directory + "*.*", platform::kAttrDirectory).empty()) {
        DelDir(directory);
    }
}

bool MoveOwnFiles(const Board& board, const AreaRec& changed, const AreaRec& old) {
    const std::string mask = OwnFiles(board, old);
    // Having no files of its own is no failure.
    if (mask.empty()) return true;

    const std::string from = Area_DirPath(board, old);
    // From base to base the files take the new base name and keep their extensions: FUN.SQD
    // becomes NEWS.SQD. In all other cases they keep their names and only change directory.
    const bool renamed = IsNamedByBase(old) && IsNamedByBase(changed);
    bool allMoved = true;
    for (const std::string& name : platform::FindNames(mask)) {
        const std::string target =
            renamed ? Area_Dir(board, changed) + '.' + Dos_ExtractExt(name) : Area_DirPath(board, changed) + name;
        // One failed move does not stop the rest; it only turns the result to false.
        if (!Str_EqualNoCase(from + name, target)) allMoved &= Dos_MoveFile(from + name, target);
    }
    if (!Str_EqualNoCase(from, Area_DirPath(board, changed))) RemoveIfEmpty(board, from);
    return allMoved;
}

bool FollowFiles(const Board& board, const AreaRec& changed, const AreaRec& old) {
    // A pass-through area keeps no files, so those of its former state are deleted. If it was
    // pass-through before, OwnFiles gives no mask and nothing happens.
    if (changed.passThrough) {
        if (const std::string mask = OwnFiles(board, old); !mask.empty()) {
            Dos_Del(mask);
            RemoveIfEmpty(board, Area_DirPath(board, old));
        }
        return true;
    }
    if (!KeepsDirectory(changed) || changed.onCdRom) return true;
    // The target directory must exist before files can move into it.
    if (!MakeDir(Area_DirPath(board, changed))) return false;
    return Str_EqualNoCase(Area_Dir(board, changed), Area_Dir(board, old)) || MoveOwnFiles(board, changed, old);
}

bool RenameInMatrices(const Board& board, const AreaRec& area) {
    bool renamed = true;
    if (area.type == AreaType::ZConnect && area.forwardRow > 0) {
        const auto forward = Forward_Open(board);
        renamed = forward && forward->ChangeArea(area.forwardRow, area.name);
    }
    if (area.newsColumn > 0) {
        const auto subscriptions = UserNews_Open(board);
        // Tried even when the forwarding matrix could not be renamed, so that one failure does not
        // leave both with the former name.
        renamed &= subscriptions && subscriptions->ChangeArea(area.newsColumn, area.name);
    }
    return renamed;
}

// Makes the places that the area lacks.
bool EnterInMatrices(const Board& board, AreaRec& area) {
    // A place above 0 is kept, so calling this again does not create a second one.
    if (area.type == AreaType::ZConnect && area.forwardRow <= 0) {
        if (const auto forward = Forward_Open(board)) area.forwardRow = forward->NewArea(area.name);
        if (area.forwardRow <= 0) return false;
    }
    if (area.newsColumn <= 0) {
        if (const auto subscriptions = UserNews_Open(board)) area.newsColumn = subscriptions->NewArea(area.name);
    }
    return area.newsColumn > 0;
}

void RemoveFromMatrices(const Board& board, const AreaRec& area) {
    // Judged by the row and not by the type, so a row that remains from an earlier type is removed
    // too.
    if (area.forwardRow > 0) {
        if (const auto forward = Forward_Open(board)) forward->DeleteArea(area.forwardRow);
    }
    if (area.newsColumn > 0) {
        if (const auto subscriptions = UserNews_Open(board)) subscriptions->DeleteArea(area.newsColumn);
    }
}

// Leaves the database on the key that it was on.
bool KeysFree(AreaDb& db, const AreaRec& area) {
    const IsamKeyScope sameKey(db, db.keyNumber());
    return db.KeysFreeForNew(area);
}

bool Touch(AreaDb& db, int key, std::string_view text) {
    db.KeyNum_Set(key);
    return db.Update(text, [](AreaRec& area) { area.changed = Date_Now(); }).has_value();
}

}  // namespace

AreaDb::AreaDb(const Board& board) : BoardDb(board, board.portData.areaDbDir.str() + "AREAS") {
    KeyDesc_Set(kByName, sizeof(AreaRec::name));
    KeyDesc_Set(kByNumber, sizeof(AreaRec::number));
}

std::string AreaDb::KeyText(const AreaRec& area, int keyNumber) const {
    // Area_ReadName, Area_ReadNr and the searches form their keys in the same way. A change here
    // must be made there too, or stored areas are no longer found.
    return keyNumber == kByName ? KeyOfName(area.name) : AreaNr_Key(area.number);
}

bool AreaDb::OnChange(AreaRec& changed, const AreaRec& old, bool apply) {
    if (!apply) return true;
    // The directory name comes first because FollowFiles compares and creates directories by it. A
    // record whose `dir` was emptied gets a new one here.
    Area_MakeDirName(board(), changed);
    bool renamed = RenameInMatrices(board(), changed);
    // After the renaming, since a place made now is entered under the current name anyway.
    if (changed.newsColumn <= 0) renamed &= Area_GiveRows(board(), changed);
    // FollowFiles stands first in the condition, so the files move even if the matrices could not
    // be changed.
    return FollowFiles(board(), changed, old) && renamed;
}

bool Area_Exists(AreaDb& db, std::string_view name) { return db.HasKey(AreaDb::kByName, KeyOfName(name)); }

bool Area_ExistsNr(AreaDb& db, std::string_view number) { return db.HasKey(AreaDb::kByNumber, AreaNr_Key(number)); }

std::optional<AreaRec> Area_Read(AreaDb& db, std::string_view nameOrNumber) {
    // Text that parses as a number is looked up by number only, with no second try by name.
    return Str_ParseLong(nameOrNumber) ? Area_ReadNr(db, nameOrNumber) : Area_ReadName(db, nameOrNumber);
}

std::optional<AreaRec> Area_ReadName(AreaDb& db, std::string_view name) {
    return db.ReadKey(AreaDb::kByName, KeyOfName(name));
}

std::optional<AreaRec> Area_ReadNr(AreaDb& db, std::string_view number) {
    return db.ReadKey(AreaDb::kByNumber, AreaNr_Key(number));
}

std::optional<AreaRec> Area_Search(AreaDb& db, std::string_view name) {
    return db.SearchKey(AreaDb::kByName, KeyOfName(name));
}

std::optional<AreaRec> Area_SearchNr(AreaDb& db, std::string_view number) {
    return db.SearchKey(AreaDb::kByNumber, AreaNr_Key(number));
}

std::optional<AreaRec> Area_ResolveAbbrev(AreaDb& db, std::string_view path) {
    const std::string typed = KeyOfName(path);
    if (!typed.starts_with('/')) return std::nullopt;
    // An exact name wins over an abbreviation that an earlier area would match.
    if (auto area = Area_ReadName(db, typed)) return area;

    const std::string firstLevel = AreaName_Prefix(typed, 1);
    // The scan is limited to keys that begin with the first typed level, so that level must be
    // written out. After it, /N/F finds /N/FAX, because both typed levels match. The record is
    // read only for the key that fits.
    for (auto found = db.Key_Search(firstLevel); found && db.lastKey().starts_with(firstLevel); found = db.Key_Next()) {
        if (AreaName_MatchLevels(typed, db.lastKey()) == AreaName_Levels(typed)) return db.RecNum_Get(*found);
    }
    return std::nullopt;
}

bool Area_TouchParents(AreaDb& db, std::string_view nameOrNumber) {
    const auto area = Area_Read(db, nameOrNumber);
    const std::string number = area ? AreaNr_Key(area->number) : "";
    // Also catches an area that was not found, whose number is empty, before `area` is used below.
    if (AreaNr_Levels(number) == 0) return false;

    // Names and numbers form separate trees, so both are climbed. /N/FAX/SUB touches itself,
    // /N/FAX and /N; 01030100 touches itself, 01030000 and 01000000. A level without a record is
    // passed over.
    for (int level = AreaName_Levels(area->name); level > 0; --level) {
        Touch(db, AreaDb::kByName, KeyOfName(AreaName_Prefix(area->name, level)));
    }
    bool written = false;
    for (int level = AreaNr_Levels(number); level > 0; --level) {
        written = Touch(db, AreaDb::kByNumber, Str_PadRightChar(AreaNr_Prefix(number, level), '0', kNumberDigits));
    }
    return written;
}

bool Area_Add(AreaDb& db, AreaRec& area) {
    if (!Area_CheckName(area.name)) return false;
    const Board& board = db.board();

    // Held from the key check to the write, so that nobody can take the name or number in between.
    IsamLock lock(db);
    // Work is done on a copy; after a failed write the caller's record is unchanged.
    AreaRec added = area;
    // The record may be a copy of another area. With that area's places kept, the two would share
    // them, and the cleanup after a failure would delete them from the other.
    added.forwardRow = added.newsColumn = 0;
    added.created = Date_Now();
    Area_MakeDirName(board, added);
    if (!lock || !KeysFree(db, added)) return false;

    // The places come first: a record stored without them would find no subscriptions and no forwarding.
    if (!EnterInMatrices(board, added) || !db.Rec_WriteNew(added)) {
        RemoveFromMatrices(board, added);
        return false;
    }
    if (KeepsDirectory(added)) MakeDir(Area_DirPath(board, added));
    area = added;
    return lock.Release();
}

bool Area_GiveRows(const Board& board, AreaRec& area) { return EnterInMatrices(board, area); }

int Area_NewsColumn(AreaDb& db, const AreaRec& area) {
    if (area.newsColumn > 0) return area.newsColumn;
    db.KeyNum_Set(AreaDb::kByName);
    // The new column is written to the stored record and returned, but the caller's `area` does
    // not receive it. The result is 0 when the area is not stored.
    const auto stored =
        db.Update(KeyOfName(area.name), [&](AreaRec& found) { static_cast<void>(Area_GiveRows(db.board(), found)); });
    return stored ? stored->newsColumn.get() : 0;
}

bool Area_Delete(AreaDb& db, const AreaRec& area) {
    // The record goes first: if it cannot be deleted, its files and places stay untouched.
    if (!db.DeleteByKey(area)) return false;
    const bool ownsFiles = area.type == AreaType::NativeFiles || (!area.onCdRom && !Area_IsFidoArea(area));
    if (ownsFiles && KeepsDirectory(area)) {
        // Subdirectories stay because nested names put the directories of subareas inside this
        // one: that of /N/FAX/SUB may lie below that of /N/FAX.
        OwnedDir_Remove(db.board(), Area_Dir(db.board(), area), Subdirectories::Keep);
    }
    RemoveFromMatrices(db.board(), area);
    return true;
}

std::string Area_Dir(const Board& board, const AreaRec& area) { return Dos_MapDrive(board, area.dir); }

std::string Area_DirPath(const Board& board, const AreaRec& area) {
    return IsNamedByBase(area) ? Dos_ExtractDir(Area_Dir(board, area)) : Area_Dir(board, area);
}

void Area_MakeDirName(const Board& board, AreaRec& area) {
    // An existing directory is kept, so renaming an area does not by itself move its files.
    if (!area.dir.empty()) return;
    const std::string drive = Str_Upper(area.drive);
    // A lower-case d becomes D; an empty drive falls back to C.
    area.drive = drive >= "A" && drive <= "Z" ? drive : "C";
    area.dirCounter = 0;

    // The area's drive letter takes the place of the first character of the database directory, so
    // the areas lie on the same path, possibly on another drive.
    const std::string base = Dos_UnmapDrive(board, area.drive.str() + Str_Copy(board.portData.areaDbDir, 2, kMaxText));
    if (board.globData.areaPathLength == 0) {
        area.dir = base + area.number.str() + '\\';
        return;
    }
    const std::string wanted = NestedDirectory(base, area.name, board.globData.areaPathLength);
    std::string directory = wanted;
    // A directory that already exists may belong to another area, so a counter is appended until a
    // free one turns up: FUN\, then FUN.1\, then FUN.2\. The test needs the mapped drive, while
    // the record stores the unmapped name.
    while (directory.size() <= area.dir.kCapacity && Dos_DirExists(Dos_MapDrive(board, directory))) {
        directory = std::string(Dos_StripBackslash(wanted)) + '.' + Str_LongToText(++area.dirCounter) + '\\';
    }
    area.dir = directory;
}

std::string Area_NumberText(std::int32_t id) {
    // Leading zeros bring the id to the form of the stored numbers: 1010000 becomes 01010000. Zero
    // and negative ids are written without padding.
    return id > 0 ? Str_LongToZeroText(id, kNumberDigits) : Str_LongToText(id);
}

}  // namespace vlm
