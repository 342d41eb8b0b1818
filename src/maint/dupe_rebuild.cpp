/*
 * Brings the file database up to date with the file areas. For each area the entries are read into
 * memory first; then, under the lock, they are compared with the records already held for that
 * area. New names are added and changed ones rewritten in place. Records whose files are gone
 * stay.
 */
#include "maint/dupe_rebuild.h"

#include <map>
#include <string>
#include <vector>

#include "areas/factory.h"
#include "areas/file_dupes.h"
#include "foundation/log/log.h"
#include "foundation/records/databases.h"
#include "maint/area_selector.h"
#include "maint/file_walk.h"

namespace vlm {
namespace {

// Keeps the record number, so that a changed file can be written back over its old record.
struct KnownFile {
    RecNum number;
    FileDupeRec record;
};
using KnownFiles = std::map<std::string, KnownFile>;

FileDupeRec RecordOf(AreaBase& base) {
    return {.area = base.areaNumber(),
            .name = base.GetFileName(),
            .size = base.GetSize(),
            .date = base.GetDate(DateKind::File),
            .entry = base.CurNum()};
}

// By their name keys.
KnownFiles FilesOfArea(FileDupeDb& dupes, std::int32_t area) {
    KnownFiles known;
    dupes.KeyNum_Set(FileDupeDb::kByArea);
    // Starts at the lowest key of the area and follows the area key until another area begins.
    for (auto file = dupes.Rec_Search(dupes.KeyText({.area = area}, FileDupeDb::kByArea)); file && file->area == area;
         file = dupes.Rec_Next()) {
        // The record number must be taken before the next step of the loop moves on.
        known.insert({dupes.KeyText(*file, FileDupeDb::kByName), {dupes.lastRecord(), *file}});
    }
    return known;
}

// The database logs its own failures, and one file that it refuses must not keep the others out.
void FileDupe_Write(const FileDupeRec& file, FileDupeDb& dupes, const KnownFiles& known) {
    const auto found = known.find(dupes.KeyText(file, FileDupeDb::kByName));
    if (found == known.end()) return static_cast<void>(dupes.Rec_WriteNew(file));
    const auto& [number, old] = found->second;
    // An unchanged record isn't written again.
    if (old.size != file.size || old.date != file.date || old.entry != file.entry) {
        static_cast<void>(dupes.RecNum_Write(file, number));
    }
}

void FileDupe_Add(FileDupeDb& dupes, AreaBase& base) {
    // Read first: a slow drive must not keep the callers' uploads waiting for the lock.
    std::vector<FileDupeRec> files;
    Walk_Entries(base, [&] { files.push_back(RecordOf(base)); });

    // Held until the function returns. The known records are read inside it, so that their numbers
    // still hold when they are written.
    const IsamLock lock(dupes);
    // Without the lock this area is left as it was, and the walk goes on with the next.
    if (!lock) return;
    const KnownFiles known = FilesOfArea(dupes, base.areaNumber());
    for (const FileDupeRec& file : files) FileDupe_Write(file, dupes, known);
}

}  // namespace

void RebuildFileDupe(FileDupeDb& dupes, Databases& databases) {
    Log_Write("Rebild Filedupe-database", 0, LogCategory::MakeDb);
    Walk_Areas(AreaSelector(*databases.areas), AreaDb::kByNumber, [&](const AreaRec& area) {
        // Other kinds of area give a null base, just like one that can't be opened, and are passed
        // over.
        const auto base = Area_IsFileArea(area) ? Base_Open(databases, area, OpenMode::ReadMany) : nullptr;
        if (!base) return;
        Walk_ShowArea(area);
        FileDupe_Add(dupes, *base);
    });
}

}  // namespace vlm
