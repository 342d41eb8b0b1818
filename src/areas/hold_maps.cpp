/*
 * Switches a system's areas off and on again in the forwarding matrix, with HOLD.LST as the memory
 * between the two. MapsHoldOn writes the list before it clears a bit, and MapsHoldOff gives the
 * list up only after the bits are set and the system is marked as released. Areas are listed by
 * name, so Hold_RenameArea has to carry a new name into the lists, or the area could not be found
 * on release.
 */
#include "areas/hold_maps.h"

#include <string_view>
#include <vector>

#include "foundation/io/cached_file.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/file_copy.h"
#include "foundation/io/text_file.h"
#include "foundation/isam/matrices.h"
#include "foundation/log/log.h"
#include "foundation/records/area_db.h"
#include "foundation/records/board.h"
#include "foundation/records/system_db.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

// Name and row are kept for the second pass, when the area record itself has moved on.
struct HeldArea {
    std::string name;
    int row;
};

std::string ListName(const Board& board, const SystemRec& system) { return Sys_Dir(board, system) + "HOLD.LST"; }

void LogCommand(std::string_view command, const SystemRec& system) {
    // \x81 is the u umlaut in the DOS code pages 437 and 850. The escape ends before the r, which
    // is no hex digit.
    Log_Write("Bearbeite MAPS \"" + std::string(command) + "\" f\x81r System " + system.shortName.str(), 1,
              LogCategory::Maps);
}

void Report(CachedFile* report, const std::string& line) {
    if (report != nullptr) static_cast<void>(report->C_WriteLn(line));
}

// Rows and columns count from 1; 0 means that the area or system has no place in the matrix.
bool HasCell(const AreaRec& area, const SystemRec& system) { return area.forwardRow > 0 && system.forwardColumn > 0; }

// Changes the flag in the stored record and does not write back the caller's copy, whose other
// fields may be out of date. The short-name key must be selected first, as the lookup goes by that
// name in capitals.
bool StoreHeld(SystemDb& systems, const SystemRec& system, bool held) {
    systems.KeyNum_Set(SystemDb::kByShortName);
    return systems.Update(Str_Upper(system.shortName), [held](SystemRec& stored) { stored.held = held; }).has_value();
}

}  // namespace

bool MapsHoldOn(const SystemRec& system, AreaDb& areas, SystemDb& systems, ForwardDb& forward, CachedFile* report) {
    auto area = Area_Search(areas, "");
    if (!area) return false;
    // Appending keeps the names from an earlier hold. Their bits are off by now, so the loop below
    // would not find them again.
    TextWriter list = WriteTextFile(ListName(areas.board(), system), TextWriteMode::Append);
    if (!list) return false;
    LogCommand("HOLD ON", system);

    std::vector<HeldArea> held;
    for (; area; area = areas.Rec_Next()) {
        // Only areas that are switched on now are listed. One that the system did not receive
        // before the hold is thus not switched on by the release.
        if (area->type == AreaType::ZConnect && !area->neverHeld && HasCell(*area, system) &&
            forward.B_IfOn(area->forwardRow, system.forwardColumn)) {
            list.WriteLine(area->name);
            held.push_back({area->name.str(), area->forwardRow});
        }
    }
    // The list will be the only record of these bits, so it comes first.
    if (!list.Close()) return false;
    for (const auto& [name, row] : held) {
        if (forward.B_Set(row, system.forwardColumn, false)) Report(report, name + " is holding");
    }
    // When this fails the result is false although the bits are already off; the list is there to
    // release them.
    return StoreHeld(systems, system, true);
}

void MapsHoldOff(const SystemRec& system, AreaDb& areas, SystemDb& systems, ForwardDb& forward, CachedFile* report) {
    const Board& board = areas.board();
    const std::string listName = ListName(board, system);
    if (!Dos_FileExists(listName)) {
        // Without a list there is nothing to release; the report gets a prepared text instead.
        if (report != nullptr) static_cast<void>(report->C_AppendFile(board.portData.textDir.str() + "NOHOLDFI.MAP"));
        return;
    }
    const auto list = Dos_ReadWholeFile(listName);
    if (!list) return;
    LogCommand("HOLD OFF", system);

    // The list is the only record of the held bits: a name that cannot be switched on again stays in it.
    std::string kept;
    for (const std::string& line : Str_Words(*list, "\r\n")) {
        const std::string name = Str_Trim(line);
        const auto area = Area_ReadName(areas, name);
        // When B_Set returns false, B_IfOn decides, so a bit that is already on counts as
        // restored. That lets a release be repeated after it stopped halfway.
        const bool restored = area && HasCell(*area, system) &&
                              (forward.B_Set(area->forwardRow, system.forwardColumn, true) ||
                               forward.B_IfOn(area->forwardRow, system.forwardColumn));
        if (restored) {
            Report(report, area->name.str() + " is unhold");
        } else if (!name.empty()) {
            Log_Write("MAPS \"HOLD OFF\": " + name + " bleibt in HOLD.LST von " + system.shortName.str(), 0,
                      LogCategory::Maps);
            kept += name + "\r\n";
        }
    }
    // With A, B and C in the list and B no longer an area, A and C are switched on, the list
    // shrinks to B and the system stays held.
    if (!kept.empty()) {
        static_cast<void>(Dos_WriteWholeFile(listName, kept));
    } else if (StoreHeld(systems, system, false)) {
        Dos_DelFile(listName);
    }
}

bool Hold_RenameArea(const Board& board, SystemDb& systems, std::string_view oldName, std::string_view newName) {
    bool followed = true;
    // Goes through all systems without asking for the held flag; having a list is what counts.
    for (auto system = Sys_Search(systems, ""); system; system = systems.Rec_Next()) {
        const std::string listName = ListName(board, *system);
        const auto list = Dos_FileExists(listName) ? Dos_ReadWholeFile(listName) : std::nullopt;
        if (!list) continue;
        std::string renamed;
        bool changed = false;
        for (const std::string& line : Str_Words(*list, "\r\n")) {
            // The whole name is compared, without regard to case, so renaming NEWS leaves NEWS.OLD
            // alone.
            const bool isOld = Str_EqualNoCase(Str_Trim(line), oldName);
            renamed += (isOld ? std::string(newName) : line) + "\r\n";
            changed |= isOld;
        }
        // Lists without the old name are not rewritten. A failed write is logged and the loop goes
        // on, so the other systems still get the new name.
        if (changed && !Dos_WriteWholeFile(listName, renamed)) {
            Log_Write("MAPS: HOLD.LST von " + system->shortName.str() + " kennt " + std::string(newName) +
                          " noch als " + std::string(oldName),
                      0, LogCategory::Maps);
            followed = false;
        }
    }
    return followed;
}

// An empty first sysop entry becomes SYSOP. The part behind the @ is this board's name and first
// domain for a local sysop, otherwise the system's net name and the first word of its addresses.
std::string Sys_SysopAddress(const Board& board, const SystemRec& system) {
    const std::string sysop = system.sysops.front().empty() ? "SYSOP" : system.sysops.front().str();
    const GlobDataRec& global = board.globData;
    return sysop + '@' +
           (system.localSysop ? global.boxName.str() + '.' + Str_ExtractWord(1, global.domains)
                              : system.netName.str() + '.' + Str_ExtractWord(1, system.addresses));
}

}  // namespace vlm
