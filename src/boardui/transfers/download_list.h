// The download list: one line for each file that is offered, from which those that were sent are booked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlm {

// The list for the protocol, in the download directory.
inline constexpr std::string_view kBatchListName = "BATCH.LST";

// Positive amounts are charges.
struct DownloadItem {
    std::int32_t area = 0;
    std::int32_t entry = 0;
    std::string name;
    std::int32_t cost = 0;
    std::int32_t credit = 0;
    std::int32_t size = 0;
    std::int32_t account = 0;  // of a closed group; 0: the caller's own accounts
};

[[nodiscard]] std::string DownloadList_Line(const DownloadItem& item);
[[nodiscard]] DownloadItem DownloadList_Parse(std::string_view line);

}  // namespace vlm
