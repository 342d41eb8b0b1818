// Finding and sending the sysop's prepared screens.
#include <array>
#include <string>

#include "comm/terminal/terminal.h"
#include "foundation/io/cached_file.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/records/table_recs.h"

namespace vlm {
namespace {

constexpr std::size_t kBlockSize = 200;
constexpr std::size_t kCacheSize = 32768;
// No normal colour is reached from this attribute without a reset.
constexpr TextAttr kAttrUnknown = 0xF0;

// A full path is used as it stands. Otherwise the language's directory wins if it holds the name
// with some extension, and the board's directory is the fallback.
std::string InTextDirectory(const Board& board, const std::string& name) {
    if (Dos_IsFullPath(name)) return name;
    std::string translated = Lang_Record().displayDir.str() + name;
    if (!Lang_Record().resourceName.empty() && Dos_FileExists(translated + ".*")) return translated;
    return board.portData.displayDir.str() + name;
}

}  // namespace

bool Terminal::ShowFile(std::string_view name, bool waitForKey) {
    const std::string path = FindDisplayFile(name);
    bool shown = false;
    if (Dos_FileExists(path)) {
        shown = drawsLocalRip() ? rip_->PlayFile(path) : SendDisplayFile(path);
        // The file may have left the screen in a colour of its own, so the next colour must not be
        // worked out from the attribute held before it.
        SetAttribute(kAttrUnknown);
        UseColors(ColorRole::Normal);
    }
    if (waitForKey) ReadKey();
    return shown;
}

std::string Terminal::FindDisplayFile(std::string_view name) const {
    std::string path = InTextDirectory(board(), std::string(name));
    if (!Dos_ExtractExt(Dos_ExtractName(path)).empty()) return path;
    // AVATAR is preferred to RIP, and ".ANS" is returned untested; ShowFile checks whether it
    // exists.
    if (speaksAvatar() && Dos_FileExists(path + ".AVT")) return path + ".AVT";
    if (rip_ && Dos_FileExists(path + ".RIP")) return path + ".RIP";
    return path + ".ANS";
}

bool Terminal::SendDisplayFile(const std::string& path) {
    ResetAnsiState();
    CachedFile file;
    const bool opened = file.Open(path, {.cacheSize = kCacheSize, .readOnly = true});
    std::array<char, kBlockSize> block{};
    while (opened && !file.C_Eof() && !sessionEnded_) {
        const std::size_t count = file.C_Read(block, file.C_GetPos()).value_or(0);
        // A failed read counts as zero bytes and ends the loop, which would otherwise repeat at
        // the same position.
        if (count == 0) break;
        ShowAnsiText({block.data(), count});
    }
    // True means that the file was opened, even if the session ended before all of it was sent.
    return opened;
}

}  // namespace vlm
