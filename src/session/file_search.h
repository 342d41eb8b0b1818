// Looks for files in all areas at once, by the list SEARCH.LST that the utility writes.
#pragma once

#include <string>

#include "foundation/util/dates.h"

namespace vlm {

class MarkList;
class Session;

// A file is a hit when its name or its description matches, and its date lies strictly between the two. The masks are
// those of Str_MatchMask.
struct FileSearchTerms {
    std::string nameMask;
    std::string descriptionMask;
    Seconds from = 0;  // 0: no limit
    Seconds to = 0;
};

// FSEARCH.VBB gets the terms and answers those to use; the hits are shown in a list. True when there were any.
bool FileSearch_Run(Session& session, const FileSearchTerms& suggested);
// Marks the hits in the areas that the caller may read, and counts them on the row. True when `hits` holds any.
bool FileSearch_Scan(Session& session, MarkList& hits, const FileSearchTerms& terms, int row);

}  // namespace vlm
