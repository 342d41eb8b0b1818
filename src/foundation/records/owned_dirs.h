// The directories that belong to one user, area or system.
#pragma once

#include <string>
#include <string_view>

namespace vlm {

struct Board;

// Up to eight characters of `name` that can stand in a path; "#" takes the place of any other.
[[nodiscard]] std::string OwnedDir_Stem(std::string_view name);

// A record's directory text may have been mistyped or set by a script. This is false for whatever is no
// full path ending in "\", holds "..", or is or contains one of the board's own directories.
[[nodiscard]] bool OwnedDir_MayChange(const Board& board, std::string_view directory);

enum class Subdirectories : bool { Keep, Remove };

// These two leave alone a directory that may not be changed.
void OwnedDir_Remove(const Board& board, std::string_view directory, Subdirectories subdirectories);
// Makes `to` when there is nothing to move.
void OwnedDir_Move(const Board& board, std::string_view from, std::string_view to);

}  // namespace vlm
