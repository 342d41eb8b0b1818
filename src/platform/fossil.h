// A FOSSIL driver for the wires of COM1 to COM8, behind its one entry point.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vlm::platform {

// The register AX of a call, before the argument is added in its low byte.
enum class FossilFunction : std::uint16_t {
    SetLine = 0x0000,  // argument: the format in the bits of namespace lcr, and the speed code
    Status = 0x0300,   // answers the line status in the high byte, the modem status in the low
    Initialise = 0x0400,
    Deinitialise = 0x0500,
    SetDtr = 0x0600,
    PurgeOutput = 0x0900,
    PurgeInput = 0x0A00,
    FlowControl = 0x0F00,
    ReadBlock = 0x1800,
    WriteBlock = 0x1900,
    DriverInfo = 0x1B00,
    CapiPresence = 0x9000,  // of ISDN adapters, so never answered here
    CapiCallInfo = 0x9002,
};

inline constexpr std::uint16_t kFossilSignature = 0x1954;
inline constexpr std::uint16_t kCapiSignature = 0x1969;

inline constexpr std::uint8_t kFossilObeyXoff = 0x01;
inline constexpr std::uint8_t kFossilRtsCts = 0x02;
inline constexpr std::uint8_t kFossilSendXoff = 0x08;

// By speed code.
inline constexpr std::array<std::int32_t, 8> kFossilSpeeds{19200, 38400, 300, 600, 1200, 2400, 4800, 9600};
inline constexpr int kFossilSpeedShift = 5;

struct [[gnu::packed]] FossilDriverInfo {
    std::uint16_t size;
    std::uint8_t interfaceLevel;
    std::uint8_t revision;
    std::uint32_t identification;
    std::uint16_t inputSize;
    std::uint16_t inputFree;
    std::uint16_t outputSize;
    std::uint16_t outputFree;
    std::uint8_t screenWidth;
    std::uint8_t screenHeight;
    std::uint8_t lineSettings;  // as the argument of SetLine
    std::uint16_t reserved;
};
static_assert(sizeof(FossilDriverInfo) == 21);

struct FossilRequest {
    FossilFunction function{};
    int port = 0;  // 0 for COM1
    std::uint8_t argument = 0;
    std::span<const char> source;  // of WriteBlock
    std::span<char> target;        // of ReadBlock and of the information calls

    std::uint16_t ax() const { return static_cast<std::uint16_t>(function) | argument; }
};

// Answers the register AX. It comes back unchanged from a function that the driver does not know and
// from a port that is not initialised. Flow control outlasts Deinitialise, and so does DTR.
std::uint16_t FossilCall(const FossilRequest& request);

}  // namespace vlm::platform
