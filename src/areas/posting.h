// Writes new messages and file entries, and hands the mail that leaves the box to the spooler.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/util/collections.h"

namespace vlm {

struct Board;
struct Databases;
struct UserRec;

struct EntryRef {
    std::string area;  // a target (areas/address.h); of private mail only the sender's own
    std::int32_t number = 0;
};

struct Posting {
    const UserRec& sender;
    StrColl targets;  // area names and numbers, user names, mail addresses
    StrColl discussionAreas;
    std::optional<EntryRef> replyTo;
    std::string fidoRecipient;  // unless it is a reply
    std::string subject;        // of a file entry: its description
    std::string keywords;       // these two come from the answered entry when they are empty
    std::string summary;
    std::string commentFile;
    bool binary = false;
    bool receiptRequest = false;
    std::int32_t priority = 0;
    std::string fileName;  // the name that a binary entry's file gets
    std::string dataFile;  // the full name of the text, or of the binary entry's file
    bool onCd = false;     // a file base then refers to dataFile instead of copying it
    std::string accessWord;
    std::string keywordList;  // up to five, separated by "!"
    std::int32_t deleteDate = 0;
    std::int32_t cost = 0;
    bool free = false;
    bool locked = false;
    bool noTime = false;
    bool withheld = false;
};

// Stores the entry in every target that can take it, and once in the local buffer if a target needs that; then
// flushes the buffer. True when at least one entry or the buffer's copy was stored.
[[nodiscard]] bool Post_WriteMessage(Databases& databases, const Posting& posting);

struct ListPosting {
    std::string senderName;
    std::string recipients;  // one area, or users and addresses separated by blanks or "|"
    std::string subject;
    bool binary = false;
    std::string fileName;
    std::string dataFile;
    bool free = false;
    bool noTime = false;
};

// False also when the sender is no user of the box.
[[nodiscard]] bool Post_SendToList(Databases& databases, const ListPosting& posting);

// LOCALBBS.$$$ in the port's temporary directory, for Base_OpenBuffer.
[[nodiscard]] std::string Post_LocalBufferName(const Board& board);

// Appends the port's new mail to the netcall queue. The buffer is the only copy, so it stays for the next flush
// until the queue holds all of it. True when nothing is left.
bool Post_FlushLocalBuffer(const Board& board);

}  // namespace vlm
