// The vocabulary of the area bases: kinds, modes, text parts, dates, flags and header lines.
#pragma once

#include <cstdint>

namespace vlm {

// The type of an area object. This is not the numbering of an area record's storage type.
enum class BaseKind : std::uint8_t { RaFile, FilesBbs, NativeMsg, Hudson, Squish, Jam, FidoMsg, NativeFile };

enum class OpenMode : std::uint8_t {
    Single,     // read and write single entries
    WriteMany,  // crunching
    ReadMany,   // lists
    Headers,    // counting and header access
    Buffer,     // the "directory" is a ZConnect buffer file that new messages are appended to
};

enum class TextPart : std::uint8_t {
    Body,
    Comment,
    Header,
    Search,  // the read position of FindHeaderLine
};

enum class DateKind : std::uint8_t { Created, Delete, Stored, File, LastAccess, OrigCreated };

enum class ContentType : std::uint8_t { Transparent, Text, Binary };

enum class CopyKind : std::uint8_t {
    Forward,   // the entry keeps its sender
    AsOwn,     // the user sends it under his own name
    Redirect,  // like Forward
    ToSender,  // like AsOwn, back to its sender; file bases refuse it
};

constexpr bool CopyKeepsSender(CopyKind kind) { return kind == CopyKind::Forward || kind == CopyKind::Redirect; }

enum class EntryFlag : std::uint8_t {
    Deleted,
    Unlisted,
    Free,
    NotAvail,
    Missing,
    NoTime,
    ReceiptReq,
    Receipt,
    Locked,    // kept from expiry
    Withheld,  // waits for the area's owner
    Unread,
    Bit16,  // these two mean nothing to the box, but travel with a copy
    Bit32,
    OnCd,
};

// The header lines that carry nothing but a text.
enum class HeaderLine : std::uint8_t {
    To,
    FidoTo,
    MsgId,
    ReplyId,
    Route,
    Error,
    ForwardedBy,
    Organisation,
    PostAddress,
    Phone,
    OrigRecipient,
    OrigSender,
    OrigRoute,
    DiscussionIn,
    ReplyTo,
    CopyTo,
    Mailer,
    Keywords,
    Summary,
};

}  // namespace vlm
