// The record files that hold a numbered table, and what the setup knows about each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/records/record_types.h"

namespace vlm {

struct Board;
class RecordFile;

struct TableKind {
    DbFileId file;
    std::string_view title;      // of the table
    std::string_view noun;       // of one record
    std::string_view nameField;  // the field by which a list shows a record
    const FieldTable& (*fields)();
    // A new record, and what a deleted one leaves. Zeros would not do: level 0 is the sysop's.
    std::string (*fresh)(const Board&);
};

// The file must hold a table.
[[nodiscard]] const TableKind& Table_Kind(DbFileId file);

// Element n - 1 is the name of record n.
[[nodiscard]] std::vector<std::string> Table_Names(const TableKind& kind, const RecordFile& file);

}  // namespace vlm
