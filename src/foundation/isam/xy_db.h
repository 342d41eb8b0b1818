// A matrix of bits between two lists of named records: the rows are named in <base>.X, the columns in
// <base>.Y, and <base>.DAT holds a header and the bits. Records count from 1. Any number of objects,
// in one process or in many, may have one matrix open. Failures are logged here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/io/shared_file.h"
#include "foundation/util/stored.h"

namespace vlm {

enum class Dimension { X = 0, Y = 1 };

struct XyHeader {
    std::array<Le32, 2> count;      // free records included
    std::array<Le32, 2> firstFree;  // 0: none
};
static_assert(sizeof(XyHeader) == 16);

// How the name records of one dimension are stored.
struct XyAxis {
    std::size_t nameWidth = 0;
    bool hasFlag = false;  // a flag byte follows the name
    bool cached = false;
    bool uniqueNames = false;
    int linkDigits = 8;
};

struct XyRecord {
    std::string name;  // of a free record: "\" and the number of the next free one
    bool flag = false;

    bool isFree() const { return name.starts_with('\\'); }
};

// Writes the three files of a matrix without rows and columns.
[[nodiscard]] bool XyDb_CreateEmpty(std::string_view base);

class XyDb {
public:
    XyDb(const XyAxis& x, const XyAxis& y);

    // `base` is the directory and the name without an extension. Missing files are not made.
    [[nodiscard]] bool Open(std::string_view base);
    void Close();
    bool isOpen() const { return static_cast<bool>(data_); }

    // Catches up with the other ports. The operations below do that themselves where they need it.
    [[nodiscard]] bool B_InitHeader();

    // As of the last operation, free records included.
    int count(Dimension dimension) const;

    [[nodiscard]] std::optional<XyRecord> B_GetRecByNum(int number, Dimension dimension);

    // Ignores case; 0 if there is no such record.
    [[nodiscard]] int FindName(std::string_view name, Dimension dimension);

    // The number of the new record, whose bits are all clear; 0 if the name is taken, and on failure.
    [[nodiscard]] int B_New(Dimension dimension, const XyRecord& record);
    bool B_Del(int number, Dimension dimension);
    bool B_Change(int number, Dimension dimension, const XyRecord& record);

    [[nodiscard]] bool B_IfOn(int x, int y);

    // True only if the bit was changed.
    bool B_Set(int x, int y, bool on);

    // Loads a row, whose bits can then be tested without the file.
    [[nodiscard]] bool B_ReadXBitMask(int x);
    [[nodiscard]] bool B_IfOnXBitMask(int y) const;

private:
    class HeaderLock;

    struct Names {
        XyAxis axis;
        SharedFile file;
        std::string cache;  // the name file, or empty while it is not loaded

        std::size_t recordSize() const { return 1 + axis.nameWidth + (axis.hasFlag ? 1 : 0); }
        std::int64_t PositionOf(std::int64_t number) const { return (number - 1) * static_cast<int>(recordSize()); }
    };

    enum class ListEnd { Regular, SelfLink, Cycle, InUse, Unreadable };

    struct FreeListEnd {
        ListEnd kind = ListEnd::Regular;
        int last = 0;
        int beforeLast = 0;
    };

    Names& names(Dimension dimension) { return names_.at(static_cast<std::size_t>(dimension)); }
    Le32& firstFree(Dimension dimension) { return header_.firstFree.at(static_cast<std::size_t>(dimension)); }
    bool Has(int number, Dimension dimension) const { return number >= 1 && number <= count(dimension); }
    std::int64_t RowPosition(int x) const;
    std::int64_t BytePosition(int x, int y) const;

    bool FollowReplacement();
    bool Reaches(int x, int y);
    bool ReadHeader();
    bool WriteHeader(std::string_view operation);
    std::optional<std::string> ReadNames(Dimension dimension);
    std::optional<XyRecord> ReadRecord(int number, Dimension dimension);
    std::optional<int> SearchName(std::string_view name, Dimension dimension);
    bool B_PutRecByNum(int number, Dimension dimension, const XyRecord& record);
    bool PutFreeRecord(int number, Dimension dimension, int link);
    FreeListEnd WalkFreeList(Dimension dimension);
    std::optional<int> TakeFreeRecord(Dimension dimension);
    bool AppendToFreeList(int number, Dimension dimension);
    std::optional<int> AppendRecord(Dimension dimension);
    int AddRecord(Dimension dimension, const XyRecord& record);
    bool WidenRows();
    std::optional<bool> PutBit(int x, int y, bool on);
    bool ClearRow(int x);
    bool ClearColumn(int y);

    std::string base_;
    std::array<Names, 2> names_;
    SharedFile data_;
    XyHeader header_;
    std::vector<char> row_;
};

}  // namespace vlm
