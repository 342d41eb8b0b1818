// The flat record files: arrays of fixed-size records without a header, numbered from 1.
//
// `sub` is the port of a per-port file (PORTDATA.07); 0 names the file of the whole board
// (TRANSFER.DAT). Files with a fixed extension ignore it. Every call opens and closes the file, and
// no lock spans a read and the write that follows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

struct Board;

struct DbFileLocation {
    std::string path;
    std::size_t recordSize = 0;
};

// Nothing for a number that names no file.
[[nodiscard]] std::optional<DbFileLocation> DbFile_Locate(const Board& board, DbFileId id, int sub = 0);

// Whole records in the file; 0 when it is missing.
[[nodiscard]] std::int32_t DbFile_RecCount(const Board& board, DbFileId id, int sub = 0);

// `record` must have the file's record size. A number below 1 means record 1. A failed read leaves
// `record` as it was; a write makes or extends the file as needed.
[[nodiscard]] bool DbFile_ReadRec(const Board& board, DbFileId id, std::span<char> record, std::int32_t number = 1,
                                  int sub = 0);
[[nodiscard]] bool DbFile_WriteRec(const Board& board, DbFileId id, std::span<const char> record,
                                   std::int32_t number = 1, int sub = 0);

// The same for a record type that names its file in `kFile`: DbFile_Read<MailerRec>(board, 1, board.port).
template <Stored Rec>
[[nodiscard]] std::optional<Rec> DbFile_Read(const Board& board, std::int32_t number = 1, int sub = 0) {
    Rec record{};
    if (!DbFile_ReadRec(board, Rec::kFile, BytesOf(record), number, sub)) return std::nullopt;
    return record;
}

template <Stored Rec>
[[nodiscard]] bool DbFile_Write(const Board& board, const Rec& record, std::int32_t number = 1, int sub = 0) {
    return DbFile_WriteRec(board, Rec::kFile, BytesOf(record), number, sub);
}

// Reads record 1, changes it and writes it back under one lock. `change` must not wait.
bool DbFile_ChangeRec(const Board& board, DbFileId id, std::span<char> record, const std::function<void()>& change,
                      int sub = 0);

// The same for a record type. Gives the record as it was stored.
template <Stored Rec>
std::optional<Rec> DbFile_Change(const Board& board, const std::function<void(Rec&)>& change, int sub = 0) {
    Rec record{};
    if (!DbFile_ChangeRec(
            board, Rec::kFile, BytesOf(record), [&] { change(record); }, sub))
        return std::nullopt;
    return record;
}

}  // namespace vlm
