// One Fido-style message base, whatever its format.
//
//   open:    SetPath, Create if need be, Open
//   read:    SeekFirst / SeekNext / SeekPrev, SeekFound, ReadHeader, the getters; StartText before the text
//   write:   StartNew, the setters and the text in any order, WriteMsg
//   change:  ReadHeader, setters, RewriteHeader; or DeleteMsg
//
// A driver holds the current message or a new one, never both. The operations that write take the lock themselves
// and leave the base as it was when they fail. Dates pass as "MM-DD-YY" and "hh:mm".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "areas/fido/msg_file.h"
#include "areas/fido/msg_text_reader.h"
#include "foundation/util/dates.h"
#include "foundation/util/fido_addr.h"

namespace vlm {

enum class MsgAreaKind : std::uint8_t { Local, Echo, Net };

// Where a format keeps each attribute; 0 for one that it lacks. The defaults are those of FTS-0001.
struct MsgAttrBits {
    std::uint32_t isPrivate = 0x0001;
    std::uint32_t crash = 0x0002;
    std::uint32_t received = 0x0004;
    std::uint32_t sent = 0x0008;
    std::uint32_t fileAttached = 0x0010;
    std::uint32_t killSent = 0x0080;
    std::uint32_t local = 0x0100;
    std::uint32_t fileRequest = 0x0800;
    std::uint32_t receiptRequest = 0x1000;
    std::uint32_t isReceipt = 0x2000;
    std::uint32_t auditRequest = 0x4000;
    std::uint32_t deleted = 0;
};

// What a format has room for.
struct MsgFormat {
    int longestName = 0;
    int longestSubject = 0;
    bool hasCost = true;
    bool hasReplyNext = false;
    std::size_t longestText = 0;  // characters a message, its control lines counted; 0: any length
    bool endsLastLine = false;    // the format adds the CR that the last line lacks
    MsgAttrBits bits;
};

struct MsgHeader {
    std::string sender;
    std::string recipient;
    std::string subject;
    std::string date;
    std::string time;
    FidoAddr origin;
    FidoAddr destination;
    std::uint32_t attributes = 0;  // in the format's own bits
    std::uint16_t cost = 0;
    std::int32_t replyTo = 0;
    std::int32_t nextReply = 0;  // the first answer to this message
    std::int32_t replyNext = 0;  // the next answer to the message that this one answers
    std::optional<Seconds> arrived;
    // Tells the message from another that got its number and the same header fields: where the format keeps it,
    // or a check value of its text. Changes of the header leave it as it is.
    std::uint32_t fingerprint = 0;
};

class MsgDriver {
public:
    MsgDriver(const MsgDriver&) = delete;
    MsgDriver& operator=(const MsgDriver&) = delete;
    virtual ~MsgDriver() = default;

    // The base as a whole.

    virtual void SetPath(std::string_view path) = 0;
    virtual MsgStatus Open() = 0;
    // Drops the lock and an unfinished message.
    virtual void Close();
    // Leaves a base that is there as it is: another port may have made it a moment ago.
    virtual MsgStatus Create(std::int32_t maxMessages, std::int32_t keepDays) = 0;
    [[nodiscard]] virtual bool Exists() = 0;
    // False in a format without a lock.
    [[nodiscard]] virtual bool Lock() { return false; }
    virtual bool Unlock() { return false; }
    virtual std::int32_t GetHighNum() = 0;
    virtual std::int32_t GetMsgCount() = 0;
    // 0 when none is stored.
    virtual std::int32_t GetLastRead(std::int32_t user) = 0;
    virtual MsgStatus SetLastRead(std::int32_t user, std::int32_t number) = 0;

    // Moving. A step that finds nothing keeps the place, and the header that was read there.

    // To the first message with at least this number.
    virtual void SeekFirst(std::int32_t number);
    void SeekNext() { MoveTo(NumberAfter(number_)); }
    void SeekPrev() { MoveTo(NumberBefore(number_)); }
    bool SeekFound() const { return found_; }
    // 0 when there is no current message.
    std::int32_t GetMsgNum() const { return found_ ? number_ : 0; }
    virtual std::int32_t GetCurNum() { return GetMsgNum(); }
    virtual std::int32_t GetPosition() { return GetMsgNum(); }
    virtual void SetPosition(std::int32_t position) { MoveTo(position); }

    // Through the messages to either name that were not yet received. The header of a match has been read.
    virtual void FindToFirst(std::string_view name, std::string_view alias);
    virtual void FindToNext();
    bool FindToFound() const { return found_; }

    // The current message. Changes are refused when another message has taken its number meanwhile.

    MsgStatus ReadHeader();
    // Stores what the setters have changed, and keeps what others have changed since the header was read.
    MsgStatus RewriteHeader();
    MsgStatus DeleteMsg();
    virtual bool IsDeleted() { return HasBits(format_.bits.deleted); }
    // Whether it still waits to be exported.
    virtual bool IsEchoed() const { return true; }
    virtual int GetSubBoard() const { return 0; }

    // After a failure the text is what could be read of it.
    MsgStatus StartText();
    // Reads the same text from its start and leaves the position alone.
    MsgTextReader ScanText() const { return MsgTextReader(text_); }
    char GetChar() { return reader_.GetChar(); }
    bool EndOfText() const { return reader_.EndOfText(); }
    std::string GetTextLine(int width) { return reader_.GetTextLine(width); }
    std::string GetPlainLine(int width) { return reader_.GetPlainLine(width); }
    std::string GetControlLine(int width) { return reader_.GetControlLine(width); }
    // Whether the last line was broken at the width.
    bool GetStatus() const { return reader_.wrapped(); }
    // Counted from the start of the text.
    std::int32_t GetTextPos() const { return reader_.position(); }
    void SetTextPos(std::int32_t position) { reader_.SetPosition(position); }

    // A new message.

    void StartNew();
    void PutChar(char c) { PutString({&c, 1}); }
    void PutString(std::string_view text);
    void PutLine(std::string_view text);
    // `text` begins with kKludgeMark.
    virtual void PutKludge(std::string_view text);
    void SetAreaKind(MsgAreaKind kind) { areaKind_ = kind; }
    // Whether the message is to be exported.
    virtual void SetWriteFlag(bool /*on*/) {}
    // The position is then on the stored message. A text longer than the format holds is not stored at all.
    MsgStatus WriteMsg();
    // Nothing when the format takes a message of any length.
    [[nodiscard]] std::optional<std::size_t> LongestText() const;
    // The length of the new message's text as it would be stored.
    [[nodiscard]] std::size_t NewTextLength() const { return newLength_ + (lineOpen_ && format_.endsLastLine ? 1 : 0); }

    // Header fields. A new message also gets the control lines that carry points and zones.

    void SetOrigAddr(const FidoAddr& address);
    void SetDestAddr(const FidoAddr& address);
    void SetSender(std::string_view name);
    void SetRecipient(std::string_view name);
    void SetSubject(std::string_view text);
    void SetCost(std::uint16_t cost) { header_.cost = format_.hasCost ? cost : 0; }
    void SetReplyTo(std::int32_t number) { header_.replyTo = number; }
    void SetNextReply(std::int32_t number) { header_.nextReply = number; }
    void SetReplyNext(std::int32_t number) { header_.replyNext = format_.hasReplyNext ? number : 0; }
    virtual void SetDateText(std::string_view date);
    virtual void SetTimeText(std::string_view time);

    const FidoAddr& GetOrigAddr() const { return header_.origin; }
    const FidoAddr& GetDestAddr() const { return header_.destination; }
    const std::string& GetSender() const { return header_.sender; }
    const std::string& GetRecipient() const { return header_.recipient; }
    const std::string& GetSubject() const { return header_.subject; }
    std::uint16_t GetCost() const { return header_.cost; }
    std::int32_t GetReplyTo() const { return header_.replyTo; }
    std::int32_t GetNextReply() const { return header_.nextReply; }
    std::int32_t GetReplyNext() const { return header_.replyNext; }
    const std::string& GetDateText() const { return header_.date; }
    // Squish adds the seconds.
    const std::string& GetTimeText() const { return header_.time; }
    // When the message came into the base; only Squish and JAM tell.
    std::optional<Seconds> GetArrival() const { return header_.arrived; }

    void SetAttrLocal(bool on) { SetAttrBits(format_.bits.local, on); }
    void SetAttrReceived(bool on) { SetAttrBits(format_.bits.received, on); }
    void SetAttrPrivate(bool on) { SetAttrBits(format_.bits.isPrivate, on); }
    void SetAttrCrash(bool on) { SetAttrBits(format_.bits.crash, on); }
    void SetAttrKillSent(bool on) { SetAttrBits(format_.bits.killSent, on); }
    void SetAttrSent(bool on) { SetAttrBits(format_.bits.sent, on); }
    void SetAttrFileAttached(bool on) { SetAttrBits(format_.bits.fileAttached, on); }
    void SetAttrReceiptReq(bool on) { SetAttrBits(format_.bits.receiptRequest, on); }
    void SetAttrAuditReq(bool on) { SetAttrBits(format_.bits.auditRequest, on); }
    void SetAttrIsReceipt(bool on) { SetAttrBits(format_.bits.isReceipt, on); }
    void SetAttrFileReq(bool on) { SetAttrBits(format_.bits.fileRequest, on); }

    bool IsLocal() const { return HasBits(format_.bits.local); }
    bool IsReceived() const { return HasBits(format_.bits.received); }
    bool IsPrivate() const { return HasBits(format_.bits.isPrivate); }
    bool IsCrash() const { return HasBits(format_.bits.crash); }
    bool IsKillSent() const { return HasBits(format_.bits.killSent); }
    bool IsSent() const { return HasBits(format_.bits.sent); }
    bool IsFileAttached() const { return HasBits(format_.bits.fileAttached); }
    bool IsReceiptReq() const { return HasBits(format_.bits.receiptRequest); }
    bool IsAuditReq() const { return HasBits(format_.bits.auditRequest); }
    bool IsReceipt() const { return HasBits(format_.bits.isReceipt); }
    bool IsFileReq() const { return HasBits(format_.bits.fileRequest); }

protected:
    struct StoreResult {
        MsgStatus status;
        std::int32_t number = 0;
    };

    explicit MsgDriver(const MsgFormat& format) : format_(format) {}

    // The neighbours of a number among the messages of the base.
    virtual std::optional<std::int32_t> NumberAfter(std::int32_t number) = 0;
    virtual std::optional<std::int32_t> NumberBefore(std::int32_t number) = 0;
    // Nothing when the message is gone or damaged. LoadText, StoreHeader and Remove work on the one loaded last.
    virtual std::optional<MsgHeader> LoadHeader(std::int32_t number) = 0;
    virtual MsgStatus LoadText(std::string& text) = 0;
    // Whether the current message is a match of FindToNext.
    virtual bool IsUnreadMail();

    virtual void BeginNew() = 0;
    virtual void AddText(std::string_view text) = 0;

    // The three changes run between BeginChange and EndChange.
    [[nodiscard]] virtual bool BeginChange() { return true; }
    virtual void EndChange() {}
    virtual StoreResult StoreNew() = 0;
    virtual MsgStatus StoreHeader(const MsgHeader& header) = 0;
    virtual MsgStatus Remove() = 0;

    void MoveTo(std::optional<std::int32_t> number);
    void SetAttrBits(std::uint32_t bits, bool on);
    bool HasBits(std::uint32_t bits) const { return (header_.attributes & bits) != 0; }
    bool IsSought(std::string_view recipient) const;
    const std::array<std::string, 2>& soughtNames() const { return soughtNames_; }
    MsgAreaKind areaKind() const { return areaKind_; }
    // Whether the new text's last line still lacks its CR.
    bool lineOpen() const { return lineOpen_; }
    const MsgHeader& header() const { return header_; }

private:
    void PutAddressLines(std::string_view pointKeyword, const FidoAddr& address, const FidoAddr& other);
    void ForgetMessage();
    template <typename Change>
    MsgStatus ChangeCurrent(Change change);

    MsgFormat format_;
    MsgHeader header_;
    std::optional<MsgHeader> headerAsRead_;
    std::string text_;
    MsgTextReader reader_;
    std::int32_t number_ = 0;
    bool found_ = false;
    bool writing_ = false;
    bool lineOpen_ = false;
    std::size_t newLength_ = 0;
    MsgAreaKind areaKind_ = MsgAreaKind::Local;
    std::array<std::string, 2> soughtNames_;
};

}  // namespace vlm
