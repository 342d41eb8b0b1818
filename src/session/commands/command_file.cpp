// Files of command lines, <name>.VLM.
#include <optional>
#include <utility>

#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/text_file.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/records/table_recs.h"
#include "foundation/records/user_db.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "session/commands/command_call.h"

namespace vlm {
namespace {

constexpr auto kNoCommandFile = TextId{26502};
constexpr auto kNestedTooDeeply = TextId{26503};

constexpr int kMaxDepth = 8;

std::optional<std::string> FindCommandFile(Session& session, const std::string& name) {
    if (!Dos_IsValidName(name)) return std::nullopt;
    const Board& board = session.board();
    for (const std::string& directory :
         {User_Dir(board, session.user()), Lang_Record().scriptDir.str(), board.portData.scriptDir.str()}) {
        if (!directory.empty() && Dos_FileExists(directory + name)) return directory + name;
    }
    return std::nullopt;
}

}  // namespace

std::string Cmd_FillArgs(std::string_view arguments, std::string_view line) {
    std::string filled;
    while (!line.empty()) {
        const std::string_view word = line.substr(0, line.find(' '));
        const std::string_view blank = line.substr(word.size(), 1);
        line.remove_prefix(word.size() + blank.size());

        const std::size_t mark = word.rfind('%');
        if (mark == std::string_view::npos || !Str_AllDigits(word.substr(mark + 1))) {
            filled.append(word).append(blank);
            continue;
        }
        const std::string value = Str_ExtractWord(Str_TextToLong(word.substr(mark + 1)), arguments);
        filled.append(word.substr(0, mark)).append(value).append(value.empty() ? "" : blank);
    }
    return filled;
}

bool Cmd_RunCommandFile(Session& session, const CommandRequest& request, std::string_view name) {
    const std::string fileName = Str_Upper(Str_Trim(name)) + ".VLM";
    const std::optional<std::string> path = FindCommandFile(session, fileName);
    TextReader file = path ? OpenTextFile(*path) : TextReader();
    if (!file) return Cmd_Refuse(kNoCommandFile, fileName);
    int& depth = session.scripts().commandFileDepth;
    if (depth >= kMaxDepth) return Cmd_Refuse(kNestedTooDeeply);

    ++depth;
    session.record().inCommandFile = true;
    while (const std::optional<std::string> text = file.ReadLine()) {
        if (!session.terminal().Online()) break;
        const std::string line = Str_Trim(Cmd_FillArgs(request.line, Str_Trim(*text)));
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        Cmd_Execute(session, {line, request.row, request.selection});
    }
    session.record().inCommandFile = --depth > 0;
    return true;
}

}  // namespace vlm
