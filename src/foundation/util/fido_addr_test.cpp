#include "foundation/util/fido_addr.h"

#include <gtest/gtest.h>

namespace vlm {
namespace {

TEST(FidoAddr, MissingPartsComeFromTheDefault) {
    const struct {
        std::string_view text, address;
        bool valid;
    } cases[] = {{"5", "2:240/5", true},
                 {"241/5", "2:241/5", true},
                 {" 1 : 65535/5.7@fido.net ", "1:65535/5.7", true},
                 {".3", "2:240/1.3", true},
                 {"  ", "2:240/1", true},
                 {"2:240/5.X", "2:240/5", true},
                 {"2:24X/5", "2:0/5", false},
                 {"2:240/65536", "2:240/0", false},
                 {":240/5", "0:240/5", false}};
    for (const auto& c : cases) {
        const auto parsed = FidoAddr_Parse(c.text, {2, 240, 1, 9});
        EXPECT_EQ(FidoAddr_ToText(parsed.address), c.address) << c.text;
        EXPECT_EQ(parsed.valid, c.valid) << c.text;
    }
}

}  // namespace
}  // namespace vlm
