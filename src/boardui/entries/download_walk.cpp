/*
 * Prepares the marked files for one batch transfer and writes the lists that go with it. For each
 * entry Step checks access and time, finds a free name, puts the file in place and then writes the
 * list lines and counts the download. Offer runs the walk, closes the lists and gives the totals,
 * or empty totals when a list could not be finished. The time left and the names in use carry over
 * from entry to entry, so earlier marks decide what later ones can still get.
 */
#include <optional>
#include <set>

#include "boardui/context.h"
#include "boardui/entries/area_walker.h"
#include "boardui/transfers/download_list.h"
#include "comm/modem/line_port.h"
#include "comm/modem/transfer.h"
#include "comm/terminal/terminal.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/file_copy.h"
#include "foundation/io/text_file.h"
#include "foundation/records/xfer_totals_db.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kStart = TextId{24840};

constexpr int kBaseNameLength = 8;
constexpr int kNameColumnWidth = 12;

TextWriter NewFile(const std::string& path) { return WriteTextFile(path, TextWriteMode::Rewrite); }

// The entry is read again under the lock: while its file was copied, another port may have changed it, or a crunch
// may have moved it forward.
void CountDownload(AreaBase& base) {
    // Taken before the lock, since it tells which entry was sent; the record itself may differ
    // once the lock is held.
    const std::string name = base.GetFileName();
    if (!base.Lock()) return;
    // A crunch moves entries only to smaller numbers, so the search runs downwards. If entry 7 was
    // sent and two before it were removed meanwhile, 7 and 6 do not match and 5 does. When nothing
    // matches down to 1, the download is not counted.
    for (std::int32_t number = base.CurNum(); number > 0; --number) {
        if (!base.SeekExactly(number) || base.IsDeleted() || base.GetFileName() != name) continue;
        base.SetDownloads(Saturate32(std::int64_t{base.GetDownloads()} + 1));
        base.SetDate(Date_Now(), DateKind::LastAccess);
        base.RewriteHeader();
        break;
    }
    base.Unlock();
}

class BatchWalker final : public DownloadWalker {
public:
    // The directory is joined to file names as it stands, so it must end with its separator.
    BatchWalker(UiContext& ui, WalkChecks checks, const BatchDownload& batch, int row)
        : DownloadWalker(ui, checks, kStart, row),
          directory_(batch.directory),
          speed_(batch.speed),
          secondsLeft_(batch.secondsLeft),
          downloadList_(NewFile(batch.listName)) {
        const std::string descriptionName = Str_HexLong(static_cast<std::uint32_t>(Date_NowTimeOfDay())) + ".BBS";
        // Both list names count as taken before the first entry, to keep a copied file from
        // landing on a list in the same directory.
        names_ = {descriptionName, std::string(kBatchListName)};
        // A protocol that does not name the files it sends runs them together, and the descriptions would
        // become part of the caller's file.
        if (Xfer_ProtocolFlag(ui.board, batch.protocol, ProtocolFile::Port, ProtocolFlag::NamesFiles)) {
            descriptions_ = NewFile(directory_ + descriptionName);
        }
        // The list of paths needs a protocol that takes several files and a caller on a real line.
        // Without it, Provide copies each file into the directory.
        if (Xfer_ProtocolFlag(ui.board, batch.protocol, ProtocolFile::Port, ProtocolFlag::Batch) &&
            !ui.terminal.isLocal() && ui.terminal.line().hasPort()) {
            batchList_ = NewFile(directory_ + std::string(kBatchListName));
            if (descriptions_) batchList_->WriteLine(directory_ + descriptionName);
        }
    }

    // Nothing is offered unless the lists are whole: a file that is not in them would not be booked.
    OfferedFiles Offer(MarkList& marks) {
        // Closing comes after the walk and is part of the test, as a write may fail as late as
        // that.
        const bool listed = Run(marks) && downloadList_.Close() && (!descriptions_ || descriptions_->Close()) &&
                            (!batchList_ || batchList_->Close());
        return listed ? offered_ : OfferedFiles{};
    }

private:
    bool Step(AreaBase& base, const MarkItem& mark) override {
        if (base.GetContentType() != ContentType::Binary || !Walk_CheckDownloadMark(base)) return false;
        ShowNumber(mark.first);
        const AreaRec& area = base.area();
        const std::int32_t size = base.GetSize();
        const std::int32_t seconds = base.IsNoTime() || area.noTimeCharge ? 0 : Xfer_EstimateSeconds(speed_, size);
        // Passes over this file alone. With 100 seconds left, one of 120 seconds is refused, and a
        // later one of 60 still fits and leaves 40.
        if (seconds > secondsLeft_) return false;
        const std::string name = FreeName(base.GetFileName());
        if (!Provide(base, name)) return false;

        // The time is taken off once the file is in place, so a failed copy uses up none.
        secondsLeft_ -= seconds;
        offered_ = {offered_.count + 1, Saturate32(std::int64_t{offered_.bytes} + size)};
        base.OpenText();
        if (descriptions_)
            descriptions_->WriteLine(Str_PadRight(name, kNameColumnWidth) + " " + base.GetWholeSubject());
        const MarkValues price = Take(base);
        downloadList_.WriteLine(DownloadList_Line({.area = mark.area,
                                                   .entry = mark.first,
                                                   .name = name,
                                                   .cost = price.free ? 0 : price.cashCost.get(),
                                                   .credit = price.free ? 0 : price.ratioCost.get(),
                                                   .size = size,
                                                   .account = XferTotals_AccountOf(area)}));
        // Stands last because the search in CountDownload may leave the base at another entry than
        // the one being listed.
        if (!area.onCdRom) CountDownload(base);
        return true;
    }

    // Two areas may hold the same name, but the receiver and the protocol's log tell files apart by it.
    std::string FreeName(const std::string& wanted) {
        const std::string extension = Dos_ExtractExt(wanted);
        std::string name = wanted;
        // The insertion is itself the test, so a name is reserved as soon as it is found free.
        // Names are compared in upper case: a second LONGNAME.ZIP becomes LONGNA~1.ZIP, and the
        // tenth retry gives LONGN~10.ZIP, as the base is cut to keep eight characters with the
        // suffix.
        for (int number = 1; !names_.insert(Str_Upper(name)).second; ++number) {
            const std::string suffix = "~" + Str_LongToText(number);
            name = Str_Left(Dos_ExtractBase(wanted), kBaseNameLength - static_cast<int>(suffix.size())) + suffix;
            if (!extension.empty()) name += "." + extension;
        }
        return name;
    }

    // Puts the entry's file where the protocol finds it under that name.
    bool Provide(AreaBase& base, const std::string& name) {
        std::string path = base.GetFullFileName();
        if (path.empty()) return false;
        // With a list of paths the file can be sent from where it lies. It is copied all the same
        // when it is on a CD or had to be renamed, because a path in the list carries the name of
        // the file on disk.
        if (!batchList_ || base.IsOnCd() || base.area().onCdRom || name != base.GetFileName()) {
            if (!Dos_CopyFile(path, directory_ + name)) return false;
            path = directory_ + name;
        }
        if (batchList_) batchList_->WriteLine(path);
        return true;
    }

    std::string directory_;
    std::int32_t speed_;
    std::int32_t secondsLeft_;
    TextWriter downloadList_;
    std::optional<TextWriter> descriptions_;
    std::optional<TextWriter> batchList_;
    std::set<std::string> names_;
    OfferedFiles offered_;
};

}  // namespace

OfferedFiles Walk_BatchDownload(UiContext& ui, MarkList& marks, WalkChecks checks, const BatchDownload& batch,
                                int row) {
    return BatchWalker(ui, checks, batch, row).Offer(marks);
}

}  // namespace vlm
