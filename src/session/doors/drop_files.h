// The files in which the box describes the caller to a door.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlm {

class Session;
struct Board;

// A file that cannot be made is logged and left out.
void Door_WriteDorinfo(Session& session, std::string_view directory);
void Door_WriteVlminfo(Session& session, std::string_view directory);
void Door_WriteDoorSys(Session& session, std::string_view directory);
void Door_WriteCallinfo(Session& session, std::string_view directory);
void Door_WritePcboard(Session& session, std::string_view directory);
void Door_WriteGtuser(Session& session, std::string_view directory);

// What a box that is itself started as a door learns from VLMINFO1.DEF.
struct DoorCaller {
    std::string userName;
    std::int32_t comNumber = 0;
    std::int32_t portSpeed = 0;
    std::int32_t connectSpeed = 0;
    std::int32_t minutesLeft = 0;
    bool local = false;
};

// Reads the file in the port's temporary directory.
[[nodiscard]] std::optional<DoorCaller> Door_ReadVlminfo(const Board& board);

}  // namespace vlm
