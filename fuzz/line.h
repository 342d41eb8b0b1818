// A line whose other end is the fuzzer.
#pragma once

#include <string>

#include "comm/modem/line_port.h"

namespace vlm::fuzz {

// Thrown where the program would hand the line on and exit.
struct ProgramEnds {};

// Whenever the program waits with nothing left to read, the peer says its text up to the next CR. It hangs up when
// it has no more to say, or when the program has looked at the carrier `patience` times: a script may loop for good.
// It brings its own clock.
class Line final : public LinePort {
public:
    static constexpr int kPatient = 100'000;

    Line(Board& board, std::string said, int patience = kPatient);

    void CloseForExit(bool /*drop*/) override { throw ProgramEnds{}; }
};

}  // namespace vlm::fuzz
