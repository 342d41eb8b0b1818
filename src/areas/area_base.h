// One open message or file area, whatever its storage. Objects come from areas/factory.h.
//
//   read:    Seek / Next / Prev, the getters; OpenText before header lines and text parts
//   change:  Seek, setters, RewriteHeader
//   write:   InitNew, setters and writers (or CopyFrom), WriteNew
//   rebuild: PackBegin, Count, Seek and PackCopy for each entry that stays, PackEnd
//
// Every operation has an answer in every type: where a type keeps no such data, a setter does nothing and a
// getter answers empty, 0 or false. Entries count from 1; dates are seconds since 1970 in local time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "areas/entry_types.h"

namespace vlm {

class AreaBase;
class CachedFile;
class StrColl;
struct AreaRec;
struct Board;
struct UserRec;

struct CopyRequest {
    AreaBase& source;  // its current entry is copied
    const UserRec& user;
    const StrColl* targets = nullptr;  // none: the target area itself is the recipient
    int targetIndex = 0;               // the item (from 1) that this copy is for; 0 for the buffer's copy
    std::string commentFile;
    CopyKind kind = CopyKind::Forward;
    bool forwardHead = false;  // put FORWHEAD.ASC in front of a text
};

struct ExportOptions {
    CachedFile* messageTemplate = nullptr;  // none: MSGEXPO.ASC
    CachedFile* fileTemplate = nullptr;     // none: FILEEXPO.ASC
    bool raw = false;                       // the ZConnect form, which only the native message base has
};

// Which base an object stands for.
class AreaObj {
public:
    AreaObj(const AreaObj&) = delete;
    AreaObj& operator=(const AreaObj&) = delete;
    virtual ~AreaObj();

    BaseKind kind() const { return kind_; }
    const Board& board() const { return board_; }
    // The object's own copy of the area record. Changes to it are never stored.
    AreaRec& area() { return *area_; }
    const AreaRec& area() const { return *area_; }
    // The area record's number: -1 is a user's private mail, -2 the net-mail area.
    std::int32_t areaNumber() const;

    const std::string& GetName() const { return name_; }
    const std::string& GetPath() const { return directory_; }
    // The number of an RA file area or a Hudson board.
    std::int32_t GetNumber() const { return number_; }

protected:
    AreaObj(const Board& board, BaseKind kind);

    void SetIdentity(std::string_view directory, std::string_view name, std::int32_t number);
    // An empty directory and a negative number keep the present ones.
    void Relocate(std::string_view directory, std::int32_t number);

private:
    const Board& board_;
    BaseKind kind_;
    std::unique_ptr<AreaRec> area_;
    std::string name_;
    std::string directory_;
    std::int32_t number_ = 0;
};

class AreaBase : public AreaObj {
public:
    static constexpr int kKeywordSlots = 6;

    // The base as a whole.

    [[nodiscard]] bool OpenArea(const AreaRec& record, OpenMode mode);
    [[nodiscard]] virtual bool Open(std::string_view directory, std::string_view name, std::int32_t number,
                                    OpenMode mode) = 0;
    virtual void Close() = 0;
    [[nodiscard]] virtual bool Exists() = 0;
    // Both close the base. An empty directory and a negative number keep the present ones. Erase deletes the base
    // at the new place, with `clearDirectory` all other files there too.
    virtual void Erase(std::string_view directory, std::int32_t number, bool clearDirectory) = 0;
    virtual bool MoveTo(std::string_view directory, std::int32_t number) = 0;
    // Keeps other ports from writing. The writing operations take the lock themselves.
    [[nodiscard]] virtual bool Lock() = 0;
    virtual void Unlock() = 0;
    // Deleted entries are counted.
    virtual std::int32_t Count() = 0;
    // Deletes nothing: the number of the newest entry not stored after `date`, 0 when all are newer.
    virtual std::int32_t CrunchByDate(std::int32_t date);
    virtual void Notify(std::int32_t, std::int32_t, std::int32_t) {}
    // A private-mail or net-mail area. The native message base then stores its texts scrambled.
    void SetScrambled(bool on) { scrambled_ = on; }
    bool IsScrambled() const { return scrambled_; }

    // Rebuilding. The base is locked from PackBegin to PackEnd, so ask for Count after PackBegin. After any
    // failure PackEnd answers false and leaves the old base. It always closes the object.

    [[nodiscard]] virtual bool PackBegin() = 0;
    virtual bool PackCopy() = 0;
    [[nodiscard]] virtual bool PackEnd() = 0;

    // The current entry. A failed Seek keeps the asked number, a failed step keeps the old one.

    virtual std::int32_t CurNum() { return current_; }
    [[nodiscard]] virtual bool Seek(std::int32_t entry) = 0;
    // Where a Fido-style base has a gap in its numbers, Seek takes a neighbour. This does not.
    [[nodiscard]] bool SeekExactly(std::int32_t entry) { return Seek(entry) && CurNum() == entry; }
    [[nodiscard]] virtual bool Next() { return Step(1); }
    [[nodiscard]] virtual bool Prev() { return Step(-1); }
    // False also when another port has packed the base since the entry was read.
    virtual bool RewriteHeader() = 0;
    // Deleted, or its file is missing.
    bool IsGone();
    // `keepFrom`: messages with a smaller number expire. `privateLockedDays`: how long locked, unread private
    // mail stays.
    virtual bool IsExpired(std::int32_t keepFrom, std::int32_t privateLockedDays) = 0;
    // Deletes a binary entry's file, unless it is on a CD-ROM, and marks the entry. RewriteHeader stores the mark.
    void DeleteEntry();
    // Writes the entry at the output's position.
    virtual bool Export(CachedFile& output, const ExportOptions& options = {});

    // A new entry.

    virtual bool InitNew() = 0;
    // True only when the entry and its file are stored; after false the base holds nothing of it.
    [[nodiscard]] virtual bool WriteNew() = 0;
    // The most that an entry's text may hold here, its header lines counted; nothing when any length will do.
    [[nodiscard]] virtual std::optional<std::int32_t> LongestText() const { return std::nullopt; }
    // Finishes the started entry as WriteNew would, but stores nothing: the length that its text would have there.
    // Nothing where LongestText gives nothing. Another entry needs InitNew again.
    [[nodiscard]] virtual std::optional<std::int32_t> MeasureNew() { return std::nullopt; }
    // Fills the started entry. False when this base cannot take that kind of entry.
    [[nodiscard]] virtual bool CopyFrom(const CopyRequest& request) = 0;
    // The user as this base names a sender. `target` is the area name or address that the entry goes to.
    virtual std::string UserAddress(const UserRec& user, std::string_view target) = 0;
    // A fresh message id.
    virtual std::string LocalAddress() { return {}; }

    // Fields. `stored` asks for the short copy in the index, which needs no OpenText.

    virtual void SetFrom(std::string_view /*sender*/) {}
    virtual std::string GetFrom(bool stored) = 0;
    // File bases append to the description unless `restart` is set, and give it back in pieces of `width`.
    virtual void SetSubject(std::string_view text, bool restart = true) = 0;
    virtual std::string GetSubject(bool stored, int width, bool restart) = 0;
    // The subject or the whole description. Call OpenText first for a subject of more than 40 characters.
    virtual std::string GetWholeSubject() { return GetSubject(false, 255, true); }
    virtual void SetDate(std::int32_t /*seconds*/, DateKind) {}
    virtual std::int32_t GetDate(DateKind kind) = 0;
    virtual void SetCost(std::int32_t) {}
    virtual std::int32_t GetCost() { return 0; }
    virtual void SetPrio(std::int32_t) {}
    virtual std::int32_t GetPrio() { return 0; }
    virtual void SetContentType(ContentType) {}
    virtual ContentType GetContentType() = 0;
    // Slot 0, the "first keyword", is the entry's access word.
    virtual void SetKeyword(std::string_view /*text*/, int /*slot*/) {}
    virtual std::string GetKeyword(int /*slot*/) { return {}; }
    void SetFirstKeyword(std::string_view text) { SetKeyword(text, 0); }
    std::string GetFirstKeyword() { return GetKeyword(0); }
    // The CRC-32 of the file.
    virtual void SetExtraLong(std::int32_t) {}
    virtual std::int32_t GetExtraLong() { return 0; }
    virtual void SetDownloads(std::int32_t) {}
    virtual std::int32_t GetDownloads() { return 0; }
    // Only the native file base and the RA file database have it; elsewhere it is a run-time error.
    virtual void SetSize(std::int32_t size, TextPart part = TextPart::Body);
    // The body's size includes the entry's file.
    virtual std::int32_t GetSize(TextPart part = TextPart::Body) = 0;

    // The entry's file.

    // The file that WriteNew copies into the area, or with `onCd` refers to where it lies.
    virtual void SetTextFile(std::string_view /*fullName*/, bool /*onCd*/) {}
    // A name that is no plain file name is not taken, and a new entry that was given one is refused.
    void SetFileName(std::string_view name);
    // Empty when the stored name is no plain file name.
    std::string GetFileName();
    virtual std::string GetFilePath() { return GetPath(); }
    // Path and name; empty when the entry has no usable file name.
    std::string GetFullFileName();

    // Header lines. Each call of a getter gives the next line of its name, and an empty text after the last.

    virtual void SetLine(HeaderLine, std::string_view /*value*/) {}
    virtual std::string GetLine(HeaderLine) { return {}; }
    // The first line of its name, whatever was asked before; the next getter starts from the first too.
    std::string PeekLine(HeaderLine line);
    // The line "X-" + name.
    virtual void SetExtLine(std::string_view /*name*/, std::string_view /*value*/) {}
    virtual void PutHeaderLine(std::string_view /*name*/, std::string_view /*value*/) {}
    // `name` in capitals.
    virtual std::optional<std::string> FindHeaderLine(std::string_view /*name*/) { return std::nullopt; }

    void SetTo(std::string_view value) { SetLine(HeaderLine::To, value); }
    void SetFidoTo(std::string_view value) { SetLine(HeaderLine::FidoTo, value); }
    void SetMsgId(std::string_view value) { SetLine(HeaderLine::MsgId, value); }
    void SetReplyId(std::string_view value) { SetLine(HeaderLine::ReplyId, value); }
    void SetRoute(std::string_view value) { SetLine(HeaderLine::Route, value); }
    void SetErrorLine(std::string_view value) { SetLine(HeaderLine::Error, value); }
    void SetForwardedBy(std::string_view value) { SetLine(HeaderLine::ForwardedBy, value); }
    void SetOrganisation(std::string_view value) { SetLine(HeaderLine::Organisation, value); }
    void SetPostAddress(std::string_view value) { SetLine(HeaderLine::PostAddress, value); }
    void SetPhone(std::string_view value) { SetLine(HeaderLine::Phone, value); }
    void SetOrigRecipient(std::string_view value) { SetLine(HeaderLine::OrigRecipient, value); }
    void SetOrigSender(std::string_view value) { SetLine(HeaderLine::OrigSender, value); }
    void SetOrigRoute(std::string_view value) { SetLine(HeaderLine::OrigRoute, value); }
    void SetDiscussionIn(std::string_view value) { SetLine(HeaderLine::DiscussionIn, value); }
    void SetReplyTo(std::string_view value) { SetLine(HeaderLine::ReplyTo, value); }
    void SetCopyTo(std::string_view value) { SetLine(HeaderLine::CopyTo, value); }
    void SetMailer(std::string_view value) { SetLine(HeaderLine::Mailer, value); }
    void SetKeywords(std::string_view value) { SetLine(HeaderLine::Keywords, value); }
    void SetSummary(std::string_view value) { SetLine(HeaderLine::Summary, value); }

    std::string GetTo() { return GetLine(HeaderLine::To); }
    std::string GetFidoTo() { return GetLine(HeaderLine::FidoTo); }
    std::string GetMsgId() { return GetLine(HeaderLine::MsgId); }
    std::string GetReplyId() { return GetLine(HeaderLine::ReplyId); }
    std::string GetRoute() { return GetLine(HeaderLine::Route); }
    std::string GetErrorLine() { return GetLine(HeaderLine::Error); }
    std::string GetForwardedBy() { return GetLine(HeaderLine::ForwardedBy); }
    std::string GetOrganisation() { return GetLine(HeaderLine::Organisation); }
    std::string GetPostAddress() { return GetLine(HeaderLine::PostAddress); }
    std::string GetPhone() { return GetLine(HeaderLine::Phone); }
    std::string GetOrigRecipient() { return GetLine(HeaderLine::OrigRecipient); }
    std::string GetOrigSender() { return GetLine(HeaderLine::OrigSender); }
    std::string GetOrigRoute() { return GetLine(HeaderLine::OrigRoute); }
    std::string GetDiscussionIn() { return GetLine(HeaderLine::DiscussionIn); }
    std::string GetReplyTo() { return GetLine(HeaderLine::ReplyTo); }
    std::string GetCopyTo() { return GetLine(HeaderLine::CopyTo); }
    std::string GetMailer() { return GetLine(HeaderLine::Mailer); }
    std::string GetKeywords() { return GetLine(HeaderLine::Keywords); }
    std::string GetSummary() { return GetLine(HeaderLine::Summary); }

    // Flags.

    virtual void SetFlag(EntryFlag flag, bool on) = 0;
    virtual bool HasFlag(EntryFlag flag) = 0;

    // With true, a file base also deletes the entry's file unless it is on a CD-ROM.
    void MarkDeleted(bool on) { SetFlag(EntryFlag::Deleted, on); }
    void SetUnlisted(bool on) { SetFlag(EntryFlag::Unlisted, on); }
    void SetFree(bool on) { SetFlag(EntryFlag::Free, on); }
    void SetNotAvail(bool on) { SetFlag(EntryFlag::NotAvail, on); }
    void SetMissing(bool on) { SetFlag(EntryFlag::Missing, on); }
    void SetNoTime(bool on) { SetFlag(EntryFlag::NoTime, on); }
    void SetReceiptReq(bool on) { SetFlag(EntryFlag::ReceiptReq, on); }
    void SetIsReceipt(bool on) { SetFlag(EntryFlag::Receipt, on); }
    void SetLocked(bool on) { SetFlag(EntryFlag::Locked, on); }
    void SetEntryBit2(bool on) { SetFlag(EntryFlag::Withheld, on); }
    void SetUnread(bool on) { SetFlag(EntryFlag::Unread, on); }
    void SetEntryBit16(bool on) { SetFlag(EntryFlag::Bit16, on); }
    void SetEntryBit32(bool on) { SetFlag(EntryFlag::Bit32, on); }

    bool IsOnCd() { return HasFlag(EntryFlag::OnCd); }
    bool IsDeleted() { return HasFlag(EntryFlag::Deleted); }
    bool IsUnlisted() { return HasFlag(EntryFlag::Unlisted); }
    bool IsFree() { return HasFlag(EntryFlag::Free); }
    bool IsNotAvail() { return HasFlag(EntryFlag::NotAvail); }
    bool IsMissing() { return HasFlag(EntryFlag::Missing); }
    bool IsNoTime() { return HasFlag(EntryFlag::NoTime); }
    bool IsReceiptReq() { return HasFlag(EntryFlag::ReceiptReq); }
    bool IsReceipt() { return HasFlag(EntryFlag::Receipt); }
    bool IsLocked() { return HasFlag(EntryFlag::Locked); }
    bool HasEntryBit2() { return HasFlag(EntryFlag::Withheld); }
    bool IsUnread() { return HasFlag(EntryFlag::Unread); }
    bool HasEntryBit16() { return HasFlag(EntryFlag::Bit16); }
    bool HasEntryBit32() { return HasFlag(EntryFlag::Bit32); }

    // Text parts. File bases have none.

    virtual void OpenText() = 0;
    bool IsTextOpen() const { return textOpen_; }
    // ReadLine breaks longer lines.
    void SetLineLimit(std::uint8_t limit) { lineLimit_ = limit; }
    virtual std::string ReadLine(TextPart) { return {}; }
    // The number of bytes read; 0 at the end of the part.
    virtual std::size_t ReadBlock(std::span<char> /*buffer*/, TextPart) { return 0; }
    virtual void SetPos(std::int32_t /*position*/, TextPart) {}
    virtual std::int32_t GetPos(TextPart) { return 0; }
    virtual bool EndOfPart(TextPart) { return true; }
    virtual void WriteLine(std::string_view /*text*/, TextPart) {}
    virtual void WriteBlock(std::span<const char> /*bytes*/, TextPart) {}

protected:
    using AreaObj::AreaObj;

    // Makes the next header-line getter start from the first line.
    virtual void ForgetHeaderSearch() {}
    virtual void StoreFileName(std::string_view /*name*/) {}
    virtual std::string StoredFileName() { return {}; }

    // For InitNew.
    void StartEntry();
    // For WriteNew: ends the started state. False, and logged, when no entry was started or its file name was refused.
    [[nodiscard]] bool TakeStartedEntry(std::string_view typeName);
    // For WriteNew, under the lock: gives the entry's file a free name and sets the stored date.
    [[nodiscard]] bool PrepareNewEntry();
    // For WriteNew: logs a failure and passes the result on.
    bool ReportWrite(std::string_view typeName, bool stored) const;
    // Never touches a CD-ROM.
    void DeleteEntryFile();
    void LogOpenFailure() const;

    std::int32_t current_ = 0;
    bool started_ = false;
    bool textOpen_ = false;
    std::uint8_t lineLimit_ = 200;

private:
    bool Step(std::int32_t by);

    bool scrambled_ = false;
    bool fileNameRefused_ = false;
};

class MsgAreaBase : public AreaBase {
public:
    bool IsExpired(std::int32_t keepFrom, std::int32_t privateLockedDays) override;
    std::int32_t ReservedA() const { return -1; }
    std::int32_t ReservedB() const { return -1; }

protected:
    using AreaBase::AreaBase;
};

inline bool Base_IsFileBase(const AreaBase& base) {
    return base.kind() == BaseKind::RaFile || base.kind() == BaseKind::FilesBbs || base.kind() == BaseKind::NativeFile;
}
inline bool Base_IsMsgBase(const AreaBase& base) { return !Base_IsFileBase(base); }
inline bool Base_IsFidoBase(const AreaBase& base) { return Base_IsMsgBase(base) && base.kind() != BaseKind::NativeMsg; }
inline bool Base_CanHoldFiles(const AreaBase& base) { return !Base_IsFidoBase(base); }

// A name without separator, colon, wildcard, ".." or control character.
bool Entry_IsSafeFileName(std::string_view name);

// The text with CR, LF and NUL turned into blanks, so that it cannot begin a line of its own.
std::string Entry_OneLine(std::string_view text);

}  // namespace vlm
