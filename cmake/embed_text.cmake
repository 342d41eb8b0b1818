# Writes OUTPUT, a C++ source whose function FUNCTION (in namespace vlm) gives the bytes of the files that INPUTS
# names, separated by "|", one after the other with a line end between them.

string(REPLACE "|" ";" inputs "${INPUTS}")
set(hex "")
foreach(input IN LISTS inputs)
  file(READ ${input} part HEX)
  string(APPEND hex "${part}0a")
endforeach()
string(REGEX REPLACE "(..)" "\\\\x\\1" bytes "${hex}")
file(WRITE ${OUTPUT} "#include <string_view>

namespace vlm {

std::string_view ${FUNCTION}() {
    using namespace std::string_view_literals;
    return \"${bytes}\"sv;
}

}  // namespace vlm
")
