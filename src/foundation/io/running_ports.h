// For unit tests: the ports on which a program of this process runs, for as long as the object lives.
#pragma once

#include <utility>
#include <vector>

#include "foundation/io/port_lock.h"

namespace vlm {

class RunningPorts {
public:
    // Holds the port's lock as its program does, unless another process holds it already.
    void RunOn(const Board& board) {
        if (auto lock = PortLock::Take(board); lock && *lock) locks_.push_back(std::move(*lock));
    }

private:
    std::vector<PortLock> locks_;
};

}  // namespace vlm
