// The native file base: entries in BRTDATA.DAT, descriptions of more than 40 characters in BRTTEXT.TXT.
#pragma once

#include "areas/filebases/file_area_base.h"
#include "areas/filebases/file_recs.h"
#include "areas/stored_base.h"

namespace vlm {

// Has the same cycle as the RA base: load or start an entry, change it in memory, write it. The
// base classes hold the description, the full name and the entry number; entry_ holds the rest.
class VLMFile final : public StoredBase<FileAreaBase> {
public:
    explicit VLMFile(const Board& board) : StoredBase(board, BaseKind::NativeFile) {}

    std::int32_t Count() override;
    bool PackCopy() override;
    bool Seek(std::int32_t entry) override;
    bool RewriteHeader() override;
    bool InitNew() override;
    bool WriteNew() override;

    void SetFrom(std::string_view sender) override;
    // For an entry on CD this is its directory, not a person.
    std::string GetFrom(bool) override { return entry_.uploader.str(); }
    // Overridden to keep the record's short description in step with the full one.
    void SetSubject(std::string_view text, bool restart = true) override;
    std::string GetSubject(bool stored, int width, bool restart) override;
    // Takes only DateKind::Stored; GetDate answers for more kinds than can be set.
    void SetDate(std::int32_t seconds, DateKind kind) override;
    std::int32_t GetDate(DateKind kind) override;
    void SetCost(std::int32_t cost) override { entry_.cost = cost; }
    std::int32_t GetCost() override { return entry_.cost; }
    void SetDownloads(std::int32_t count) override { entry_.downloads = count; }
    std::int32_t GetDownloads() override { return entry_.downloads; }
    void SetSize(std::int32_t size, TextPart part = TextPart::Body) override;
    std::int32_t GetSize(TextPart part = TextPart::Body) override;
    void SetTextFile(std::string_view fullName, bool onCd) override;
    std::string GetFilePath() override;
    void SetFlag(EntryFlag flag, bool on) override;
    bool HasFlag(EntryFlag flag) override;

private:
    BaseLayout Layout() const override;
    void StoreFileName(std::string_view name) override { entry_.fileName = name; }
    std::string StoredFileName() override { return entry_.fileName.str(); }

    // Reads by the position and length in entry_, so the record must be loaded first.
    std::string ReadDescription();
    // Works on a copy of entry_, which therefore keeps its live text position when the target is a
    // rebuilt file.
    bool WriteEntry(FileSet& files, std::int32_t number);

    FileEntryRec entry_;
};

}  // namespace vlm
