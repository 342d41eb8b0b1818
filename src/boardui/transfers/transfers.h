// Files to and from the caller, through the transfer protocols.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "boardui/common/choice_lists.h"
#include "comm/modem/transfer.h"

namespace vlm {

class MarkList;
struct UiContext;

struct DownloadOptions {
    bool showReceived = false;  // the caller may upload meanwhile
    std::string listName{};     // of the download list; empty: DOWNLOAD.LOG in the temporary directory
    int row = 0;                // 0: on a screen of its own
};

// Sends the files of the marks' current selection, and books those that were sent. True when the transfer succeeded.
[[nodiscard]] bool Xfer_Download(UiContext& ui, MarkList& marks, const DownloadOptions& options = {});

struct TransferRequest {
    XferDirection direction = XferDirection::Received;
    ProtocolNeeds needs{};
    std::string file{};  // a full name; empty: the port's upload or download directory
    int row = 0;         // 0: on a screen of its own
};

// Lets the caller choose a protocol, and runs it in either direction. Receiving first empties the upload directory.
// True when the transfer succeeded.
[[nodiscard]] bool Xfer_Receive(UiContext& ui, const TransferRequest& request);

// Shows what the protocol's log reports, and keeps the rate if it is the caller's best.
void Xfer_ShowResults(UiContext& ui, std::int32_t protocol, XferDirection direction);

// Books the files of the download list that were sent. `succeeded` decides for a protocol without a log.
void Xfer_BookDownloads(UiContext& ui, std::int32_t protocol, std::string_view listName, bool succeeded);

// For the box that resumes a session after a run-time error: books what a download that the error cut off sent, as
// the protocol's log names it.
void Xfer_BookCutDownload(UiContext& ui);

}  // namespace vlm
