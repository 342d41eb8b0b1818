/*
 * Reads and writes flat records by number, counted from 1, and merges an edit into what the file
 * holds now. The writing methods lock the file before they look at its size or count, because
 * otherwise two programs could append under the same number.
 */
#include "setup/data/record_bytes.h"

#include "foundation/io/shared_file.h"
#include "foundation/records/db_file.h"
#include "foundation/records/field_table.h"

namespace vlm {

void RecordEdit::ApplyTo(std::span<char> record, const FieldTable& fields) const {
    for (const Field& field : fields.fields()) {
        for (int index = 1; index <= field.count; ++index) {
            const std::size_t at = field.OffsetOf(index);
            // Array elements are compared one by one, so an edit of the third leaves the others as
            // the file has them. Both strings must be as long as the record.
            if (before.compare(at, field.size, after, at, field.size) != 0) after.copy(&record[at], field.size, at);
        }
    }
}

RecordFile::RecordFile(const Board& board, DbFileId id, int sub) : board_(board), id_(id), sub_(sub) {
    const DbFileLocation location = DbFile_Locate(board, id, sub).value();
    path_ = location.path;
    recordSize_ = location.recordSize;
}

int RecordFile::Count() const { return DbFile_RecCount(board_, id_, sub_); }

std::optional<std::string> RecordFile::Read(int number) const {
    std::string record = Blank();
    return DbFile_ReadRec(board_, id_, record, number, sub_) ? std::optional(record) : std::nullopt;
}

bool RecordFile::Change(int number, const RecordEdit& edit, const FieldTable& fields) const {
    SharedFile file = Dos_ResetNew(path_);
    if (!file || !Dos_LockFile(file)) return false;
    std::string record = edit.after;
    // True when the record lies wholly in the file. With records of 100 bytes and a file of 250,
    // record 2 is read and merged, while record 3 is written whole.
    if (PositionOf(number + 1) <= Dos_FileSize(file)) {
        if (!Share_ReadBlock(file, record, PositionOf(number))) return false;
        edit.ApplyTo(record, fields);
    }
    return Share_WriteBlock(file, record, PositionOf(number));
}

bool RecordFile::Append(std::string_view record) const {
    SharedFile file = Dos_ResetNew(path_);
    return file && Dos_LockFile(file) && Share_WriteBlock(file, record, PositionOf(Count() + 1));
}

bool RecordFile::Delete(int number, std::string_view vacant) const {
    SharedFile file = Dos_Reset(path_);
    if (!file || !Dos_LockFile(file) || number > Count()) return false;
    // Of three records, deleting the second overwrites it, and deleting the third cuts the file
    // where it began.
    if (number < Count()) return Share_WriteBlock(file, vacant, PositionOf(number));
    return Dos_Seek(file, PositionOf(number)) && Dos_Truncate(file);
}

}  // namespace vlm
