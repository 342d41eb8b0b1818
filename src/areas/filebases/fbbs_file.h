// A file area that is described by a FILES.BBS. The list is read at Open, and a deleted entry keeps its number until
// the next one. Every change is applied, under the lock, to the list as it is on the disk then.
#pragma once

#include <functional>
#include <map>
#include <optional>

#include "areas/filebases/file_area_base.h"
#include "areas/filebases/files_bbs.h"
#include "areas/stored_base.h"

namespace vlm {

class FBBSFile final : public StoredBase<FileAreaBase> {
public:
    explicit FBBSFile(const Board& board) : StoredBase(board, BaseKind::FilesBbs) {}

    bool Open(std::string_view directory, std::string_view name, std::int32_t number, OpenMode mode) override;
    std::int32_t Count() override { return static_cast<std::int32_t>(list_.entries().size()); }
    std::int32_t CrunchByDate(std::int32_t) override { return Count(); }
    bool PackBegin() override;
    bool PackCopy() override;
    bool PackEnd() override;
    bool Seek(std::int32_t entry) override;
    bool RewriteHeader() override;
    bool InitNew() override;
    bool WriteNew() override;

    std::string UserAddress(const UserRec&, std::string_view) override { return "FILEBASE"; }
    std::string GetFrom(bool) override { return "FROM_FILES.BBS"; }
    void SetSubject(std::string_view text, bool restart = true) override;
    std::int32_t GetDate(DateKind kind) override;
    void SetDownloads(std::int32_t count) override { entry_.downloads = count; }
    std::int32_t GetDownloads() override { return entry_.downloads; }
    std::int32_t GetSize(TextPart part = TextPart::Body) override { return part == TextPart::Body ? entry_.size : 0; }
    std::int32_t GetListCounter() const { return entry_.size; }
    void SetTextFile(std::string_view fullName, bool) override { fullName_ = fullName; }
    void SetFlag(EntryFlag flag, bool on) override;
    bool HasFlag(EntryFlag flag) override;

private:
    BaseLayout Layout() const override;
    void StoreFileName(std::string_view name) override;
    std::string StoredFileName() override { return entry_.name; }

    std::optional<std::string> ReadText();
    bool StageList(const std::function<void(FilesBbsList&)>& change);
    bool ChangeList(const std::function<void(FilesBbsList&)>& change);
    FilesBbsEntry EditedEntry() const;
    bool RemoveEntry();
    bool AppendEntry();

    FilesBbsList list_;
    FilesBbsEntry entry_;
    // The name under which list_ holds the current entry; empty while a new one is written.
    std::string listedName_;
    // During a pack: the entries that stay, by their listed names.
    std::map<std::string, FilesBbsEntry> kept_;
};

}  // namespace vlm
