#include "areas/native/message_draft.h"

#include <string>

#include "foundation/io/shared_file.h"

namespace vlm {
namespace {

// In the order of TextPart.
constexpr std::array<std::string_view, 3> kFileNames = {"MSG_MSG.TMP", "MSG_COM.TMP", "MSG_HEAD.TMP"};

}  // namespace

bool MessageDraft::Start(std::string_view tempDirectory) {
    Discard();
    for (std::size_t part = 0; part < files_.size(); ++part) {
        if (!files_[part].Open(std::string(tempDirectory).append(kFileNames[part]), {.truncate = true})) {
            Discard();
            return false;
        }
    }
    intact_ = true;
    return true;
}

void MessageDraft::Discard() {
    intact_ = false;
    for (CachedFile& part : files_) {
        if (!part.isOpen()) continue;
        const std::string name = part.name();
        const bool used = part.C_FileSize() > 0;
        part.C_Close();
        if (used) (void)Dos_Rewrite(name);
    }
}

void MessageDraft::Append(TextPart part, std::span<const char> bytes) {
    if (!intact_ || bytes.empty() || part > TextPart::Header) return;
    intact_ = file(part).C_Write(bytes, Size(part));
}

}  // namespace vlm
