// Where a header could begin in a stretch of a ZConnect buffer that damage hit: the candidates, whole or damaged, among
// which the chain chooser (repair/resync.h) takes the chain of messages that explains the most bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "repair/bfx/line_names.h"
#include "repair/buffer_files.h"
#include "repair/resync.h"

namespace vlm::repair {

struct Places {
    std::vector<MessageStart> starts;
    // Where the stretch ends: a whole header whose own length leads to another one, or the end of the file, begins
    // the sound run of lengths behind it there.
    std::int64_t end = 0;
};

// A header ends at its empty line; it may begin at any line of the named lines in front of that, or inside one of them
// at a name to which the end of a body clings ("see:ABS: ..."), or where the length in front points or a whole header's
// own length lands, where it ends in front of the first line that is no header's if it runs on into one. One that lost
// its empty line has a body as long as its LEN line says, counted back from a whole header behind it or from the end.
// Each such reading with four of the mandatory kinds, or any number where the length points, is a place from `from` on
// up to the end of the stretch. None begins inside a name: one of the format's, one that a dash joins to the text in
// front, or a writer's own that `names` holds.
Places Bfx_PlacesFrom(Source& source, std::int64_t from, std::int64_t pointed, OwnNames& names);

}  // namespace vlm::repair
