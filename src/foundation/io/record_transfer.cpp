/*
 * Runs one record transfer as a fixed chain of opening, locking, seeking, moving and closing. The
 * mode is turned into a set of steps, the read or write routine opens the file if the steps ask
 * for it, and Transfer does the rest with the move handed to it. The caller's file object carries
 * an open file, and its lock, from one call to the next.
 */
#include "foundation/io/record_transfer.h"

#include <array>
#include <cstddef>
#include <functional>

#include "foundation/io/dos_files.h"

namespace vlm {
namespace {

enum class Locking { None, Record, File };

struct Steps {
    bool opens = false;
    Locking locks = Locking::None;
    bool moves = true;
    bool closes = false;  // which also releases the lock
};

// The index is the number of the RecMode, so the rows must stay in the order of that enumeration.
constexpr std::array<Steps, 10> kStepsByMode{{
    {},
    {.opens = true},
    {.opens = true, .locks = Locking::Record},
    {.opens = true, .locks = Locking::File},
    {},
    {.closes = true},
    {.closes = true},
    {.opens = true, .closes = true},
    {.opens = true, .locks = Locking::Record, .closes = true},
    {.opens = true, .locks = Locking::File, .closes = true},
}};

// Modes 10 and 11 lie past the table and get steps that only close the file.
Steps StepsOf(RecMode mode) {
    const auto index = static_cast<std::size_t>(mode);
    return index < kStepsByMode.size() ? kStepsByMode.at(index) : Steps{.moves = false, .closes = true};
}

bool Transfer(SharedFile& file, const Steps& steps, std::int64_t record, std::size_t recordSize,
              const std::function<bool()>& move) {
    if (steps.opens && !file) return false;
    // The lock comes before the move, so what is read stays valid while the lock lasts. Record 2
    // of 145 bytes starts at byte 290.
    const bool done = steps.moves && (steps.locks != Locking::Record || Dos_LockRecord(file, record, recordSize)) &&
                      (steps.locks != Locking::File || Dos_LockFile(file)) &&
                      Dos_Seek(file, record * static_cast<std::int64_t>(recordSize)) && move();
    if (!done || steps.closes) Dos_Close(file);
    return done;
}

}  // namespace

bool Dos_ReadRecMode(SharedFile& file, std::string_view name, std::span<char> buffer, std::int64_t record,
                     RecMode mode) {
    const Steps steps = StepsOf(mode);
    // A missing file leaves an empty object, on which Transfer gives false.
    if (steps.opens) file = Dos_FileExists(name) ? Dos_Reset(name) : SharedFile();
    return Transfer(file, steps, record, buffer.size(), [&] { return Dos_Read(file, buffer); });
}

bool Dos_WriteRecMode(SharedFile& file, std::string_view name, std::span<const char> bytes, std::int64_t record,
                      RecMode mode) {
    const Steps steps = StepsOf(mode);
    if (steps.opens) file = Dos_ResetNew(name);
    return Transfer(file, steps, record, bytes.size(), [&] { return Dos_Write(file, bytes); });
}

}  // namespace vlm
