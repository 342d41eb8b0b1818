/*
 * Turns a list of texts into the bytes of a .REZ file and back by copying fixed-size records to
 * and from the byte string. Decoding checks the signature and key first, then keeps each complete
 * text until the count is reached or the bytes run out.
 */
#include "foundation/lang/resource_file.h"

#include <array>
#include <cstdint>

#include "foundation/util/stored.h"

namespace vlm {
namespace {

constexpr std::string_view kStringListKey = "Velmora 2.x";

struct FileHead {
    std::array<char, 4> signature{'V', 'R', 'E', 'Z'};
    PString<15> key = kStringListKey;
    LeU32 textCount;
};

struct TextHead {
    LeU16 number;
    LeU16 length;
};

template <Stored T>
void Put(std::string& bytes, const T& record) {
    bytes.append(BytesOf(record).data(), sizeof record);
}

template <Stored T>
bool Take(std::string_view& bytes, T& record) {
    // Too few bytes leave the view unmoved, so a fault position then marks where the incomplete
    // record starts.
    if (bytes.size() < sizeof record) return false;
    bytes.remove_prefix(bytes.copy(BytesOf(record).data(), sizeof record));
    return true;
}

}  // namespace

std::string Resource_Encode(const TextList& texts) {
    std::string bytes;
    Put(bytes, FileHead{.textCount = static_cast<std::uint32_t>(texts.size())});
    for (const auto& [id, text] : texts) {
        // The casts would wrap: a text of 65536 bytes would be stored with length 0, and the
        // reader would take its bytes for the next head.
        Put(bytes, TextHead{static_cast<std::uint16_t>(id), static_cast<std::uint16_t>(text.size())});
        bytes += text;
    }
    return bytes;
}

DecodedResource Resource_Decode(std::string_view bytes) {
    DecodedResource resource;
    std::string_view rest = bytes;
    FileHead file;
    if (!Take(rest, file) || file.signature != FileHead().signature || file.key != kStringListKey) {
        resource.fault = ResourceFault::NoStringList;
        return resource;
    }
    for (std::uint32_t index = 0; index < file.textCount; ++index) {
        TextHead head;
        if (!Take(rest, head) || rest.size() < head.length) {
            resource.fault = ResourceFault::CutShort;
            resource.faultPosition = bytes.size() - rest.size();
            break;
        }
        // If a number occurs twice, the later text replaces the earlier.
        resource.texts[static_cast<TextId>(head.number.get())] = rest.substr(0, head.length);
        rest.remove_prefix(head.length);
    }
    return resource;
}

}  // namespace vlm
