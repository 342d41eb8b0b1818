// The mail that waits in a system's directory, as the packer fills it and the mailer sends it.
//
// A system's buffers are either archives, or plain files of which a packed copy is made for sending. Whoever changes
// them holds Buffer_Semaphore and calls Buffer_Recover first. Names are full paths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vlm {

class ExecLine;
struct Board;
struct SystemRec;
enum class PackerTable : bool;

enum class BufferClass : std::uint8_t { Normal, Private, Direct, Express };

// "NP", "PP", "DP" or "EP".
[[nodiscard]] std::string Buffer_Prefix(BufferClass mail);
[[nodiscard]] std::string Buffer_Semaphore(const SystemRec& system);

// Whether the system has just one buffer of each class, which travels under the name CALLER or CALLED.
[[nodiscard]] bool Buffer_IsSingle(const SystemRec& system);
[[nodiscard]] bool Buffer_IsPlain(const SystemRec& system);

// The name with the extension of the system's archiver.
[[nodiscard]] std::string Buffer_PackedName(const Board& board, const SystemRec& system, std::string_view plain);
// Without an extension.
[[nodiscard]] std::string Buffer_Name(const Board& board, const SystemRec& system, BufferClass mail, int number = 0);

// Puts right what a program that was killed left half done. While it fails, the buffers must be left alone.
[[nodiscard]] bool Buffer_Recover(const Board& board, const SystemRec& system);

// Moves the file to the end of a plain buffer, whose packed copy goes. However the program ends, the file is
// afterwards in exactly one of the two places.
[[nodiscard]] bool Buffer_Append(const Board& board, const SystemRec& system, const std::string& file,
                                 const std::string& buffer);

[[nodiscard]] bool Buffer_NeedsPacking(const Board& board, const SystemRec& system, const std::string& plain);
// Makes the packed copy, in which the buffer is called PUFFER. A failure leaves none. `line` may be null.
[[nodiscard]] bool Buffer_PackCopy(const Board& board, ExecLine* line, const SystemRec& system,
                                   const std::string& plain, PackerTable table);

}  // namespace vlm
