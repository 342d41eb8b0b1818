/*
 * Shares one ModemLines between two processes by mapping a side file that is named after the
 * device. One side creates the file and the other opens it; both end in Map, whose shared pointer
 * unmaps the memory when its last owner goes.
 */
#include "platform/modem_lines.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/descriptor.h"

namespace vlm::platform {
namespace {

constexpr mode_t kSideFileMode = 0660;

std::shared_ptr<ModemLines> Map(const Descriptor& file) {
    // Touching mapped memory beyond the end of a file raises SIGBUS, so a file that is too short
    // is refused.
    if (!file || ::lseek(file.get(), 0, SEEK_END) < off_t{sizeof(ModemLines)}) return nullptr;
    void* const memory = ::mmap(nullptr, sizeof(ModemLines), PROT_READ | PROT_WRITE, MAP_SHARED, file.get(), 0);
    if (memory == MAP_FAILED) return nullptr;
    return {static_cast<ModemLines*>(memory), [](ModemLines* lines) { ::munmap(lines, sizeof(ModemLines)); }};
}

}  // namespace

std::string ModemLinesPath(const std::string& device) { return device + ".lines"; }

std::shared_ptr<ModemLines> OpenModemLines(const std::string& device) {
    return Map(Descriptor(::open(ModemLinesPath(device).c_str(), O_RDWR | O_CLOEXEC)));
}

std::shared_ptr<ModemLines> CreateModemLines(const std::string& device) {
    const std::string path = ModemLinesPath(device);
    ::unlink(path.c_str());
    const Descriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kSideFileMode));
    // The file grows with zero bytes, so the lines start off and the counts at 0.
    if (!file || ::ftruncate(file.get(), sizeof(ModemLines)) != 0) return nullptr;
    return Map(file);
}

}  // namespace vlm::platform
