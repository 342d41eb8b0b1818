// An area of the RA file database: four files FDB<n>.* below the port's file-database directory.
#pragma once

#include "areas/filebases/file_area_base.h"
#include "areas/filebases/file_recs.h"
#include "areas/stored_base.h"

namespace vlm {

// Works on one entry at a time: the getters and setters see header_ and the state kept by the base
// classes, such as description_, fullName_ and current_. Changes are lost unless RewriteHeader or
// WriteNew follows before another entry is loaded.
class RaFile final : public StoredBase<FileAreaBase> {
public:
    explicit RaFile(const Board& board) : StoredBase(board, BaseKind::RaFile) {}

    std::int32_t Count() override;
    bool PackCopy() override;
    bool Seek(std::int32_t entry) override;
    bool RewriteHeader() override;
    bool InitNew() override;
    bool WriteNew() override;

    void SetFrom(std::string_view sender) override;
    std::string GetFrom(bool) override { return header_.uploader.str(); }
    void SetDate(std::int32_t seconds, DateKind kind) override;
    std::int32_t GetDate(DateKind kind) override;
    // Cost and downloads are 16-bit words in the record; values outside 0 to 65535 are brought to
    // the nearer end.
    void SetCost(std::int32_t cost) override;
    std::int32_t GetCost() override { return header_.cost; }
    void SetKeyword(std::string_view text, int slot) override;
    std::string GetKeyword(int slot) override;
    void SetExtraLong(std::int32_t value) override { header_.fileCrc = value; }
    std::int32_t GetExtraLong() override { return header_.fileCrc; }
    void SetDownloads(std::int32_t count) override;
    std::int32_t GetDownloads() override { return header_.downloads; }
    void SetSize(std::int32_t size, TextPart part = TextPart::Body) override;
    std::int32_t GetSize(TextPart part = TextPart::Body) override;
    void SetTextFile(std::string_view fullName, bool onCd) override;
    std::string GetFilePath() override;
    // Setting Deleted also deletes the entry's file.
    void SetFlag(EntryFlag flag, bool on) override;
    bool HasFlag(EntryFlag flag) override;

private:
    BaseLayout Layout() const override;
    void StoreFileName(std::string_view name) override { header_.fileName = name; }
    std::string StoredFileName() override { return header_.fileName.str(); }

    LeU32* DateField(DateKind kind);
    bool HasOwnCdDirectory();
    std::string ReadFullName();
    // Entry numbers start at 1; Count() + 1 adds a new entry, a smaller number replaces one.
    bool WriteEntry(FileSet& files, std::int32_t number);

    // Its text and CD positions refer to the live files, even while a rebuild is running.
    RaHdrRec header_;
};

}  // namespace vlm
