// Text files, files and directories by name, and external programs.
#include <cstdint>
#include <string>
#include <utility>

#include "comm/modem/line_port.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/file_copy.h"
#include "foundation/startup/runner.h"
#include "platform/directory.h"
#include "session/script/box_script.h"
#include "session/script/errors.h"
#include "session/session.h"

namespace vlm {
namespace {

using std::int32_t;
using std::string;
using Handle = Cut<1, kScriptTextFiles>;

constexpr int kDosNoMoreFiles = 18;

}  // namespace

// The handle of an open file.
template <>
struct ScriptArg<ScriptTextFile&> {
    static ScriptTextFile* Read(BoxScript& run) {
        ScriptTextFile& file = run.textFiles.at(ScriptArg<Handle>::Read(run) - 1);
        if (std::holds_alternative<std::monostate>(file)) Script_FileError(run, script_error::kHandleNotOpen);
        return &file;
    }
};

namespace {

template <typename File>
bool Keep(ScriptTextFile& slot, File file) {
    if (!file) return false;
    slot = std::move(file);
    return true;
}

bool OpenFile(BoxScript& run, Handle handle, const string& name, const ScriptWord& mode) {
    ScriptTextFile& slot = run.textFiles.at(handle - 1);
    if (!std::holds_alternative<std::monostate>(slot)) {
        Script_FileError(run, script_error::kHandleInUse);
        return false;
    }
    if (mode.text == "RESET") return Keep(slot, OpenTextFile(name));
    if (mode.text == "APPEND") return Keep(slot, WriteTextFile(name, TextWriteMode::Append));
    if (mode.text == "REWRITE") return Keep(slot, WriteTextFile(name, TextWriteMode::Rewrite));
    Script_FileError(run, script_error::kUnknownFileMode, mode.text);
    return false;
}

string ReadLine(ScriptTextFile& file) {
    auto* reader = std::get_if<TextReader>(&file);
    return reader ? reader->ReadLine().value_or("") : "";
}

bool WriteLine(ScriptTextFile& file, const string& text) {
    auto* writer = std::get_if<TextWriter>(&file);
    if (writer) writer->WriteLine(text);
    return writer && writer->Flush();
}

bool AtEnd(ScriptTextFile& file) {
    auto* reader = std::get_if<TextReader>(&file);
    return !reader || reader->Eof();
}

// Behind the last match the name stays.
string FindNext(BoxScript& run) {
    ScriptFileSearch& search = run.fileSearch;
    const bool found = search.next < search.matches.size();
    search.dosResult = found ? 0 : kDosNoMoreFiles;
    if (found) ++search.next;
    return search.next == 0 ? "" : search.matches[search.next - 1];
}

string FindFirst(BoxScript& run, const string& mask) {
    run.fileSearch = {platform::FindNames(mask)};
    return FindNext(run);
}

bool RunProgram(Session& session, const string& command, int32_t /*memory*/) {
    return static_cast<bool>(Swap_RunCommand(session.board(), &session.line(), CommandLine(command)));
}

}  // namespace

void Script_AddFileStatements(BoxStatements& table) {
    table.Add(8000, "OPENFILE", OpenFile);
    table.Add(8010, "CLOSEFILE", [](ScriptTextFile& file) { file = std::monostate(); });
    table.Add(8020, "READLINE", ReadLine);
    table.Add(8030, "WRITELINE", WriteLine);
    table.Add(8040, "EOF", AtEnd);
    table.Add(9000, "COPYFILE", [](const string& source, const string& target) { return Dos_Copy(source, target); });
    table.Add(9010, "DELETEFILE", [](const string& mask) { Dos_Del(mask); });
    table.Add(9020, "CURRENTDIR", Dos_GetCurDir);
    table.Add(9030, "CHANGEDIR", [](const string& path) { return ChDir(path); });
    table.Add(9040, "DIREXISTS", [](const string& path) { return Dos_DirExists(path); });
    table.Add(9050, "FILEEXISTS", [](const string& mask) { return Dos_FileExists(mask); });
    table.Add(9060, "DISKFREE", [](const string& drive) { return Dos_DiskFree(drive); });
    table.Add(9070, "FILESIZE", [](const string& mask) { return Dos_FilesSize(mask); });
    table.Add(9080, "REMOVEDIR", [](const string& path) { DelDir(path); });
    table.Add(9090, "CLEARDIR", [](const string& path, bool recursive) { Dos_ClearDir(path, recursive); });
    table.Add(9110, "COPYFILES", [](const string& mask, const string& target) { return Dos_CopyFiles(mask, target); });
    table.Add(9120, "MAKEDIR", [](const string& path) { MakeDir(path); });
    table.Add(9130, "RENAME", [](const string& source, const string& target) { return Rename(source, target); });
    table.Add(9140, "EXEC", RunProgram);
    table.Add(9150, "FILETIME", [](const string& name) { return Dos_GetFileTime(name).value_or(0); });
    table.Add(9160, "SETFILETIME", [](const string& name, int32_t time) { Dos_SetFileTime(name, time); });
    table.Add(9170, "FINDFIRST", FindFirst);
    table.Add(9180, "FINDNEXT", FindNext);
}

}  // namespace vlm
