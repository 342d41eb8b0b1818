/*
 * Keeps a file area whose entries are lines of a text list. Open parses the text into list_ and
 * adds sizes and dates from the directory; Seek copies one entry into entry_, the setters alter
 * that copy, and RewriteHeader or WriteNew stores it. A store reads the text again and applies the
 * change to that, so list_ may lag behind the disk. A pack runs PackBegin, PackCopy for entries
 * that stay, then PackEnd; until then edits to them wait in kept_.
 */
#include "areas/filebases/fbbs_file.h"

#include "foundation/io/dos_names.h"
#include "foundation/records/area_rec.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/directory.h"

namespace vlm {
namespace {

constexpr int kLongestFileName = 12;

void TakeFileFacts(FilesBbsEntry& entry, const platform::FileInfo& file) {
    entry.date = Saturate32(file.time);
    entry.size = file.size;
}

// Carries over what this port changed, and leaves what other ports may have changed meanwhile.
void ApplyEdit(FilesBbsList& list, const FilesBbsEntry& before, const FilesBbsEntry& after) {
    // An entry that is missing on the disk comes back only if this port deleted it itself. If
    // another port removed it, the edit is dropped.
    FilesBbsEntry* present = list.Find(before.name);
    if (present == nullptr) {
        if (before.deleted) list.Put(after);
        return;
    }
    // Adds the difference, not the new count: loaded as 0, edited to 1 and meanwhile 7 on the disk
    // gives 8. The sum is made in 64 bits so that it cannot overflow before it is saturated.
    present->downloads = Saturate32(std::int64_t{present->downloads} + after.downloads - before.downloads);
    if (after.description != before.description) present->description = after.description;
    if (after.name == before.name) return;
    // Copied out first, because `present` points into the list that Remove changes.
    FilesBbsEntry renamed = *present;
    renamed.name = after.name;
    list.Remove(before.name);
    list.Put(std::move(renamed));
}

}  // namespace

BaseLayout FBBSFile::Layout() const { return {{GetPath() + "FILES.BBS"}, {GetPath() + "FILES.TMP"}}; }

std::optional<std::string> FBBSFile::ReadText() {
    std::string text(files_.live().Size(kIndexFile), '\0');
    if (!text.empty() && !files_.live().Read(kIndexFile, 0, text)) return std::nullopt;
    return text;
}

bool FBBSFile::Open(std::string_view directory, std::string_view name, std::int32_t number, OpenMode mode) {
    list_ = {};
    listedName_.clear();
    if (!StoredBase::Open(directory, name, number, mode)) return false;
    const auto text = files_.Refresh() ? ReadText() : std::nullopt;
    if (!text) {
        Close();
        LogOpenFailure();
        return false;
    }
    list_ = FilesBbsList(*text);
    if (Count() == 0) return true;
    for (const platform::FileInfo& file : platform::Find(GetPath() + "*.*")) {
        // A listed name without a file keeps its entry, with size and date left as the parser set
        // them.
        if (FilesBbsEntry* entry = list_.Find(file.name)) TakeFileFacts(*entry, file);
    }
    return true;
}

bool FBBSFile::Seek(std::int32_t entry) {
    // Set even when the number is out of range; entry_ and listedName_ then still belong to the
    // entry before.
    current_ = entry;
    if (entry < 1 || entry > Count()) return false;
    entry_ = list_.entries()[entry - 1];
    listedName_ = entry_.name;
    started_ = false;
    LoadDescription(entry_.description);
    return true;
}

FilesBbsEntry FBBSFile::EditedEntry() const {
    FilesBbsEntry edited = entry_;
    edited.description = Str_Trim(description_);
    return edited;
}

// Writes the changed list into the rebuild that is under way.
bool FBBSFile::StageList(const std::function<void(FilesBbsList&)>& change) {
    const auto text = ReadText();
    // Every failure here also goes to NoteRebuildStep, which is why ChangeList can ignore the
    // result and return that of CommitRebuild.
    if (!text) return files_.NoteRebuildStep(false);
    FilesBbsList list(*text);
    change(list);
    return files_.NoteRebuildStep(files_.rebuilt().Append(kIndexFile, list.Text()).has_value());
}

bool FBBSFile::ChangeList(const std::function<void(FilesBbsList&)>& change) {
    // The list that a pack writes at its end takes the change with it.
    if (files_.rebuilding()) return true;
    if (!files_.BeginRebuild()) return false;
    StageList(change);
    return files_.CommitRebuild();
}

bool FBBSFile::RemoveEntry() {
    FilesBbsEntry* listed = list_.Find(listedName_);
    if (listed == nullptr) return false;
    // In list_ the entry is only flagged, so Count and the numbers behind it stay as they are.
    // Once flagged, a second call returns true without touching the disk.
    if (!listed->deleted) listed->deleted = ChangeList([&](FilesBbsList& list) { list.Remove(listedName_); });
    return listed->deleted;
}

bool FBBSFile::RewriteHeader() {
    if (entry_.deleted) return RemoveEntry();
    const FilesBbsEntry* listed = list_.Find(listedName_);
    if (listed == nullptr || !Dos_IsValidName(entry_.name)) return false;
    FilesBbsEntry edited = EditedEntry();
    if (files_.rebuilding()) {
        // An edit during a pack replaces what PackCopy took, still under the old name. If PackCopy
        // has not taken the entry, nothing is stored here.
        if (kept_.contains(listedName_)) kept_[listedName_] = std::move(edited);
        return true;
    }
    if (!ChangeList([&](FilesBbsList& list) { ApplyEdit(list, *listed, edited); })) return false;
    // The exchange hands the old name to Remove and leaves the new one in listedName_, so a
    // further edit of the same entry still finds it in list_.
    if (edited.name != listedName_) list_.Remove(std::exchange(listedName_, edited.name));
    list_.Put(std::move(edited));
    return true;
}

bool FBBSFile::InitNew() {
    entry_ = {};
    listedName_.clear();
    StartFileEntry();
    return true;
}

bool FBBSFile::AppendEntry() {
    const auto text = ReadText();
    if (!text || !Dos_IsValidName(entry_.name)) return false;
    if (const auto file = platform::Stat(GetFullFileName())) TakeFileFacts(entry_, *file);
    const FilesBbsEntry entry = EditedEntry();
    // Nothing behind an end-of-text mark would ever be read.
    const std::string_view lines = std::string_view(*text).substr(0, text->find('\x1A'));
    // A last line without a line end, such as "D [00] d", gets one first, or the new entry would
    // become part of its description. The write starts at the length of `lines`, so it replaces an
    // end-of-text mark, or extends the text if there is none.
    const std::string line = (lines.empty() || lines.ends_with('\n') ? "" : "\r\n") + FilesBbsList(lines).LineOf(entry);
    if (!files_.live().Write(kIndexFile, std::ssize(lines), line)) return false;
    list_.Put(entry);
    return true;
}

bool FBBSFile::WriteNew() {
    // AppendEntry runs inside StoreWithFile, so a list that cannot be written also takes the
    // copied file away again.
    return TakeStartedEntry("FBBSFile") &&
           ReportWrite("FBBSFile", StoreLocked([&] { return StoreWithFile([&] { return AppendEntry(); }); }));
}

bool FBBSFile::PackBegin() {
    kept_.clear();
    return StoredBase::PackBegin();
}

bool FBBSFile::PackCopy() {
    // Needs a rebuild under way and an entry from the list; a new entry that was never sought has
    // an empty listed name and fails the step.
    if (!files_.NoteRebuildStep(files_.rebuilding() && !listedName_.empty())) return false;
    if (!entry_.deleted) kept_[listedName_] = EditedEntry();
    return true;
}

// Entries that other ports have added since Open stay: the caller never saw them.
bool FBBSFile::PackEnd() {
    if (files_.rebuilding()) {
        StageList([&](FilesBbsList& list) {
            // Drops what list_ knows and PackCopy did not keep. The check against list_ is what
            // spares the entries of other ports.
            std::erase_if(list.entries(),
                          [&](const FilesBbsEntry& e) { return list_.Find(e.name) && !kept_.contains(e.name); });
            for (const auto& [name, entry] : kept_) {
                if (const FilesBbsEntry* listed = list_.Find(name)) ApplyEdit(list, *listed, entry);
            }
            list.EnsureCounters();
        });
    }
    kept_.clear();
    return StoredBase::PackEnd();
}

void FBBSFile::StoreFileName(std::string_view name) { entry_.name = Str_Upper(Str_Left(name, kLongestFileName)); }

void FBBSFile::SetSubject(std::string_view text, bool restart) {
    // An end-of-text mark would hide the rest of the list.
    FileAreaBase::SetSubject(Str_ReplaceAll(text, "\x1A", " "), restart);
    description_ = Str_Left(description_, FilesBbsEntry::kLongestDescription);
}

std::int32_t FBBSFile::GetDate(DateKind kind) {
    switch (kind) {
        case DateKind::File:
            return entry_.date;
        case DateKind::Stored:
            return IsOnCd() ? 0 : entry_.date;
        case DateKind::LastAccess:
            // The list holds no access date. With the present time the age is 0 days, so the limit
            // on unused days never expires an entry.
            return Date_Now();
        default:
            return 0;
    }
}

void FBBSFile::SetFlag(EntryFlag flag, bool on) {
    if (flag != EntryFlag::Deleted) return;
    entry_.deleted = on;
    // The file goes only after its line has been removed. Clearing the flag changes just entry_; a
    // later RewriteHeader puts the line back, but not the file.
    if (on && RemoveEntry()) DeleteEntryFile();
}

bool FBBSFile::HasFlag(EntryFlag flag) {
    return (flag == EntryFlag::Deleted && entry_.deleted) || (flag == EntryFlag::OnCd && area().onCdRom);
}

}  // namespace vlm
