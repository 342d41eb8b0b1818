// Readings of one header that end at the same empty line: which of the earlier ones are a text's last lines that read
// as a header's, and which later ones are that header read late, behind its own first lines.
#pragma once

#include <cstdint>

#include "repair/bfx/line_names.h"
#include "repair/bfx/places.h"
#include "repair/buffer_files.h"

namespace vlm::repair {

// Of readings that end at the same empty line, an earlier one's lines in front of a later one are the end of the body
// in front, as quoted lines are, or the header's own first lines: marks the earlier ones that are doubtful, and the
// later ones that are the header read late, whose lines in front, from `from` on, are its own first lines.
// `pointed` is where the length in front points; `names` tells whether the buffer's headers send a message both to
// users and to areas.
void Bfx_MarkSameEnd(Source& source, std::int64_t from, std::int64_t pointed, Places& places, OwnNames& names);

}  // namespace vlm::repair
