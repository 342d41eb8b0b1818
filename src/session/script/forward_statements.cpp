// The matrix that tells which area is forwarded to which net system.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/isam/matrices.h"
#include "session/script/box_script.h"
#include "session/script/errors.h"
#include "session/session.h"

namespace vlm {

template <>
struct ScriptArg<ForwardDb&> {
    static ForwardDb* Read(BoxScript& run) {
        return Script_Need(run, run.session.scripts().forwarding, script_error::kNotAvailable);
    }
};

namespace {

using std::int32_t;
using std::string;

bool OpenMatrix(BoxScript& run) {
    std::shared_ptr<ForwardDb>& matrix = run.session.scripts().forwarding;
    if (matrix) return true;
    matrix = Forward_Open(run.session.board());
    run.openedForwarding = matrix != nullptr;
    return run.openedForwarding;
}

bool GoesOnlyToOwnSystem(BoxScript& run, ForwardDb& matrix) {
    if (!run.areaBuffer) return false;
    const AreaRec& area = *run.areaBuffer;
    if (area.type != AreaType::ZConnect || area.forwardRow <= 0 || !area.spareNetFlag || area.spareArea.empty() ||
        !matrix.B_ReadXBitMask(area.forwardRow)) {
        return false;
    }
    for (int system = 1; system <= matrix.SystemCount(); ++system) {
        if (matrix.B_IfOnXBitMask(system) && area.spareArea != matrix.GetSystemName(system)) return false;
    }
    return true;
}

}  // namespace

void Script_AddForwardStatements(BoxStatements& table) {
    table.Add(15000, "FORWARDOPEN", OpenMatrix);
    table.Add(15010, "FORWARDCLOSE", [](Session& session, ForwardDb&) { session.scripts().forwarding.reset(); });
    table.Add(15020, "FORWARDISON",
              [](ForwardDb& matrix, int32_t area, const string& system) { return matrix.IfOn(area, system); });
    table.Add(15030, "FORWARDSET", [](ForwardDb& matrix, int32_t area, const string& system, bool on) {
        return matrix.SetOn(area, system, on);
    });
    table.Add(15040, "FORWARDREADROW", [](ForwardDb& matrix, int32_t area) { return matrix.B_ReadXBitMask(area); });
    table.Add(15050, "FORWARDSYSTEMNAME",
              [](ForwardDb& matrix, int32_t system) { return matrix.GetSystemName(system); });
    table.Add(15060, "FORWARDROWHAS", [](ForwardDb& matrix, int32_t system) { return matrix.B_IfOnXBitMask(system); });
    table.Add(15070, "FORWARDSYSTEMCOUNT", [](ForwardDb& matrix) { return matrix.SystemCount(); });
    table.Add(15080, "FORWARDONLYSERVER", GoesOnlyToOwnSystem);
}

}  // namespace vlm
