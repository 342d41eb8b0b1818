/*
 * Handles paths and names as plain text, without looking at the disk. Paths are split at their
 * last "\" and names at their first ".", so a name should be freed of its directory before its
 * base or extension is taken. Drive letters are translated through the port's map, whose slots
 * stand for A, B, C and so on. The remaining functions check or build names that fit the DOS form
 * of eight characters.
 */
#include "foundation/io/dos_names.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/records/board.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr std::size_t kMaxPath = 80;
constexpr std::size_t kMaxBaseName = 8;
constexpr std::size_t kMaxExtension = 3;

constexpr std::string_view kNamePunctuation = "$%-@{}~!#()&_.\x8E\x99\x9A\xE1";
// Written in capitals, because Dos_SafeDeviceName compares after raising the name to capitals.
constexpr std::array<std::string_view, 13> kDeviceNames{"AUX",  "CLOCK$", "COM1", "COM2", "COM3", "COM4",    "LPT1",
                                                        "LPT2", "LPT3",   "LST",  "NUL",  "PRN",  "QUELTARN"};

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// 0 if there is no "\", because npos + 1 wraps.
std::size_t NameStart(std::string_view path) { return path.rfind('\\') + 1; }

}  // namespace

std::string Dos_ExtractName(std::string_view path) { return std::string(path.substr(NameStart(path))); }

std::string Dos_ExtractDir(std::string_view path) { return std::string(path.substr(0, NameStart(path))); }

std::string Dos_ExtractBase(std::string_view name) { return std::string(name.substr(0, name.find('.'))); }

std::string Dos_ExtractExt(std::string_view name) {
    const auto point = name.find('.');
    // The three characters may include another point: "A.B.C" gives "B.C".
    return point == std::string_view::npos ? "" : std::string(name.substr(point + 1, kMaxExtension));
}

std::string_view Dos_StripBackslash(std::string_view path) {
    // A root loses its backslash too: "C:\" becomes "C:", so callers that need the root must treat
    // it beforehand.
    if (path.ends_with('\\')) path.remove_suffix(1);
    return path;
}

// The test for an empty path comes first because substr(1) would throw on it. The first character
// itself is not checked.
bool Dos_IsFullPath(std::string_view path) { return !path.empty() && path.substr(1).starts_with(":\\"); }

std::string Dos_MapDrive(const Board& board, std::string_view path) {
    std::string mapped(path.substr(0, kMaxPath));
    if (mapped.empty()) return mapped;
    if (const char drive = Str_UpCaseChar(mapped.front()); IsCapital(drive)) {
        // "C" reads slot 2. A leading letter is taken for a drive even without a ":", while "\X"
        // passes unchanged.
        mapped.front() = static_cast<char>(board.portData.driveMap.at(static_cast<std::size_t>(drive - 'A')));
    }
    return mapped;
}

std::string Dos_UnmapDrive(const Board& board, std::string_view path) {
    std::string unmapped(path.substr(0, kMaxPath));
    if (unmapped.empty()) return unmapped;
    const auto& map = board.portData.driveMap;
    // If two slots hold the same letter, the first one wins, so the way back need not lead to the
    // original drive.
    if (const auto* drive = std::ranges::find(map, Str_UpCaseChar(unmapped.front())); drive != map.end()) {
        unmapped.front() = static_cast<char>('A' + (drive - map.begin()));
    }
    return unmapped;
}

bool Dos_IsValidName(std::string_view name) {
    const auto allowed = [](char c) {
        return IsCapital(c) || Str_IsDigit(c) || kNamePunctuation.find(c) != std::string_view::npos;
    };
    // A single "." is allowed, but ".." is refused because it can mean the parent directory.
    // Separators, ":" and wildcards fail because they are not in the list.
    return !name.empty() && std::ranges::all_of(name, allowed) && !Str_Contains(name, "..");
}

std::string Dos_SafeDeviceName(std::string_view baseName) {
    const std::string name = Str_Upper(baseName);
    const bool isDevice = std::ranges::find(kDeviceNames, name) != kDeviceNames.end();
    // "QUELTARN" with "_" would have nine characters and becomes "_QUELTAR".
    return isDevice ? ("_" + name).substr(0, kMaxBaseName) : name;
}

std::string Dos_TimeName(int number) {
    // The present second takes six digits in base 36, which leaves two for `number`, so it should
    // stay within 0 to 99. Two names made in the same second differ only by it.
    const std::string name = Str_LongToBase36(static_cast<std::uint32_t>(Date_Now())) + Str_LongToZeroText(number, 2);
    return name.substr(0, kMaxBaseName);
}

}  // namespace vlm
