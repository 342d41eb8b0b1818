#include "platform/faults.h"

#include <cctype>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

namespace vlm::platform {
namespace {

struct Plan {
    Fault fault = Fault::None;
    long writesLeft = 0;
    bool struck = false;
    std::string armedBy;  // empty: counting from the start
};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

std::string_view FileName(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\:");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// Whether this event is the n-th of those that the plan counts.
bool Strikes(Plan& plan, std::string_view path) {
    if (!plan.armedBy.empty()) {
        if (!StartsWithNoCase(FileName(path), plan.armedBy)) return false;
        plan.armedBy.clear();
    }
    return --plan.writesLeft <= 0;
}

Plan FromEnvironment() {
    const char* const value = std::getenv("VLM_FAULT");
    if (value == nullptr) return {};
    for (const auto& [prefix, fault] : {std::pair<std::string_view, Fault>{"fail:", Fault::FailOnce},
                                        {"full:", Fault::DiskFull},
                                        {"kill:", Fault::Kill},
                                        {"heap:", Fault::BreakHeap},
                                        {"close:", Fault::FailClose}}) {
        if (!std::string_view(value).starts_with(prefix)) continue;
        char* end = nullptr;
        const long count = std::strtol(value + prefix.size(), &end, 10);
        return {fault, count, false, *end == '@' ? std::string(end + 1) : std::string()};
    }
    return {};
}

// The allocator finds the second free out while it holds its lock, and whatever allocates afterwards waits for ever. A
// process that never ran a thread takes no such lock, so one has run.
void BreakTheHeap() {
    constexpr std::size_t kBeyondThreadCache = 4096;
    std::thread([] {}).join();
    // Volatile, so that the compiler cannot see through the pair and leave both calls out.
    void* volatile const block = std::malloc(kBeyondThreadCache);
    void* volatile const guard = std::malloc(kBeyondThreadCache);
    std::free(block);
    std::free(block);  // NOLINT(clang-analyzer-unix.Malloc)
    std::free(guard);
}

Plan& ThePlan() {
    static Plan plan = FromEnvironment();
    return plan;
}

}  // namespace

void InjectFault(Fault fault, long nthWrite) { ThePlan() = {fault, nthWrite}; }

bool FaultStruck() { return ThePlan().struck; }

WriteFate NextWrite(std::string_view path) {
    Plan& plan = ThePlan();
    if (plan.fault == Fault::None || plan.fault == Fault::FailClose || !Strikes(plan, path)) return WriteFate::Succeeds;
    plan.struck = true;
    if (plan.fault == Fault::DiskFull) return WriteFate::FailsIfGrowing;
    if (plan.fault == Fault::Kill) std::raise(SIGKILL);
    if (plan.fault == Fault::BreakHeap) BreakTheHeap();
    plan.fault = Fault::None;
    return WriteFate::Fails;
}

void NextNameChange(std::string_view path) {
    if (ThePlan().fault == Fault::Kill) NextWrite(path);
}

bool NextCloseFails(std::string_view path) {
    Plan& plan = ThePlan();
    if (plan.fault != Fault::FailClose || !Strikes(plan, path)) return false;
    plan.struck = true;
    plan.fault = Fault::None;
    return true;
}

}  // namespace vlm::platform
