// What the engine keeps of one open database, its headers and its free chains.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "foundation/isam/engine_file.h"
#include "foundation/isam/format.h"
#include "foundation/isam/types.h"

namespace vlm {
namespace isam {

class PageCache;
struct PageBuffer;

// The parts of a database are its data file and its keys, which go by their key numbers.
inline constexpr int kDataPart = 0;

// A seventh level would be needed from 5,971,967 entries on.
inline constexpr int kMaxDepth = 6;

// The way from the root to an item. Depth 0 is the place before the first and after the last entry.
struct SearchPath {
    struct Level {
        PageNum page = kNoPage;
        int index = 0;
    };

    Level& at(int level) { return levels[static_cast<std::size_t>(level)]; }
    Level& top() { return at(depth - 1); }

    std::array<Level, kMaxDepth> levels;
    int depth = 0;
};

// The journal of the operation that is running in save mode.
struct JournalState {
    HeaderImage before;
    std::vector<PageNum> pages;  // those that need no further image
    std::int64_t end = kJournalStart;
    bool headerWritten = false;
    bool uncommitted = false;
};

}  // namespace isam

struct IsamPartDesc {
    isam::KeyHeader header;
    int keyLength = 0;
    std::int32_t rowOffset = 0;
    isam::SearchPath path;
    bool positionValid = false;
    bool headerChanged = false;
};

// What a shared database needs to get along with the other stations.
struct IsamNetBlock {
    int station = 0;
    bool writeLock = false;
    bool readLock = false;
    bool reloadAll = false;
};

struct IsamFileBlock {
    IsamFileBlock(isam::PageCache& pageCache, IsamLockMode lockMode, IsamOpenMode openMode);

    int keyCount() const { return static_cast<int>(keys.size()); }
    IsamPartDesc& key(int keyNumber) { return keys[static_cast<std::size_t>(keyNumber - 1)]; }
    std::size_t recordLength() const { return static_cast<std::size_t>(dataHeader.records.unitSize); }

    // Whether other stations may use the files meanwhile.
    bool locking() const { return mode.shared && !singleUser; }

    isam::UnitPool& pool(int part) { return part == isam::kDataPart ? dataHeader.records : key(part).header.pages; }
    isam::EngineFile& file(int part) { return part == isam::kDataPart ? dataFile : indexFile; }
    std::span<char> headerBytes(int part);
    // Unit 0 is the part's header.
    std::int64_t UnitOffset(int part, std::int32_t unit);

    [[nodiscard]] bool OpenFiles(const isam::FileNames& names);

    // Takes over what another station has written, and forgets the part's pages and position.
    [[nodiscard]] bool Reload(int part);
    void ForgetPages();

    [[nodiscard]] bool WriteHeader(int part);
    // Writes the changed pages and key headers.
    [[nodiscard]] bool FlushIndex();
    // Makes the files whole after a change and clears the data file's modified flag.
    [[nodiscard]] bool WriteBack();

    [[nodiscard]] std::optional<std::int32_t> AllocateUnit(int part);
    [[nodiscard]] bool FreeUnit(int part, std::int32_t unit);

    isam::PageCache& cache;
    IsamOpenMode mode;
    bool singleUser;

    isam::EngineFile dataFile;
    isam::EngineFile indexFile;
    isam::EngineFile stationFile;

    isam::DataHeader dataHeader;
    std::vector<IsamPartDesc> keys;
    std::int32_t rowSize = 0;

    std::optional<IsamNetBlock> net;
    isam::JournalState journal;
    std::vector<isam::PageBuffer*> dirtyPages;  // may also name buffers that were written and reused since

    bool modified = false;  // this station has set the data file's modified flag
    bool damaged = false;   // some station stopped halfway through a change; only a rebuild helps
};

namespace isam {

[[nodiscard]] bool MakeFiles(const FileNames& names, const IsamLayout& layout);

}  // namespace isam
}  // namespace vlm
