// File echos: each file arrives with a .TIC file that names its echo, and TIC.CFG says which areas take that echo.
#pragma once

#include <string>

namespace vlm {

struct Databases;

// Posts the files of `directory`, a full path that ends in "\". True when at least one passed the checks. The areas
// must be open.
bool TicImport(Databases& databases, const std::string& directory);

}  // namespace vlm
