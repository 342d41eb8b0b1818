// Read-only look-up by a text key in a hashed database that the spooler writes: the chain heads in
// <name>.HAS, and for each of up to four parts the chain entries in <name><i>.IDX and the keys and
// data in <name><i>.DAT.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/io/semaphore.h"
#include "foundation/io/shared_file.h"
#include "foundation/util/stored.h"

namespace vlm {

struct Board;

// The n-th entry of a chain lies in part n, or in the last part if there are fewer.
struct HashEntry {
    LeU32 keyCrc;
    Le32 state;  // the type of database says which values mean "deleted"
    LeU16 keyLength;
    Le32 position;  // of the key in the part's data file; the data follows it
    LeU16 dataLength;
    Le32 next = -1;
};
static_assert(sizeof(HashEntry) == 20 && offsetof(HashEntry, next) == 16);

struct HashLayout {
    int bufferSize = 0;  // the most bytes of a key that are compared, and of data that are returned
    int hashSize = 0;    // in units of 1024 buckets, 1..65535
    int parts = 1;
    bool noVerify = false;  // an equal CRC is taken for an equal key
};

struct HashRecord {
    std::string data;              // cut to the buffer size
    std::size_t storedLength = 0;  // not cut
};

class HashDb {
public:
    // The board must outlive the database.
    explicit HashDb(const Board& board) : board_(board) {}
    HashDb(const HashDb&) = delete;
    HashDb& operator=(const HashDb&) = delete;
    virtual ~HashDb() = default;

    [[nodiscard]] bool InitHash(std::string_view directory, std::string_view baseName, const HashLayout& layout);

    // Holds the semaphore "H-<name>" shared until the files are closed.
    [[nodiscard]] bool OpenFiles();
    void CloseFiles();

    // The key is expected in capitals.
    [[nodiscard]] std::optional<HashRecord> GetRecID(std::string_view key);

protected:
    // Whether the look-up passes over this entry.
    virtual bool EntryDeleted(const HashEntry& entry) const = 0;

private:
    struct Part {
        SharedFile entries;
        SharedFile data;
    };

    bool OpenHeads();
    bool OpenParts();
    bool KeyMatches(Part& part, const HashEntry& entry, std::string_view key) const;
    std::optional<std::string> ReadData(Part& part, std::int64_t position, std::size_t length) const;

    const Board& board_;
    std::string directory_;
    std::string baseName_;
    HashLayout layout_;
    std::optional<SemaphoreGuard> semaphore_;
    SharedFile heads_;
    std::vector<Part> parts_;
};

// The bucket of a key with this CRC.
std::int64_t Hash_Bucket(std::uint32_t keyCrc, int hashSize);

// Writes a database without records.
[[nodiscard]] bool Hash_CreateEmpty(std::string_view directory, std::string_view baseName, const HashLayout& layout);

}  // namespace vlm
