#pragma once

#include <memory>
#include <optional>
#include <string>

#include "areas/area_base.h"

namespace vlm {

class MsgDriver;
struct Databases;

// An echo area, or with IsScrambled the net-mail area, in one of the four Fido-style formats.
//
// The numbers have gaps: Count is the highest one, and Seek goes to the first message from the given number on. In
// a Hudson base, where that number is the highest of all boards, it falls back on the last message. MarkDeleted
// takes effect at once. All text parts share one read position; the header part is the control lines. Packing,
// erasing and moving are left to the tosser.
class VLMFido final : public MsgAreaBase {
public:
    VLMFido(Databases& databases, BaseKind kind);
    ~VLMFido() override;

    bool Open(std::string_view directory, std::string_view name, std::int32_t number, OpenMode mode) override;
    void Close() override;
    bool Exists() override;
    void Erase(std::string_view, std::int32_t, bool) override {}
    bool MoveTo(std::string_view, std::int32_t) override { return false; }
    bool Lock() override;
    void Unlock() override;
    std::int32_t Count() override;
    // Count when no message is newer.
    std::int32_t CrunchByDate(std::int32_t date) override;
    bool PackBegin() override { return false; }
    bool PackCopy() override { return false; }
    bool PackEnd() override { return false; }

    bool Seek(std::int32_t entry) override;
    bool Next() override;
    bool Prev() override;
    // After MarkDeleted: whether the message was removed.
    bool RewriteHeader() override;

    bool InitNew() override;
    // Net mail without a valid recipient is refused.
    bool WriteNew() override;
    std::optional<std::int32_t> LongestText() const override;
    std::optional<std::int32_t> MeasureNew() override;
    bool CopyFrom(const CopyRequest& request) override;
    std::string UserAddress(const UserRec& user, std::string_view target) override;
    std::string LocalAddress() override;

    void SetFrom(std::string_view sender) override;
    // With the text open, the address of the origin line.
    std::string GetFrom(bool stored) override;
    void SetSubject(std::string_view text, bool restart) override;
    std::string GetSubject(bool stored, int width, bool restart) override;
    void SetDate(std::int32_t seconds, DateKind kind) override;
    std::int32_t GetDate(DateKind kind) override;
    void SetPrio(std::int32_t priority) override;
    std::int32_t GetPrio() override;
    ContentType GetContentType() override { return ContentType::Text; }
    // 0 until the text is open.
    std::int32_t GetSize(TextPart part) override;

    void SetLine(HeaderLine line, std::string_view value) override;
    std::string GetLine(HeaderLine line) override;
    void SetExtLine(std::string_view name, std::string_view value) override;
    // `name` brings its own colon.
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
    // What is known of the message being written.
    struct Draft {
        bool hasSender = false;
        bool hasRecipient = false;
        bool atLineStart = true;
    };

    void ForgetHeaderSearch() override { lastSearch_.clear(); }

    bool ReadFound(void (MsgDriver::*step)());
    void SetNetRecipient(std::string_view recipient);
    void SetEchoRecipient(std::string_view recipient);
    std::string NextRecipient();
    void PutText(std::string_view text);
    void FinishEchoMail();
    void FinishNew();

    Databases& databases_;
    std::unique_ptr<MsgDriver> driver_;
    bool open_ = false;
    std::string lastSearch_;
    std::optional<bool> removed_;
    Draft draft_;
};

}  // namespace vlm
