#include "foundation/records/password.h"

#include <algorithm>

#include "foundation/util/crc32.h"

namespace vlm {

std::uint32_t User_PasswordValue(std::string_view password) {
    // Part of the file format: with another value no stored password would fit.
    constexpr std::uint32_t kStart = 0x564C4D32;
    return password.empty() ? 0 : std::max<std::uint32_t>(Crc32_Update(password, kStart), 1);
}

}  // namespace vlm
