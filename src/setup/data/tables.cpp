/*
 * Describes each table file by one entry of a constant array: its titles, its fields, the field
 * that names a record and a function that makes a new one. Table_Kind picks the entry for a file,
 * and Table_Names uses it to list the records of that file.
 */
#include "setup/data/tables.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "foundation/records/defaults.h"
#include "foundation/records/field_table.h"
#include "foundation/records/isdn_ext_rec.h"
#include "foundation/records/mail_recs.h"
#include "foundation/records/system_rec.h"
#include "foundation/records/table_recs.h"
#include "foundation/records/transfer_rec.h"
#include "foundation/records/user_table_recs.h"
#include "setup/data/record_bytes.h"

namespace vlm {
namespace {

// Both levels of a system record are replaced after InitRecord has filled it; other types keep
// their defaults as they are.
template <Stored Rec>
std::string Fresh(const Board& board) {
    Rec record = InitRecord<Rec>(board);
    if constexpr (std::is_same_v<Rec, SystemRec>) record.readLevel = record.writeLevel = kLowestLevel;
    return Record_Bytes(record);
}

// Takes the file number, the field table and the maker of new records from the one type `Rec`, so
// an entry cannot mix those of two types.
template <Stored Rec>
constexpr TableKind KindOf(std::string_view title, std::string_view noun, std::string_view nameField) {
    return {Rec::kFile, title, noun, nameField, Rec::Fields, Fresh<Rec>};
}

// The order is free, as entries are found by their file. The last argument must be a field of the
// type, because Table_Names uses the result of the search for it unchecked.
constexpr std::array kTables{
    KindOf<PackerRec>("Archivers", "Archiver", "name"),
    KindOf<TransferRec>("Transfer protocols", "Transfer protocol", "name"),
    KindOf<DoorRec>("Doors", "Door", "name"),
    KindOf<LanguageRec>("Languages", "Language", "name"),
    KindOf<AreaRec>("Area templates", "Area template", "name"),
    KindOf<UserRec>("User templates", "User template", "name"),
    KindOf<SystemRec>("System templates", "System template", "netName"),
    KindOf<UserTimeRec>("Time limits", "Time limit", "title"),
    KindOf<UserRatioRec>("Ratios", "Ratio", "title"),
    KindOf<UserCostRec>("Prices for users", "Price list", "title"),
    KindOf<UserCrunchRec>("Mail expiry", "Expiry rule", "title"),
    KindOf<SysCostRec>("Prices for systems", "Price list", "title"),
    KindOf<IsdnExtRec>("ISDN rules", "ISDN rule", "name"),
    KindOf<ExtCallRec>("External calls", "External call", "name"),
    KindOf<CdRomRec>("CD-ROMs", "CD-ROM", "name"),
    KindOf<CharsetRec>("Character sets", "Character set", "names"),
    KindOf<ChatChannelRec>("Chat channels", "Chat channel", "name"),
    KindOf<FunctionKeyRec>("Function keys", "Function key", "name"),
};

}  // namespace

// A file without an entry gives an index one past the end, which is 18 with these 18 entries, and
// at() then throws std::out_of_range.
const TableKind& Table_Kind(DbFileId file) {
    return kTables.at(std::ranges::find(kTables, file, &TableKind::file) - kTables.begin());
}

std::vector<std::string> Table_Names(const TableKind& kind, const RecordFile& file) {
    const Field& name = *kind.fields().Find(kind.nameField);
    std::vector<std::string> names;
    // Records count from 1. One that cannot be read is shown by the name of a blank record instead
    // of being left out: if the second of three fails, the third is still element 2.
    for (int number = 1, count = file.Count(); number <= count; ++number) {
        names.push_back(name.Show(file.Read(number).value_or(file.Blank())));
    }
    return names;
}

}  // namespace vlm
