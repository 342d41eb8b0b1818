// The commands that look for areas, users, systems, files and news.
#include <limits>

#include "session/commands/built_ins.h"
#include "session/file_search.h"

namespace vlm {
namespace {

bool SearchFiles(CommandCall& call) {
    const CommandParams& params = call.params;
    return FileSearch_Run(call.session,
                          {params.fileMask, params.subject, params.time, std::numeric_limits<Seconds>::max()});
}

}  // namespace

void Cmd_AddSearchCommands(BuiltInTable& table) {
    using namespace keyword;
    table.Add({430}, {SearchFiles, ParamRules{kDate | kTime | kSubject}});
}

}  // namespace vlm
