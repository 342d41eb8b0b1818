// The native message base: ZConnect messages in ENTRY.DAT, found through ENTRY.IDX. In OpenMode::Buffer it
// appends new messages, with their files, to a ZConnect buffer instead.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "areas/native/message_draft.h"
#include "areas/native/msg_header_rec.h"
#include "areas/stored_base.h"

namespace vlm {

class VLMMsg final : public StoredBase<MsgAreaBase> {
public:
    explicit VLMMsg(const Board& board) : StoredBase(board, BaseKind::NativeMsg) {}

    bool Open(std::string_view directory, std::string_view name, std::int32_t number, OpenMode mode) override;
    void Close() override;
    std::int32_t Count() override;
    bool PackCopy() override;
    // The scrambling key is the area's name: rebuilds a scrambled base so that it reads under `newName`, or
    // leaves it as it was. The object is closed afterwards.
    [[nodiscard]] bool Rescramble(std::string_view newName);

    bool Seek(std::int32_t entry) override;
    bool RewriteHeader() override;
    bool Export(CachedFile& output, const ExportOptions& options = {}) override;

    bool InitNew() override;
    bool WriteNew() override;
    bool CopyFrom(const CopyRequest& request) override;
    std::string UserAddress(const UserRec& user, std::string_view target) override;
    std::string LocalAddress() override;

    void SetFrom(std::string_view sender) override;
    std::string GetFrom(bool stored) override;
    void SetSubject(std::string_view text, bool restart = true) override;
    std::string GetSubject(bool stored, int width, bool restart) override;
    void SetDate(std::int32_t seconds, DateKind kind) override;
    std::int32_t GetDate(DateKind kind) override;
    void SetCost(std::int32_t cost) override { header_.cost = cost; }
    std::int32_t GetCost() override { return header_.cost; }
    void SetPrio(std::int32_t priority) override;
    std::int32_t GetPrio() override;
    void SetContentType(ContentType type) override;
    ContentType GetContentType() override { return header_.contentType; }
    std::int32_t GetSize(TextPart part = TextPart::Body) override;
    void SetTextFile(std::string_view fullName, bool onCd) override;

    void SetLine(HeaderLine line, std::string_view value) override;
    std::string GetLine(HeaderLine line) override;
    void SetExtLine(std::string_view name, std::string_view value) override;
    void PutHeaderLine(std::string_view name, std::string_view value) override;
    std::optional<std::string> FindHeaderLine(std::string_view name) override;

    void SetFlag(EntryFlag flag, bool on) override;
    bool HasFlag(EntryFlag flag) override;

    void OpenText() override;
    std::string ReadLine(TextPart part) override;
    std::size_t ReadBlock(std::span<char> buffer, TextPart part) override;
    void SetPos(std::int32_t position, TextPart part) override;
    std::int32_t GetPos(TextPart part) override;
    bool EndOfPart(TextPart part) override;
    void WriteLine(std::string_view text, TextPart part) override;
    void WriteBlock(std::span<const char> bytes, TextPart part) override;

private:
    static constexpr std::size_t kDataFile = 1;

    // Takes the next piece of a message; it may change the bytes.
    using Sink = std::function<bool(std::span<char>)>;

    BaseLayout Layout() const override;
    void ForgetHeaderSearch() override { searchedName_.clear(); }
    void StoreFileName(std::string_view name) override { header_.fileName = name; }
    std::string StoredFileName() override { return header_.fileName.str(); }

    void RewindText();
    std::int32_t PartLength(TextPart part) const;
    std::int64_t PartStart(TextPart part) const;
    std::int32_t& Position(TextPart part) { return positions_[static_cast<std::size_t>(part)]; }
    std::string ReadData(std::int64_t position, std::size_t limit);
    std::string PeekPart(TextPart part, std::size_t limit);
    const std::vector<std::string>& HeaderLines();
    std::string FirstValue(std::string_view name);
    bool IsDataWhole();
    bool StreamData(const Sink& sink);
    Sink DataAppender(FileSet& files);

    void FinishHeader();
    bool StreamDraft(const Sink& sink);
    bool StreamFile(std::string_view name, const Sink& sink);
    bool StoreInBase();
    bool AppendToBuffer();
    void CopyOriginLines(const CopyRequest& request);
    void CopyForeignOrigin(const CopyRequest& request);

    bool isBuffer_ = false;
    MsgHeaderRec header_;

    std::array<std::int32_t, 3> positions_{};
    std::optional<std::vector<std::string>> headerLines_;
    std::string searchedName_;
    std::size_t nextSearchedLine_ = 0;
    std::string newKey_;  // during Rescramble
    std::string window_;  // plain bytes of the current entry, from windowStart_ on
    std::int64_t windowStart_ = 0;

    MessageDraft draft_;
    std::string attachment_;
    bool subjectWritten_ = false;
};

}  // namespace vlm
