// The ISAM engine: files of fixed-length records with up to two B-tree keys, shared between processes.
// Programs use it through IsamDb. Every call starts with a clear status and leaves its outcome there
// (status.h). Key numbers count from 1. The engine is not re-entrant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "foundation/isam/status.h"
#include "foundation/isam/types.h"

namespace vlm {

// An open database. It belongs to the engine until Isam_CloseFile or Isam_Exit.
struct IsamFileBlock;

inline constexpr std::size_t kIsamMinPageBuffers = 6;

// Both lock modes for several users work through the platform's region locks.
[[nodiscard]] bool Isam_Init(IsamLockMode lockMode, std::size_t pageBuffers);
// Closes all open databases first, and stays started when one of them fails.
bool Isam_Exit();
[[nodiscard]] bool Isam_IsStarted();

// What an open does when all station numbers are taken. A station without a number cannot be told of changes, so
// it reads everything anew at each lock.
enum class IsamWhenFull : bool { Refuse, JoinWithoutNumber };

// `name` is a path whose extension does not matter, or two of them, "data;index".
[[nodiscard]] bool Isam_MakeFile(std::string_view name, const IsamLayout& layout);
[[nodiscard]] IsamFileBlock* Isam_OpenFile(std::string_view name, IsamOpenMode mode = {},
                                           IsamWhenFull whenFull = IsamWhenFull::Refuse);
bool Isam_CloseFile(IsamFileBlock*& block);

// On a shared database every change needs the write lock, and its release writes the change back.
// A reading call takes the read lock by itself when no lock is held.
[[nodiscard]] bool Isam_ReadLockFile(IsamFileBlock* block);
[[nodiscard]] bool Isam_WriteLockFile(IsamFileBlock* block);
[[nodiscard]] bool Isam_UnlockFile(IsamFileBlock* block);

// Begins a change early: from here to the release of the lock, a crash leads to a rebuild.
[[nodiscard]] bool Isam_MarkModified(IsamFileBlock* block);

// Whether a station stopped halfway through a change, as this one learnt at its last lock: only a rebuild helps.
[[nodiscard]] bool Isam_IsDamaged(IsamFileBlock* block);
// Empties every free chain, under the write lock. What lay on them stays unused until the next rebuild.
[[nodiscard]] bool Isam_CutFreeChains(IsamFileBlock* block);

enum class IsamLocking : std::uint8_t { Checked, Unchecked };

// `record` must have room for the record length.
[[nodiscard]] bool Isam_GetRec(IsamFileBlock* block, RecNum number, std::span<char> record,
                               IsamLocking locking = IsamLocking::Checked);
[[nodiscard]] bool Isam_PutRec(IsamFileBlock* block, RecNum number, std::span<const char> record,
                               IsamLocking locking = IsamLocking::Checked);
[[nodiscard]] std::optional<RecNum> Isam_AddRec(IsamFileBlock* block, std::span<const char> record);
[[nodiscard]] bool Isam_DeleteRec(IsamFileBlock* block, RecNum number);

// When someone has locked the record's first four bytes, it reads the rest and fails with ReadAlthoughLocked.
[[nodiscard]] bool Isam_GetRecLocked(IsamFileBlock* block, RecNum number, std::span<char> record);

// 0 on failure. The quiet forms leave the status as it was.
[[nodiscard]] int Isam_KeyCount(IsamFileBlock* block);
[[nodiscard]] int Isam_KeyCountQuiet(IsamFileBlock* block);
[[nodiscard]] std::size_t Isam_RecLen(IsamFileBlock* block);
[[nodiscard]] std::size_t Isam_RecLenQuiet(IsamFileBlock* block);
[[nodiscard]] std::int32_t Isam_UsedKeys(IsamFileBlock* block, int keyNumber);

// Among duplicates, the first is the one with the lowest record number.
[[nodiscard]] std::optional<IsamEntry> Isam_FindKey(IsamFileBlock* block, int keyNumber, std::string_view text);
[[nodiscard]] std::optional<IsamEntry> Isam_SearchKey(IsamFileBlock* block, int keyNumber, std::string_view text);
[[nodiscard]] std::optional<IsamEntry> Isam_SearchKeyAfter(IsamFileBlock* block, int keyNumber, std::string_view text);
[[nodiscard]] std::optional<IsamEntry> Isam_SearchKeyBefore(IsamFileBlock* block, int keyNumber, std::string_view text);

// Steps from where the key's last search or step ended; when the key has changed since, from `last`.
[[nodiscard]] std::optional<IsamEntry> Isam_NextKey(IsamFileBlock* block, int keyNumber, const IsamEntry& last);
[[nodiscard]] std::optional<IsamEntry> Isam_PrevKey(IsamFileBlock* block, int keyNumber, const IsamEntry& last);

[[nodiscard]] bool Isam_AddKey(IsamFileBlock* block, int keyNumber, RecNum number, std::string_view text);
// In a key without duplicates the text alone names the entry.
[[nodiscard]] bool Isam_DeleteKey(IsamFileBlock* block, int keyNumber, RecNum number, std::string_view text);

// For scroll bars: about where an entry lies on a scale from 0 to `scale`, and the reverse. The place
// before the first key is an empty entry.
[[nodiscard]] std::optional<int> Isam_ApproxRelPos(IsamFileBlock* block, int keyNumber, int scale,
                                                   const IsamEntry& entry);
[[nodiscard]] std::optional<IsamEntry> Isam_KeyAtRelPos(IsamFileBlock* block, int keyNumber, int relPos, int scale);

[[nodiscard]] bool Isam_IsNetFile(IsamFileBlock* block);
[[nodiscard]] bool Isam_IsNetFileQuiet(IsamFileBlock* block);
// Whether this station holds the write lock, and the read lock.
[[nodiscard]] bool Isam_NetFlag1(IsamFileBlock* block);
[[nodiscard]] bool Isam_NetFlag2(IsamFileBlock* block);
// Never true: the engine locks whole databases, not records.
[[nodiscard]] bool Isam_RecLockedHere(IsamFileBlock* block, RecNum number);

}  // namespace vlm
