// Which buffer a file goes into, and putting it there.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vlm {

class SystemDb;
struct Board;
struct SystemRec;

// What all jobs of one run work with.
struct PackerState {
    const Board& board;
    SystemDb& systems;
    std::string spoolDir;
    std::int32_t maxBufferSize = 0;
};

// The buffer that takes the next spool file with this extension. Nothing while the system's only buffer of that
// class is an archive without its plain form, which must be sent first.
[[nodiscard]] std::optional<std::string> Packer_NewBufferName(const PackerState& state, const SystemRec& system,
                                                              std::string_view extension);

// The first bundle that has room and holds no file of any of these names.
[[nodiscard]] std::string Packer_NewBundleName(const PackerState& state, const SystemRec& system,
                                               std::span<const std::string> files = {});

// Moves the files into the buffer and books what went in. Those that did not are left where they are. The caller holds
// the system's semaphore.
[[nodiscard]] bool Packer_PackFiles(const PackerState& state, const SystemRec& system,
                                    std::span<const std::string> files, const std::string& buffer);

}  // namespace vlm
