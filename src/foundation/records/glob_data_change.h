#pragma once

#include <functional>

namespace vlm {

struct Board;
struct GlobDataRec;

// Reads the global record, changes it and writes it back under one lock, and makes the result the
// board's copy: the way to change it while other ports run. `change` must not wait.
bool GlobData_Change(Board& board, const std::function<void(GlobDataRec&)>& change);

}  // namespace vlm
