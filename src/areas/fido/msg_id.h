#pragma once

#include <string>

namespace vlm {

struct Board;

// The value of a MSGID line: the board's mail domain and a serial number in eight hexadecimal digits. The number
// is the present time, unless any port has given that out already. The last one is kept in FIDOID.DAT.
[[nodiscard]] std::string Fido_MakeMsgId(const Board& board);

}  // namespace vlm
