#include "target.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>

namespace vlm::fuzz {
namespace {

// Never destroyed: libFuzzer exits wherever it likes, and fuzz/run removes the temporary files.
Target* theTarget = nullptr;

void WriteSeeds(const std::string& directory) {
    int number = 0;
    for (const std::string& seed : theTarget->Seeds()) {
        std::ofstream file(directory + "/seed-" + std::to_string(++number), std::ios::binary);
        Require(file.write(seed.data(), std::ssize(seed)).good(), "the seeds can be written");
    }
}

void WriteDictionary(const std::string& path) {
    std::ofstream file(path);
    file << "\"\\x0D\"\n";  // libFuzzer refuses an empty one
    for (const std::string& word : theTarget->Words()) file << std::quoted(word) << '\n';
}

}  // namespace

void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    std::abort();
}

std::size_t TakeChoice(std::string_view& input, std::size_t count) {
    if (input.empty()) return 0;
    const std::size_t choice = static_cast<unsigned char>(input.front()) % count;
    input.remove_prefix(1);
    return choice;
}

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    theTarget = MakeTarget().release();
    if (const char* corpus = std::getenv("VLM_FUZZ_CORPUS")) {
        WriteSeeds(corpus);
        WriteDictionary(std::string(corpus) + ".dict");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    theTarget->Run({reinterpret_cast<const char*>(data), size});
    return 0;
}

// The linker puts this in the place of posix_spawn: a child program would take a fuzzed path off the drive.
extern "C" int __wrap_posix_spawn() { return ENOENT; }  // NOLINT(bugprone-reserved-identifier)

}  // namespace vlm::fuzz
