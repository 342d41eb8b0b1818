#include "repair/buffer_files.h"

#include <gtest/gtest.h>

#include <string>

namespace vlm::repair {
namespace {

TEST(BufferFiles, FirstLineEndFindsTheFirstCrOrLfWhereverItIs) {
    // Bytes next to CR and LF in value, and high ones, around a line end at every place in and across eight bytes.
    for (const char fill : {'a', ' ', '\t', '\x01', '\x0b', '\x0c', '\x0e', '\x7f', '\x80', '\x8d', '\xff'}) {
        for (std::size_t size = 0; size <= 40; ++size) {
            const std::string bytes(size, fill);
            ASSERT_EQ(FirstLineEnd(bytes), size) << int(fill) << ' ' << size;
            for (std::size_t at = 0; at < size; ++at) {
                for (const char end : {'\r', '\n'}) {
                    std::string line = bytes;
                    line[at] = end;
                    if (at + 3 < size) line[at + 3] = '\n';
                    EXPECT_EQ(FirstLineEnd(line), at) << int(fill) << ' ' << size << ' ' << at;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vlm::repair
