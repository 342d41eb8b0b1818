// Moving a file to the end of another, such that a killed program leaves no piece of it there for good: in a file of
// messages, half a message would swallow those that come behind it.
//
// A note lies on the disk while an append is under way. All who use one note must exclude each other, and call
// Append_Recover before they read or change the target.
#pragma once

#include <string>

namespace vlm {

// After a failure, or after a kill and Append_Recover, the file's bytes are in exactly one of the two places.
[[nodiscard]] bool Append_Move(const std::string& file, const std::string& target, const std::string& noteName);

// Takes back an append that was not finished. While this fails, the target must be left alone.
[[nodiscard]] bool Append_Recover(const std::string& noteName);

}  // namespace vlm
