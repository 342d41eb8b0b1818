/*
 * Writes the list of files in the chosen areas, with optional statistics. ListWriter walks the
 * areas once, writing entries to the list while it adds up figures and keeps the most downloaded
 * files. The statistic table grows in a temporary file alongside, because it belongs behind the
 * last area, and is copied in at the end. A list that is incomplete or has no files is deleted
 * again.
 */
#include "maint/file_list.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <string_view>

#include "areas/factory.h"
#include "comm/terminal/harmless.h"
#include "foundation/io/cached_file.h"
#include "foundation/io/dos_files.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "maint/file_walk.h"
#include "maint/list_frames.h"

namespace vlm {
namespace {

constexpr CachedFileOptions kFileOptions{.maxLine = 253, .cacheSize = 2048, .truncate = true};
constexpr int kDescriptionWidth = 41;
constexpr int kLongestDescription = 50;
// The width of the columns before the description in WriteEntry: 13 + 9 + 1 + 8 + 2 + 2 + 2.
constexpr int kDescriptionIndent = 37;
constexpr std::size_t kTopFiles = 50;

// Figures from here on are taken for damage, and kept out of the sums.
constexpr std::int32_t kImplausibleSize = 99'999'999;
constexpr std::int32_t kImplausibleCount = 9999;

// Rounded to the nearest: 511 bytes give 0, 512 give 1.
std::int64_t Kilobytes(std::int64_t bytes) { return (bytes + 512) / 1024; }

// "DD-MM-YY"
std::string ShortDate(Seconds time) {
    // Takes the day, month and last two digits of the year by position: "24.12.1994" becomes
    // "24-12-94".
    const std::string date = Date_SecsToDateText(time);
    return date.substr(0, 2) + '-' + date.substr(3, 2) + '-' + date.substr(8, 2);
}

// The base remembers how far it has read: `first` starts the description, and later calls continue
// it until an empty line comes back.
std::string DescriptionLine(AreaBase& base, bool first) {
    return Str_Left(Entry_DescriptionLine(base, kDescriptionWidth, first), kLongestDescription);
}

// A copy of an entry's figures, as the top files must outlive the area base they came from.
struct ListedFile {
    std::string name;
    std::string description;
    std::string areaNumber;
    std::int32_t size = 0;
    std::int32_t downloads = 0;
    std::int32_t age = 0;
};

// Sums for one area or for the whole list. An implausible value drops only what depends on it: a
// bad size drops the file, a bad download count still leaves its kilobytes, and a bad age costs
// only the days.
struct Counters {
    void Count(const ListedFile& file) {
        if (file.size >= kImplausibleSize) return;
        kilobytes += Kilobytes(file.size);
        if (file.downloads >= kImplausibleCount) return;
        ++files;
        downloads += file.downloads;
        // A file of 2048 bytes with 3 downloads adds 6 KB.
        downloadedKilobytes += Kilobytes(file.size) * file.downloads;
        if (file.age < kImplausibleCount) days += file.age;
    }

    std::int64_t kilobytes = 0;
    std::int64_t files = 0;
    std::int64_t downloads = 0;
    std::int64_t downloadedKilobytes = 0;
    std::int64_t days = 0;
};

bool IsWanted(const AreaRec& area, const FileListOptions& options) {
    // CD areas and others are switched separately; an inactive CD area also needs activeCdsOnly to
    // be off.
    const bool mediumWanted =
        area.onCdRom ? options.cdAreas && (area.cdActive || !options.activeCdsOnly) : options.otherAreas;
    return !area.unlisted && mediumWanted && Area_IsInFileLists(area) &&
           Access_AreaLevel(options.masks, options.level, area, AccessOp::Read);
}

// Writes one list and is then done with, as its sums and flags are never reset.
class ListWriter {
public:
    ListWriter(Databases& databases, const FileListOptions& options)
        : databases_(databases),
          options_(options),
          frames_(options.ascii ? ListFrames::Ascii() : ListFrames::BoxDrawing()) {}

    // Whether the list is worth keeping.
    bool Write() {
        const std::string statisticName = databases_.board.portData.tempDir.str() + "FILESTAT.TMP";
        // If the temporary file can't be opened, the list is written without statistics.
        if (options_.statistics && statistic_.Open(statisticName, kFileOptions)) {
            Put(statistic_, {"", frames_.top, frames_.Title("Area statistic"), frames_.statisticHeader});
        }
        if (list_.Open(options_.listFile, kFileOptions)) {
            WriteHead();
            Walk_Areas(AreaSelector(*databases_.areas, options_.areas),
                       options_.byNumber ? AreaDb::kByNumber : AreaDb::kByName, [this](const AreaRec& area) {
                           if (IsWanted(area, options_)) FileList_Area(area);
                       });
            if (statistic_.isOpen()) WriteStatistics();
            WriteFoot();
            // Written with &= so that the file is closed even after an earlier failure. A failed
            // close spoils the list too.
            whole_ &= list_.C_Close();
        }
        if (statistic_.isOpen()) {
            statistic_.C_Close();
            Dos_DelFile(statisticName);
        }
        // Also false if the list couldn't be opened, since nothing was counted then.
        return whole_ && listedFiles_ > 0;
    }

private:
    void Put(CachedFile& file, std::initializer_list<std::string_view> lines) {
        // After the first failed write, the rest are skipped, and whole_ stays false to the end.
        for (const std::string_view line : lines) whole_ = whole_ && file.C_WriteLn(line);
    }

    template <std::size_t N>
    std::string TableRow(const std::array<std::string, N>& cells) const {
        return frames_.Row(Str_Join(cells, frames_.column));
    }

    void WriteHead() {
        const Board& board = databases_.board;
        const std::string header = board.portData.textDir.str() + (options_.newOnly ? "NEWFILES.HDR" : "ALLFILES.HDR");
        // A false result here makes the list count as incomplete.
        whole_ &= list_.C_AppendFile(header);
        const std::string title =
            board.globData.boxName.str() + (options_.newOnly ? " Newfiles - " : " Allfiles - ") + Date_TodayText();
        Put(list_, {frames_.top, frames_.Title(Str_PadRight(title, ListFrames::kTitleWidth))});
    }

    void FileList_Area(const AreaRec& area) {
        Walk_ShowArea(area);
        const AreaBasePtr base = Base_Open(databases_, area, OpenMode::ReadMany);
        if (!base) return;

        Counters counters;
        // Lets the first listed entry be recognised, and an area without any.
        const std::int64_t listedBefore = listedFiles_;
        Walk_Entries(*base, [&] {
            const std::int32_t age = Date_DaysBetween(base->GetDate(DateKind::Stored), now_);
            // With a limit of 7 days, files stored 0 to 6 days ago count as new.
            if (!Entry_IsNamedFile(*base) || (options_.newOnly && age >= options_.days)) return;
            // The head waits for the first entry that is listed, so an area with none leaves no
            // trace. If 10 files were listed before, only the entry that finds the counter at 10
            // writes it.
            if (listedFiles_++ == listedBefore) WriteAreaHead(area);
            const ListedFile file{.name = base->GetFileName(),
                                  // Callers read the list on their terminals, which an uploader must not steer.
                                  .description = Term_WithoutControls(DescriptionLine(*base, true)),
                                  .areaNumber = area.number.str(),
                                  .size = base->GetSize(),
                                  .downloads = base->GetDownloads(),
                                  .age = age};
            FileList_TopFiles(file);
            // Must follow the reading of the first description line above, as it goes on from
            // there.
            WriteEntry(file, *base);
            counters.Count(file);
            totals_.Count(file);
        });
        // Keeps areas without listed files out of the statistics as well.
        if (listedFiles_ == listedBefore) return;

        FileList_StatLine(counters, area.title);
        const std::string sum =
            Str_LongToText(counters.kilobytes) + " KB in " + Str_LongToText(counters.files) + " file(s)";
        Put(list_, {frames_.separator, frames_.Title(sum), frames_.bottom, ""});
    }

    void WriteAreaHead(const AreaRec& area) {
        Put(list_, {frames_.top, frames_.Row(" Area #" + area.number.str() + ' ' + area.title.str() +
                                             " , Level: " + Str_LongToText(area.readLevel))});
        if (area.ownAccount) Put(list_, {frames_.Row(" CUG - Closed user group / GBG - Geschlossene benutzer-Gruppe")});
        // The byte \x81 is the u with umlaut in the DOS code page. The escape ends there because
        // "t" isn't a hexadecimal digit.
        if (!area.password.empty())
            Put(list_, {frames_.Row(" Password protected area / Passwort gesch\x81tztes Brett")});
        Put(list_, {frames_.fileHeader});
    }

    void WriteEntry(const ListedFile& file, AreaBase& base) {
        // The widths must add up to kDescriptionIndent, so that further description lines stand
        // below the first.
        Put(list_, {Str_PadRight(file.name, 13) + Str_LongToWidth(file.size, 9) + ' ' +
                    ShortDate(base.GetDate(DateKind::File)) + " [" +
                    Str_PadLeftChar(Str_LongToText(file.downloads), '0', 2) + "] " + file.description});
        if (!options_.wholeDescriptions) return;
        // Ends at the first empty line from the base, which marks the end of the description.
        for (auto line = DescriptionLine(base, false); !line.empty(); line = DescriptionLine(base, false)) {
            Put(list_, {Str_Repeat(' ', kDescriptionIndent) + Term_WithoutControls(Str_Trim(line))});
        }
    }

    void FileList_StatLine(const Counters& counters, std::string_view name) {
        if (!statistic_.isOpen()) return;
        // Keeps the averages below from dividing by zero when no file of the area entered the
        // sums.
        const std::int64_t files = counters.files == 0 ? 1 : counters.files;
        Put(statistic_,
            {TableRow(std::array{
                Str_FixWidth(name, 30), Str_LongToWidth(counters.kilobytes, 9), Str_LongToWidth(files, 5),
                Str_LongToWidth(counters.downloads, 5), Str_LongToWidth(counters.downloadedKilobytes, 10),
                Str_LongToWidth(counters.kilobytes / files, 7), Str_LongToWidth(counters.days / files, 5)})});
    }

    // Keeps the files with the most downloads, with the fewest of them at the front of the map.
    // Once it is full, a newcomer must beat that one: if the front has 3, another 3 is dropped and
    // a 4 replaces it.
    void FileList_TopFiles(const ListedFile& file) {
        if (topFiles_.size() == kTopFiles) {
            if (topFiles_.begin()->first >= file.downloads) return;
            topFiles_.erase(topFiles_.begin());
        }
        topFiles_.emplace(file.downloads, file);
    }

    void WriteStatistics() {
        // The table has to be finished with its total and lower edge before it is copied into the
        // list.
        Put(statistic_, {frames_.separator});
        FileList_StatLine(totals_, "Total:");
        Put(statistic_, {frames_.bottom});
        whole_ = whole_ && list_.C_CopyFrom(statistic_, 0, statistic_.C_FileSize());

        Put(list_, {"", frames_.top, frames_.Title("Topfiles statistic"), frames_.topFilesHeader});
        // In the order of the map, from the fewest downloads to the most.
        for (const auto& [downloads, file] : topFiles_) {
            Put(list_, {TableRow(std::array{Str_PadRight(file.name, 12), '#' + file.areaNumber + ' ',
                                            Str_FixWidth(file.description, 38),
                                            Str_LongToWidth(Kilobytes(file.size), 9), Str_LongToWidth(downloads, 4)})});
        }
        Put(list_, {frames_.bottom});
    }

    void WriteFoot() {
        const std::string sum =
            "Total-KB : " + Str_LongToText(totals_.kilobytes) + " Files : " + Str_LongToText(totals_.files);
        Put(list_, {"", frames_.top, frames_.Title(sum),
                    frames_.Row(Str_CenterBlank("Created by Velmora 2.0 Filelist-Generator", ListFrames::kInnerWidth)),
                    frames_.bottom});
    }

    Databases& databases_;
    // Only a reference, so the options must outlive the writer.
    const FileListOptions& options_;
    const ListFrames frames_;
    // Taken once, so that all ages are measured from the same moment, however long the run takes.
    const Seconds now_ = Date_Now();
    CachedFile list_;
    CachedFile statistic_;  // closed when the list has none
    std::multimap<std::int32_t, ListedFile> topFiles_;
    Counters totals_;
    // Counts every listed file, also those with implausible figures that totals_ leaves out.
    std::int64_t listedFiles_ = 0;
    bool whole_ = true;
};

}  // namespace

void FileList(Databases& databases, const FileListOptions& options) {
    // Deleted, not emptied: a caller who is downloading the old list keeps all of it.
    Dos_DelFile(options.listFile);
    // The writer is a temporary that is gone once the condition has been evaluated, so it no
    // longer holds the file when it is deleted.
    if (!ListWriter(databases, options).Write()) Dos_DelFile(options.listFile);
}

// A lower number means more rights: a caller of level 5 may read an area with read level 10, one
// of level 20 may not. The masks must match first, whatever the level.
bool Access_AreaLevel(const AccessMasks& masks, std::int32_t level, const AreaRec& area, AccessOp op) {
    if (!Access_MasksMatch(masks, area.masks)) return false;
    switch (op) {
        case AccessOp::Read:
            return area.readLevel >= level;
        case AccessOp::Any:
            return area.readLevel >= level || area.writeLevel >= level;
        case AccessOp::Write:
            return area.writeLevel >= level;
        case AccessOp::See:
            return area.seeLevel >= level;
        case AccessOp::Extra:
            return area.extraLevel >= level;
        // No level grants this one; it ends at the false below.
        case AccessOp::Own:
            break;
    }
    return false;
}

}  // namespace vlm
