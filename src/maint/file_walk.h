// What the jobs that read all file areas have in common: which entries count, and the progress on the console.
#pragma once

#include <functional>
#include <string>

namespace vlm {

class AreaBase;
class AreaSelector;
struct AreaRec;

// Calls `visit` for each selected area, in the order of an AreaDb key.
void Walk_Areas(AreaSelector selector, int key, const std::function<void(const AreaRec&)>& visit);

// The console line of an area that a job takes.
void Walk_ShowArea(const AreaRec& area);

// Makes each entry the current one that is neither deleted, unlisted nor unavailable, and calls `visit`.
void Walk_Entries(AreaBase& base, const std::function<void()>& visit);

// File areas, and message areas whose binary entries the sysop wants listed.
[[nodiscard]] bool Area_IsInFileLists(const AreaRec& area);

[[nodiscard]] bool Entry_IsNamedFile(AreaBase& base);

// The first or the next piece of the current entry's description, without line ends.
[[nodiscard]] std::string Entry_DescriptionLine(AreaBase& base, int width, bool first);

}  // namespace vlm
