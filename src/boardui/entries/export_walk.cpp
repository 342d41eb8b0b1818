/*
 * Writes the marked entries one after another into a single output file that the caller has
 * opened. Entries whose file goes out with them are treated as downloads: checked before the
 * export and booked after it.
 */
#include "boardui/entries/area_walker.h"
#include "foundation/records/area_db.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kStart = TextId{24830};
constexpr auto kLogExported = TextId{24831};

class ExportWalker final : public DownloadWalker {
public:
    ExportWalker(UiContext& ui, WalkChecks checks, CachedFile& output, const ExportOptions& options, int row)
        : DownloadWalker(ui, checks, kStart, row), output_(output), options_(options) {}

private:
    bool Step(AreaBase& base, const MarkItem& mark) override {
        // Only a raw export of a binary entry from a native message base counts as handing over
        // the file; other entries need no download check here.
        const bool sendsFile =
            options_.raw && base.kind() == BaseKind::NativeMsg && base.GetContentType() == ContentType::Binary;
        if (sendsFile && !Walk_CheckDownloadMark(base)) return false;
        ShowNumber(mark.first);
        if (!base.Export(output_, options_)) return false;
        // Follows the export, so an entry that could not be written is not charged.
        if (sendsFile) Take(base);
        LogEntry(kLogExported, {Area_NumberText(mark.area), Str_LongToText(mark.first)});
        return true;
    }

    CachedFile& output_;
    const ExportOptions& options_;
};

}  // namespace

bool Walk_Export(UiContext& ui, MarkList& marks, WalkChecks checks, CachedFile& output, const ExportOptions& options,
                 int row) {
    return ExportWalker(ui, checks, output, options, row).Run(marks);
}

}  // namespace vlm
