// The text of a message that is being written: one file for each part, in the port's temporary directory.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "areas/entry_types.h"
#include "foundation/io/cached_file.h"

namespace vlm {

class MessageDraft {
public:
    MessageDraft() = default;
    MessageDraft(const MessageDraft&) = delete;
    MessageDraft& operator=(const MessageDraft&) = delete;
    ~MessageDraft() { Discard(); }

    [[nodiscard]] bool Start(std::string_view tempDirectory);
    // Empties the files: they may hold private mail.
    void Discard();

    // Does nothing unless started. A failure is remembered.
    void Append(TextPart part, std::span<const char> bytes);
    bool intact() const { return intact_; }
    CachedFile& file(TextPart part) { return files_[static_cast<std::size_t>(part)]; }
    std::int32_t Size(TextPart part) { return file(part).C_FileSize(); }

private:
    std::array<CachedFile, 3> files_;
    bool intact_ = false;
};

}  // namespace vlm
