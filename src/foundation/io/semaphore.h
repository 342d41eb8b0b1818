// Named semaphores in SEMAPHOR.DAT, by which the ports share work that a file lock cannot cover.
// A port holds a name in one mode; requests do not nest, and its own mode never hinders a port.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlm {

struct Board;

enum class SemaphoreMode : std::uint8_t {
    Release = 0,
    Shared = 1,      // refused while another port holds 2, 3 or 4
    Exclusive = 2,   // refused while another port holds any mode
    SoleWriter = 3,  // refused by 1, 2, 3, 4 and 6
    SoleReader = 4,  // refused by 1, 2, 3, 4 and 5
    Reader = 5,      // refused by 1, 2 and 4
    Writer = 6,      // refused by 1, 2 and 3
    Persistent = 7,  // refused by 1 to 6; survives a restart of the port
};

inline constexpr std::string_view kQueueSemaphore = "%QUEUE";
inline constexpr std::string_view kFidoInboundSemaphore = "%FINBOUND";

// Makes the file if it is missing. With `force` it is cleared, and all ports lose their semaphores.
[[nodiscard]] bool Semaphore_New(const Board& board, bool force = false);

// One attempt for the board's own port. Only the first 10 characters of a name count.
[[nodiscard]] bool Semaphore_Set(const Board& board, std::string_view name, SemaphoreMode mode);

// Tries once a second, with a countdown on the console; a local key gives up.
[[nodiscard]] bool Semaphore_Wait(const Board& board, std::string_view name, SemaphoreMode mode,
                                  std::chrono::seconds patience);

// Another port that holds the name in any mode. What a port on which no program runs holds of it, but for a
// persistent mode, is freed first, and the table written, as Semaphore_Set would free it.
[[nodiscard]] std::optional<int> Semaphore_LiveHolder(const Board& board, std::string_view name);

// Releases all that the port holds, but for its persistent semaphores.
bool Semaphore_SetPortNone(const Board& board);

// Holds a semaphore for its lifetime, if it was granted. The board must outlive it.
class SemaphoreGuard {
public:
    // Waits as Semaphore_Wait does.
    SemaphoreGuard(const Board& board, std::string_view name, std::chrono::seconds patience,
                   SemaphoreMode mode = SemaphoreMode::Exclusive);
    // One attempt.
    SemaphoreGuard(const Board& board, std::string_view name, SemaphoreMode mode);
    SemaphoreGuard(const SemaphoreGuard&) = delete;
    SemaphoreGuard& operator=(const SemaphoreGuard&) = delete;
    ~SemaphoreGuard();

    explicit operator bool() const { return held_; }

    // Releases it early. False if the file could not be changed.
    bool Release();

private:
    const Board& board_;
    std::string name_;
    bool held_;
};

}  // namespace vlm
