// SEARCH.LST, the index in which the box's file search and the mailer's request server look for files. Each area is
// an empty line, "@NextSearchArea", its number, and a line for each file:
//
//     000000017 24.12.1994 README.ZIP   The description
#pragma once

#include <string>

namespace vlm {

struct Databases;

// The areas must be open. Readers see the old list until the new one is whole.
void MakeFileSearch(Databases& databases, const std::string& fileName);

}  // namespace vlm
