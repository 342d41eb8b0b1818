#include "platform/faults.h"

#include <csignal>
#include <cstdlib>
#include <string_view>

namespace vlm::platform {
namespace {

struct Plan {
    Fault fault = Fault::None;
    long writesLeft = 0;
    bool struck = false;
};

Plan FromEnvironment() {
    const char* const value = std::getenv("VLM_FAULT");
    if (value == nullptr) return {};
    for (const auto& [prefix, fault] : {std::pair<std::string_view, Fault>{"fail:", Fault::FailOnce},
                                        {"full:", Fault::DiskFull},
                                        {"kill:", Fault::Kill}}) {
        if (std::string_view(value).starts_with(prefix))
            return {fault, std::strtol(value + prefix.size(), nullptr, 10)};
    }
    return {};
}

Plan& ThePlan() {
    static Plan plan = FromEnvironment();
    return plan;
}

}  // namespace

void InjectFault(Fault fault, long nthWrite) { ThePlan() = {fault, nthWrite}; }

bool FaultStruck() { return ThePlan().struck; }

WriteFate NextWrite() {
    Plan& plan = ThePlan();
    if (plan.fault == Fault::None || --plan.writesLeft > 0) return WriteFate::Succeeds;
    plan.struck = true;
    if (plan.fault == Fault::DiskFull) return WriteFate::FailsIfGrowing;
    if (plan.fault == Fault::Kill) std::raise(SIGKILL);
    plan.fault = Fault::None;
    return WriteFate::Fails;
}

void NextNameChange() {
    if (ThePlan().fault == Fault::Kill) NextWrite();
}

}  // namespace vlm::platform
