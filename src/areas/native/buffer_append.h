// A message goes into a ZConnect buffer in several writes, and half of one would swallow those behind it. So the
// buffer's old size is noted in a file beside it until the message is whole. Only one port may write to a buffer.
#pragma once

#include <functional>
#include <string>

namespace vlm {

class FileSet;

// `write` appends one message to file 0 of the set. The buffer keeps all of it or nothing.
[[nodiscard]] bool Buffer_AppendMessage(const std::string& name, const std::function<bool(FileSet&)>& write);

// Cuts off what a program that was killed has left of a message. After false the buffer must not be used.
[[nodiscard]] bool Buffer_DropUnfinished(const std::string& name);

}  // namespace vlm
