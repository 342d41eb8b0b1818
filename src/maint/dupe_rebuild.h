#pragma once

namespace vlm {

class FileDupeDb;
struct Databases;

// Adds the files of all file areas to what the database holds. A file that it knows already, by area and name, is
// brought up to date. The areas must be open.
void RebuildFileDupe(FileDupeDb& dupes, Databases& databases);

}  // namespace vlm
