// The parts of DOS paths, and the rules for file names.
#pragma once

#include <string>
#include <string_view>

namespace vlm {

struct Board;

// What follows the last "\".
std::string Dos_ExtractName(std::string_view path);

// The path up to and including its last "\".
std::string Dos_ExtractDir(std::string_view path);

// What stands before the first ".", and up to three characters behind it.
std::string Dos_ExtractBase(std::string_view name);
std::string Dos_ExtractExt(std::string_view name);

// The path without one trailing "\".
std::string_view Dos_StripBackslash(std::string_view path);

// Whether the path starts with a drive and ":\".
bool Dos_IsFullPath(std::string_view path);

// From the drive letter of a stored path to the one that this port uses, and back. Both cut the
// path to 80 characters.
std::string Dos_MapDrive(const Board& board, std::string_view path);
std::string Dos_UnmapDrive(const Board& board, std::string_view path);

// Whether a caller may use this name: capitals, digits and harmless punctuation only.
bool Dos_IsValidName(std::string_view name);

// The name in capitals, with "_" in front if it is that of a device.
std::string Dos_SafeDeviceName(std::string_view baseName);

// Eight characters made of the present second and `number`, for a temporary file.
std::string Dos_TimeName(int number);

}  // namespace vlm
