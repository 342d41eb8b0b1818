/*
 * Writes the files of a new board that are not records, taking them from the list that
 * Install_Sources gives. The first folder of a source's name decides its treatment: "files/" is
 * copied, "texts/" compiled and "host/" filled in as templates. All output goes through Put, which
 * makes the directory and turns a failure into InstallError. Texts and fonts find their
 * directories in the first language record, so the plan must be complete before they are written.
 */
#include "install/drive_files.h"

#include <algorithm>
#include <array>
#include <vector>

#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/lang/text_compiler.h"
#include "foundation/records/table_recs.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "install/board_plan.h"
#include "install/install_error.h"
#include "install/make_board.h"
#include "install/rip_fonts.h"
#include "install/sources.h"
#include "platform/codepage.h"
#include "platform/directory.h"
#include "platform/file.h"
#include "platform/process.h"

namespace vlm {
namespace {

// Files with these endings are copied byte for byte, since the conversion in DosText would damage
// them.
constexpr std::array<std::string_view, 5> kBinaryExtensions{".BIN", ".CHR", ".FNT", ".ICN", ".ZIP"};

std::vector<BoardSource> SourcesIn(std::string_view folder) {
    std::vector<BoardSource> sources;
    for (const BoardSource& source : Install_Sources()) {
        if (source.name.starts_with(folder)) sources.push_back(source);
    }
    return sources;
}

// The first folder is replaced by the drive: "files/BOX/A.TXT" becomes "C:\BOX\A.TXT". The name
// must contain a slash, which the prefixes passed to SourcesIn guarantee.
std::string DosPathOf(const BoardSource& source) {
    return "C:" + Str_ReplaceAll(source.name.substr(source.name.find('/')), "/", "\\");
}

// Goes by the content, so a script needs no special name.
bool IsHostScript(std::string_view bytes) { return bytes.starts_with("#!"); }

// The steps run in order and stop at the first failure: directory, file, then the execute
// permission for scripts.
void Put(const std::string& path, std::string_view bytes) {
    using platform::DosError;
    const bool written = MakeDir(Dos_ExtractDir(path)) && platform::WriteWholeFile(path, bytes) == DosError::None &&
                         (!IsHostScript(bytes) || platform::MakeExecutable(path) == DosError::None);
    if (!written) throw InstallError(platform::Cp437ToUtf8(path), "cannot be written");
}

// Converts UTF-8 to code page 437 and line ends to CR LF.
std::string DosText(const BoardSource& source) {
    std::vector<std::string> lines;
    for (const std::string& utf8 : Str_Split(source.bytes, '\n')) {
        auto line = platform::Utf8ToCp437(utf8);
        if (!line) {
            // `lines` holds the lines before this one, so its size plus 1 is the current line's
            // number.
            throw InstallError(std::string(source.name) + ":" + std::to_string(lines.size() + 1),
                               "a character is not in code page 437");
        }
        // A source that already has CR LF would otherwise end its lines in two CRs.
        if (line->ends_with('\r')) line->pop_back();
        lines.push_back(*line);
    }
    return Str_Join(lines, "\r\n");
}

// Inside single quotes a shell takes everything literally except the quote itself, so that one is
// closed, escaped and reopened: it's becomes 'it'\''s'.
std::string ShellWord(std::string_view text) { return "'" + Str_ReplaceAll(text, "'", "'\\''") + "'"; }

// One compiler takes in all the texts, because both the system file and the caller file are drawn
// from it. The first fault ends the work.
TextCompiler CompileTexts() {
    TextCompiler compiler;
    for (const BoardSource& source : SourcesIn("texts/")) {
        if (const auto fault = compiler.Add(source.name, source.bytes)) throw InstallError("board", *fault);
    }
    return compiler;
}

}  // namespace

std::string Install_SystemTexts() { return CompileTexts().SystemFile(); }

void Install_CopyFiles() {
    for (const BoardSource& source : SourcesIn("files/")) {
        // Host scripts keep their bare LF: a CR at the end of the "#!" line would become part of
        // the interpreter's name.
        const bool asItIs = IsHostScript(source.bytes) || std::ranges::any_of(kBinaryExtensions, [&](auto extension) {
                                return Str_EndsWithNoCase(source.name, extension);
                            });
        Put(DosPathOf(source), asItIs ? std::string(source.bytes) : DosText(source));
    }
}

void Install_CompileTexts(const BoardPlan& plan) {
    const TextCompiler compiler = CompileTexts();
    // The defaults of FlatPlace, sub 0 and number 1, select the first language.
    const auto language = plan.Get<LanguageRec>({DbFileId::Language});
    Put(std::string(kDataDir) + "VELMORA.REZ", compiler.SystemFile());
    // Beside the programs too, where they look when the data directory is not set or wrong.
    Put(Dos_ExtractDir(platform::ProgramPath()) + "VELMORA.REZ", compiler.SystemFile());
    Put(language.resourceDir.str() + language.resourceName.str() + ".REZ", compiler.CallerFile());
}

void Install_WriteRipFonts(const BoardPlan& plan) {
    const std::string base = plan.Get<LanguageRec>({DbFileId::Language}).ripDir.str().append(platform::kFontFileBase);
    Put(base + ".CHR", Install_StrokeFontFile());
    Put(base + ".FNT", Install_GlyphFile());
}

// Unlike the copied files, these texts stay in UTF-8 with their own line ends. For a board with 2
// lines the tools' port is filled in as 3 and, in two digits, as 03.
void Install_WriteHostScripts(const BoardPlan& plan, const std::string& hostDirectory) {
    for (const BoardSource& source : SourcesIn("host/")) {
        std::string text = Str_ReplaceAll(source.bytes, "@TOOLS_PORT@", std::to_string(plan.toolsPort()));
        text = Str_ReplaceAll(text, "@TOOLS_NN@", Str_LongToZeroText(plan.toolsPort(), 2));
        text = Str_ReplaceAll(text, "@PROGRAMS@", ShellWord(platform::HostProgramDirectory()));
        // The directory is put in last, so a placeholder that happens to be part of its name is
        // left alone.
        Put(DosPathOf(source), Str_ReplaceAll(text, "@BOARD@", ShellWord(hostDirectory)));
    }
}

}  // namespace vlm
