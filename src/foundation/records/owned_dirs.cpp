/*
 * Guards the removal and moving of directories whose names come from records. Both changes first
 * ask one check, which brings the directory and the board's own directories to one canonical form
 * and compares them as prefixes. The board's own are its data directory and the Directory fields
 * of its port record, so the field table decides what is protected.
 */
#include "foundation/records/owned_dirs.h"

#include <algorithm>
#include <vector>

#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/records/board.h"
#include "foundation/records/field_table.h"
#include "foundation/util/strings.h"
#include "platform/directory.h"
#include "platform/drives.h"

namespace vlm {
namespace {

constexpr std::size_t kStemLength = 8;
// Capitals only: a lower-case letter becomes "#" too, so callers wanting it kept must upper-case
// first.
constexpr std::string_view kStemCharacters =
    "\x8E\x99\x9A\xE1"  // the umlauts and the sharp s
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890$%-@{}~!#()&_";

std::string Canonical(std::string_view directory) {
    return Str_Upper(Dos_StripBackslash(platform::FullPath(directory))) + '\\';
}

std::vector<std::string> BoardDirectories(const Board& board) {
    std::vector<std::string> directories{board.dataDir};
    for (const Field& field : PortDataRec::Fields().fields()) {
        if (field.kind != FieldKind::Directory) continue;
        for (int index = 1; index <= field.count; ++index) {
            directories.push_back(field.Text(BytesOf(board.portData), index));
        }
    }
    std::erase(directories, "");
    return directories;
}

}  // namespace

std::string OwnedDir_Stem(std::string_view name) {
    std::string stem(name.substr(0, kStemLength));
    std::ranges::replace_if(
        stem, [](char c) { return kStemCharacters.find(c) == std::string_view::npos; }, '#');
    return Dos_SafeDeviceName(stem).substr(0, kStemLength);
}

bool OwnedDir_MayChange(const Board& board, std::string_view directory) {
    // Tested on the raw text, since FullPath would turn a relative path into a full one.
    if (!Dos_IsFullPath(directory) || !directory.ends_with('\\') || Str_Contains(directory, "..")) return false;
    const std::string path = Canonical(directory);
    const bool isRoot = std::ranges::count(path, '\\') == 1;
    return !isRoot && std::ranges::none_of(BoardDirectories(board),
                                           [&](const std::string& own) { return Canonical(own).starts_with(path); });
}

void OwnedDir_Remove(const Board& board, std::string_view directory, Subdirectories subdirectories) {
    if (!OwnedDir_MayChange(board, directory) || !Dos_DirExists(directory)) return;
    Dos_ClearDir(directory, subdirectories == Subdirectories::Remove);
    // Whatever the clearing left, such as kept subdirectories, keeps the directory too.
    if (platform::Find(std::string(directory) + "*.*", platform::kAttrDirectory).empty()) DelDir(directory);
}

void OwnedDir_Move(const Board& board, std::string_view from, std::string_view to) {
    if (Canonical(from) != Canonical(to) && OwnedDir_MayChange(board, from) && Dos_DirExists(from)) {
        MoveDir(from, to);
    } else {
        MakeDir(to);
    }
}

}  // namespace vlm
