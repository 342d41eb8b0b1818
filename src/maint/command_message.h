// The one message, or file entry, that a run of the utility can post.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/util/collections.h"

namespace vlm {

struct Databases;

struct MessageOptions {
    std::string sender;
    StrColl targets;
    std::string userPattern;  // the users that match are targets too
    StrColl discussionAreas;
    std::string subject;
    std::string keywords;
    std::string summary;
    std::string commentFile;
    std::string dataFile;
    std::optional<std::string> fileName;  // none: that of the data file
    std::string accessWord;
    std::int32_t cost = 0;
    std::int32_t priority = 0;
    bool binary = false;
    bool receiptRequest = false;
    bool free = false;
    bool noTime = false;
};

// Does nothing without a target, and says on the console what else keeps it from posting. The users must be open.
void Util_SendMessage(Databases& databases, const MessageOptions& message);

}  // namespace vlm
