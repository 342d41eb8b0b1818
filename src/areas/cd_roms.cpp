/*
 * Keeps the active flag of a CD-ROM record and of the areas on that volume in line with the drive,
 * the clock or a fixed setting. CheckCdRoms walks the records, gets the wanted state from
 * ShouldBeActive and hands differences to SetCdArea, which writes the record first and then runs
 * ChangeArea over the matching areas. For volumes that are detected, the decision rests on
 * CdDirSignature, which condenses a root directory into four figures that must all equal the
 * stored ones.
 */
#include "areas/cd_roms.h"

#include <string>

#include "foundation/io/dos_names.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/databases.h"
#include "foundation/records/db_file.h"
#include "foundation/records/name_pattern.h"
#include "foundation/records/table_recs.h"
#include "foundation/util/crc32.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "platform/directory.h"

namespace vlm {
namespace {

constexpr auto kOtherSignatureText = TextId{31201};

bool ChangeArea(AreaDb& areas, const AreaRec& area, CdChange change) {
    const std::string label = "CD-Area: #" + area.number.str() + ", " + area.name.str();
    if (change == CdChange::Delete) {
        Log_Write("Del " + label, 0, LogCategory::System);
        return Area_Delete(areas, area);
    }
    const bool active = change == CdChange::Activate;
    Log_ShowLine((active ? "Aktiv: " : "Deaktiv: ") + label);
    const auto mark = [active](AreaRec& stored) { stored.cdActive = active; };
    // Only cdActive is altered, and on the stored record that the name key finds, not on the copy
    // in `area`.
    return areas.Update(areas.KeyText(area, AreaDb::kByName), mark).has_value();
}

bool IsInDrive(const Board& board, const CdRomRec& volume) {
    const auto found = CdDirSignature(board, volume.rootDir);
    // An empty optional equals no signature, so a missing or empty directory ends in false.
    if (found == CdSignature{volume.signatureSize, volume.signatureCrc, volume.signatureFiles, volume.signatureDirs}) {
        return true;
    }
    // This is where the sysop learns the figures of a volume that he wants to register.
    if (found) {
        Log_ShowLine(Lang_SysText(kOtherSignatureText) + Str_LongToText(found->size) + ' ' +
                     Str_LongToText(found->crc) + ' ' + Str_LongToText(found->files) + ' ' +
                     Str_LongToText(found->directories));
    }
    return false;
}

bool IsInWindow(const CdRomRec& volume) {
    const bool begun = Date_NowTimeOfDay() >= volume.windowStart;
    const bool notOver = Date_NowTimeOfDay() <= volume.windowEnd;
    // Both ends belong to the window. One from 22:00 to 06:00 has its end before its start: 23:00
    // counts as begun, 05:00 as not over, and 12:00 is neither. The day mask is asked for the
    // current day, also after midnight.
    const bool passesMidnight = volume.windowEnd < volume.windowStart;
    return Date_InDayMask(Date_Now(), volume.days) && (passesMidnight ? begun || notOver : begun && notOver);
}

bool ShouldBeActive(const Board& board, const CdRomRec& volume) {
    switch (volume.checkMode) {
        case CdCheckMode::Ever:
            return true;
        case CdCheckMode::Detect:
            return IsInDrive(board, volume);
        case CdCheckMode::Time:
            return IsInWindow(volume);
        case CdCheckMode::Never:
            return false;
    }
    // A mode that matches no case leaves the volume in the state it has.
    return volume.active;
}

}  // namespace

bool SetCdArea(Databases& databases, std::int32_t record, CdChange change) {
    const DbUse areas(databases.areas);
    const auto volume = areas ? DbFile_Read<CdRomRec>(databases.board, record) : std::nullopt;
    if (!volume) return false;

    CdRomRec changed = *volume;
    // Deletion blanks the record in place, so the other volumes keep their record numbers.
    // CheckCdRoms skips records with an empty name.
    if (change == CdChange::Delete) {
        changed.name = "";
        changed.number = 0;
    } else {
        changed.active = change == CdChange::Activate;
    }
    // When the record can't be written, the areas are left as they were.
    if (!DbFile_Write(databases.board, changed, record)) return false;
    if (volume->name.empty()) return true;

    bool all = true;
    Pattern_ForEach(*areas, AreaDb::kByName, "*", [&](const AreaRec& area) {
        // The old number from `volume` is compared, since `changed` already holds 0 after a
        // deletion. With &= the call runs even after an earlier failure, so one bad area doesn't
        // stop the rest.
        if (area.onCdRom && !area.cdExempt && area.cdNumber == volume->number) all &= ChangeArea(*areas, area, change);
    });
    return all;
}

void CheckCdRoms(Databases& databases, bool force) {
    const std::int32_t count = DbFile_RecCount(databases.board, CdRomRec::kFile);
    for (std::int32_t record = 1; record <= count; ++record) {
        const auto volume = DbFile_Read<CdRomRec>(databases.board, record);
        if (!volume || volume->name.empty()) continue;
        Log_Write("Checke CD-Rom " + volume->name.str() + "........", 3, LogCategory::System);
        const bool active = ShouldBeActive(databases.board, *volume);
        // With `force` an unchanged volume goes through too, which writes its state into its areas
        // again.
        if (active == volume->active && !force) continue;
        Log_Write("Setzte CD-Rom " + volume->name.str() + (active ? " aktiv" : " deaktiv"), 3, LogCategory::System);
        SetCdArea(databases, record, active ? CdChange::Activate : CdChange::Deactivate);
    }
}

std::optional<CdSignature> CdDirSignature(const Board& board, std::string_view rootDirectory) {
    using namespace platform;
    const auto entries = Find(Dos_MapDrive(board, rootDirectory) + "*.*", kAttrHidden | kAttrSystem | kAttrDirectory);
    if (entries.empty()) return std::nullopt;

    CdSignature signature;
    std::uint32_t crc = 0;
    Le32 size;
    for (const FileInfo& entry : entries) {
        const LeU32 stamp = DosTime_FromSecs(Saturate32(entry.time));
        // The CRC runs on from entry to entry, the name first and then the stamp. Another order of
        // either would make the stored signatures fail to match.
        crc = Crc32_Update({BytesOf(stamp).data(), sizeof stamp}, Crc32_Update(entry.name, crc));
        // This count goes by attribute bits and isn't the remainder after the directories: an
        // entry can count in both or in neither. Registered figures depend on it.
        if ((entry.attributes & (kAttrReadOnly | kAttrArchive)) != 0) ++signature.files;
        if (entry.isDirectory()) ++signature.directories;
        size += entry.size;
    }
    signature.size = size;
    signature.crc = static_cast<std::int32_t>(crc);
    return signature;
}

}  // namespace vlm
