#include "maint/file_walk.h"

#include <cstdint>

#include "areas/area_base.h"
#include "foundation/log/log.h"
#include "foundation/records/area_names.h"
#include "foundation/util/strings.h"
#include "maint/area_selector.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace vlm {
namespace {

constexpr platform::Millis kStatusInterval{200};
constexpr int kAreaNameWidth = decltype(AreaRec::name)::kCapacity;

// Each status overwrites the one before, which only a terminal can do.
void ShowStatus(const std::string& text) {
    if (platform::TheConsole().OwnsTerminal()) Log_Show(text + '\r');
}

}  // namespace

void Walk_Areas(AreaSelector selector, int key, const std::function<void(const AreaRec&)>& visit) {
    for (auto area = selector.First(key); area; area = selector.Next()) {
        ShowStatus("Area: " + Str_PadRight(area->name, kAreaNameWidth));
        visit(*area);
    }
    ShowStatus("      " + Str_Repeat(' ', kAreaNameWidth));
}

void Walk_ShowArea(const AreaRec& area) { Log_ShowLine("Area: " + area.name.str()); }

void Walk_Entries(AreaBase& base, const std::function<void()>& visit) {
    platform::Millis nextStatus = platform::Monotonic();
    const std::int32_t count = base.Count();
    for (std::int32_t entry = 1; entry <= count; ++entry) {
        if (const auto now = platform::Monotonic(); now >= nextStatus) {
            ShowStatus("Entry: " + std::to_string(entry));
            nextStatus = now + kStatusInterval;
        }
        if (base.Seek(entry) && !base.IsDeleted() && !base.IsUnlisted() && !base.IsNotAvail()) visit();
    }
}

bool Area_IsInFileLists(const AreaRec& area) {
    return Area_IsFileArea(area) || (Area_HoldsFiles(area) && area.inFileLists);
}

bool Entry_IsNamedFile(AreaBase& base) {
    return base.GetContentType() == ContentType::Binary && !base.GetFileName().empty();
}

std::string Entry_DescriptionLine(AreaBase& base, int width, bool first) {
    std::string line = base.GetSubject(false, width, first);
    Str_RemoveChars("\r\n", line);
    return line;
}

}  // namespace vlm
