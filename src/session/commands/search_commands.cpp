// The commands that look for areas, users, systems, files and news.
#include <limits>

#include "boardui/news/news.h"
#include "boardui/search/searches.h"
#include "session/commands/built_ins.h"
#include "session/file_search.h"

namespace vlm {
namespace {

bool SearchAreas(CommandCall& call) {
    // The kind is set by now, from /A: or from the menu, because the rules of this command contain
    // kKind.
    Search_Areas(call.ui(), {call.params.word(), call.params.kind, call.params.key}, call.row());
    return true;
}

bool SearchChangedAreas(CommandCall& call) {
    const CommandParams& params = call.params;
    // The time stays 0 if the line has neither /D: nor /T:.
    Search_AreasByDate(call.ui(), {params.word(), params.kind, params.key}, params.time, call.row());
    return true;
}

bool SearchUsers(CommandCall& call) {
    const CommandParams& params = call.params;
    // The readers of /MIN: and /MAX: keep these two in order, so the minimum is not above the
    // maximum.
    Search_Users(call.ui(), {params.word(), params.time, params.minimum, params.maximum, params.key}, call.row());
    return true;
}

bool SearchSystemAreas(CommandCall& call) {
    Search_SystemAreas(call.ui(), call.params.system, call.params.word(), call.row());
    return true;
}

bool SearchSystems(CommandCall& call) {
    Search_Systems(call.ui(), call.params.word(), call.params.key, call.row());
    return true;
}

bool SearchFiles(CommandCall& call) {
    const CommandParams& params = call.params;
    // The range of time is open at its end: it runs from the given moment to the largest value
    // that Seconds can hold.
    return FileSearch_Run(call.session,
                          {params.fileMask, params.subject, params.time, std::numeric_limits<Seconds>::max()});
}

bool ListNews(CommandCall& call) {
    // The dereference relies on kKind in this command's rules: Cmd_ParseParams then returns true
    // only with a kind set. Without that bit the optional could be empty.
    News_ListNew(call.ui(), *call.params.kind, call.row());
    return true;
}

bool ExportNews(CommandCall& call) {
    News_Export(call.ui(), *call.params.kind, ExportForm::Ask, call.row());
    return true;
}

}  // namespace

// The bits decide which keywords a command takes; the others are refused. Free words beyond the
// first are refused as well, since maxWords keeps its default of 1.
void Cmd_AddSearchCommands(BuiltInTable& table) {
    using namespace keyword;
    table.Add({350}, {SearchChangedAreas, ParamRules{kWords | kDate | kTime | kKey | kKind}});
    table.Add({360}, {SearchUsers, ParamRules{kWords | kDate | kTime | kMin | kMax | kKey}});
    table.Add({380}, {SearchSystemAreas, ParamRules{kWords | kSystem}});
    table.Add({390, 400}, {SearchAreas, ParamRules{kWords | kKey | kKind}});
    table.Add({410}, {SearchSystems, ParamRules{kWords | kKey}});
    table.Add({430}, {SearchFiles, ParamRules{kDate | kTime | kSubject}});
    // Without kWords, free words on the line are ignored.
    table.Add({920}, {ListNews, ParamRules{kKind}});
    table.Add({930}, {ExportNews, ParamRules{kKind}});
}

}  // namespace vlm
