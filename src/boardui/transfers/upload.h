// A caller's upload into a file area.
#pragma once

#include <cstdint>
#include <string>

namespace vlm {

class MarkList;
struct UiContext;

enum class UploadMode : std::uint8_t { DuringDownload, UploadOnly, Ask };
enum class DescribeMode : std::uint8_t { Before, After, Ask };

struct UploadRequest {
    std::string area;
    MarkList* downloads = nullptr;  // its current selection is sent meanwhile; without one the mode is UploadOnly
    UploadMode mode = UploadMode::UploadOnly;
    DescribeMode describe = DescribeMode::Ask;
    int row = 0;  // of the questions for the two modes; 0: below the head line
};

// Receives files, has them described and checked, and stores and books those that pass. True when the transfer
// succeeded or a file was stored. A refused area is left as the pending error.
bool Upload_Process(UiContext& ui, const UploadRequest& request);

}  // namespace vlm
