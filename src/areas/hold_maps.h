// Holding a net system: its areas are switched off in the forwarding matrix and remembered in HOLD.LST in its
// directory, until it is released.
#pragma once

#include <string>
#include <string_view>

namespace vlm {

class AreaDb;
class CachedFile;
class ForwardDb;
class SystemDb;
struct Board;
struct SystemRec;

// False, and nothing is held, when the board has no area or the list cannot be written. Holding a held system adds to
// its list. `report` gets a line for each area.
bool MapsHoldOn(const SystemRec& system, AreaDb& areas, SystemDb& systems, ForwardDb& forward,
                CachedFile* report = nullptr);

// A system whose list is missing or cannot be read stays as it is. Names whose areas cannot be switched on again
// are logged and stay in the list, and the system stays held.
void MapsHoldOff(const SystemRec& system, AreaDb& areas, SystemDb& systems, ForwardDb& forward,
                 CachedFile* report = nullptr);

// Follows an area's new name in the list of every held system. False, with a log line, when a list could not.
bool Hold_RenameArea(const Board& board, SystemDb& systems, std::string_view oldName, std::string_view newName);

[[nodiscard]] std::string Sys_SysopAddress(const Board& board, const SystemRec& system);

}  // namespace vlm
