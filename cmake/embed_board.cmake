# Writes OUTPUT, the C++ source that holds the files listed in NAMES, which lie below BOARD.

file(READ ${NAMES} names)
string(STRIP "${names}" names)
set(entries "")
foreach(name IN LISTS names)
  file(READ ${BOARD}/${name} hex HEX)
  string(REGEX REPLACE "(..)" "\\\\x\\1" bytes "${hex}")
  string(APPEND entries "        {\"${name}\", \"${bytes}\"sv},\n")
endforeach()

file(WRITE ${OUTPUT} "#include \"install/sources.h\"

std::span<const vlm::BoardSource> vlm::Install_Sources() {
    using namespace std::string_view_literals;
    static constexpr BoardSource kSources[]{
${entries}    };
    return kSources;
}
")
