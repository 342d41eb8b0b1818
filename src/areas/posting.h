// Writes new messages and file entries, and hands the mail that leaves the box to the spooler.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// What became of a posting. A target took it when its own copy was stored: the entry in its area, or for an address
// of another system the copy in the local message buffer.
struct PostResult {
    StrColl stored;
    StrColl failed;       // each of these is logged
    bool queued = false;  // the local message buffer had a copy
    StrColl notQueued;    // stored, but their copy for the net could not be written; each of these is logged
    // Something was stored.
    explicit operator bool() const { return !stored.empty() || queued; }
};

// Stores the entry in every target that can take it, and once in the local buffer if the targets that took it
// need that; then flushes the buffer. A target that cannot take it gets it from the net neither.
[[nodiscard]] PostResult Post_WriteMessage(Databases& databases, const Posting& posting);

// A target whose base keeps less of a message than this one would take.
struct ShortRoom {
    std::string target;
    std::int32_t longest = 0;  // what the base keeps, its header lines counted
    std::int32_t length = 0;   // what the message would take there
};

// Tries the posting on each target whose base limits the length of a message, and stores nothing.
[[nodiscard]] std::vector<ShortRoom> Post_CheckRoom(Databases& databases, const Posting& posting);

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
