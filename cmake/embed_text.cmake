# Writes OUTPUT, a C++ source whose function FUNCTION (in namespace vlm) gives the bytes of INPUT.

file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "(..)" "\\\\x\\1" bytes "${hex}")
file(WRITE ${OUTPUT} "#include <string_view>

namespace vlm {

std::string_view ${FUNCTION}() {
    using namespace std::string_view_literals;
    return \"${bytes}\"sv;
}

}  // namespace vlm
")
