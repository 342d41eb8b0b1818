/*
 * Looks up file names in an indexed table to tell whether an upload is already present. The
 * constructor sets up a name key and an area key, KeyText builds the text for either, and
 * FileDupe_Find seeks to the wanted name and walks on while names still start with it. Keys and
 * searches are upper-cased, so case does not matter.
 */
#include "areas/file_dupes.h"

#include "foundation/io/dos_names.h"
#include "foundation/records/board.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr int kNameLength = decltype(FileDupeRec::name)::kCapacity;
constexpr int kAreaDigits = 8;

}  // namespace

FileDupeDb::FileDupeDb(const Board& board) : IsamTable(board, board.portData.fileDbDir.str() + "FDUPE") {
    KeyDesc_Set(kByName, kNameLength + 1, IsamDuplicates::Allowed);
    KeyDesc_Set(kByArea, kAreaDigits + 1, IsamDuplicates::Allowed);
}

std::string FileDupeDb::KeyText(const FileDupeRec& file, int keyNumber) const {
    return keyNumber == kByName ? Str_Upper(file.name) : Str_LongToZeroText(file.area, kAreaDigits);
}

FileDupeDbPtr FileDupe_Open(const Board& board) {
    auto db = std::make_unique<FileDupeDb>(board);
    return db->OpenFile() ? std::move(db) : nullptr;
}

std::optional<FileDupeRec> FileDupe_SeekName(FileDupeDb& db, std::string_view name) {
    db.KeyNum_Set(FileDupeDb::kByName);
    return db.Rec_Search(Str_Upper(name));
}

bool FileDupe_Find(FileDupeDb& db, std::string_view name, std::int32_t area, DupeCheck mode) {
    if (mode == DupeCheck::None) return false;
    const auto compared = [&](std::string_view fileName) {
        const std::string upper = Str_Upper(Str_Left(fileName, kNameLength));
        return db.board().globData.dupeIgnoresExtension ? Dos_ExtractBase(upper) : upper;
    };
    // Shaped like the names it is compared with: at most 12 characters, and without the extension
    // if the board ignores it, so "tool.zip" seeks "TOOL" and also meets "TOOL.ARJ".
    const std::string wanted = compared(name);

    // Other names sort between the extensions of one base name: "A", "A-1.ZIP", "A.ZIP".
    for (auto file = FileDupe_SeekName(db, wanted); file && Str_StartsWithNoCase(file->name, wanted);
         file = db.Rec_Next()) {
        if (compared(file->name) == wanted && (mode != DupeCheck::Local || file->area == area)) return true;
    }
    return false;
}

}  // namespace vlm
