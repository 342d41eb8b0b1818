/*
 * Gives out texts by number from two lists in process-wide state, one for the system and one for
 * the caller's language, with the program's own compiled texts behind both. Lang_OpenSystem and
 * Lang_Open load the lists. Lookups go through FetchOrCarried, which picks the file's text or the
 * program's, and the result is then filled with arguments and returned as a copy. With no list
 * open, a lookup still yields a readable string, so callers need not check first.
 */
#include "foundation/lang/lang.h"

#include <optional>
#include <utility>
#include <vector>

#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/file_copy.h"
#include "foundation/lang/resource_file.h"
#include "foundation/lang/text_compiler.h"
#include "foundation/records/board.h"
#include "foundation/records/db_file.h"
#include "foundation/records/table_recs.h"
#include "platform/directory.h"
#include "platform/never_destroyed.h"
#include "platform/process.h"

namespace vlm {

// The source of the start-up's texts, built into the program.
std::string_view Lang_StartupTextSource();

namespace {

constexpr std::string_view kSystemFileName = "VELMORA.REZ";

// The name is kept for the log, where each number that turns out to be missing is reported with
// it.
struct LanguageFile {
    std::string name;
    TextList texts;
};

// The two lists open and close independently. The record belongs to the caller's list and is empty
// whenever that list is closed.
struct OpenLanguages {
    std::optional<LanguageFile> system;
    std::optional<LanguageFile> caller;
    LanguageRec callerRecord;
    std::string (*builtInSystem)() = nullptr;
};

OpenLanguages& Languages() {
    static platform::NeverDestroyed<OpenLanguages> languages;
    return *languages;
}

std::string NumberText(TextId id) { return std::to_string(static_cast<int>(id)); }

void LogFileError(const std::string& fileName, const std::string& detail) {
    Log_Write("Error in Ressource-File " + fileName + ", " + detail, 0, LogCategory::Language);
}

// The texts are kept in memory, so the sysop may replace the file while ports are running.
std::optional<LanguageFile> Load(const std::string& name) {
    if (!Dos_FileExists(name)) {
        Log_Write("Language-File: \"" + name + "\" not found", 0, LogCategory::Language);
        return std::nullopt;
    }
    // A file that cannot be read counts as empty, which decodes as NoStringList and is logged with
    // code -2.
    DecodedResource resource = Resource_Decode(Dos_ReadWholeFile(name).value_or(""));
    if (resource.fault != ResourceFault::None) {
        LogFileError(name, "Code:" + std::to_string(static_cast<int>(resource.fault)) +
                               ", Info:" + std::to_string(resource.faultPosition));
    }
    // A file that was cut short passes: the texts in front of the fault are used, and the lost
    // ones are logged when they are asked for.
    if (resource.fault == ResourceFault::NoStringList) return std::nullopt;
    return LanguageFile{name, std::move(resource.texts)};
}

// An empty text counts as missing and is logged as well. The view points into the list, so it must
// be copied before the list is replaced.
std::string_view Fetch(const LanguageFile& file, TextId id) {
    const auto found = file.texts.find(id);
    if (found != file.texts.end() && !found->second.empty()) return found->second;
    LogFileError(file.name, "Msg-Nr.:" + NumberText(id) + " not avaible");
    return {};
}

// The texts that a program carries: the start-up's, so that its refusals still read as sentences where
// VELMORA.REZ cannot be found, and those that the program adds, such as its help or its callers' texts. They also
// stand in for a number that came after the board's own files were made. Compiled when first needed.
struct BuiltInTexts {
    std::vector<std::string_view> sources{Lang_StartupTextSource()};
    std::optional<TextList> system;
    std::optional<TextList> caller;
};

BuiltInTexts& BuiltIn() {
    static platform::NeverDestroyed<BuiltInTexts> builtIn;
    return *builtIn;
}

// Both lists are built in one pass and set together, so testing the system list is enough, and the
// caller's list can be dereferenced after this call.
const BuiltInTexts& CompiledBuiltIn() {
    auto& builtIn = BuiltIn();
    if (!builtIn.system) {
        TextCompiler compiler;
        for (const std::string_view source : builtIn.sources) static_cast<void>(compiler.Add("", source));
        builtIn.system = Resource_Decode(compiler.SystemFile()).texts;
        builtIn.caller = Resource_Decode(compiler.CallerFile()).texts;
    }
    return builtIn;
}

const TextList& BuiltInSystemTexts() { return *CompiledBuiltIn().system; }

// A board made by an older release has no text for a number that came later: the program's own serves.
std::string_view FetchOrCarried(const LanguageFile& file, const TextList& carried, TextId id) {
    const auto own = carried.find(id);
    // The test is for presence, not content: an entry that the file holds but leaves empty is not
    // replaced by the program's text and goes on to Fetch, which logs it.
    if (own != carried.end() && !file.texts.contains(id)) return own->second;
    return Fetch(file, id);
}

std::string CallerText(TextId id) {
    const auto& file = Languages().caller;
    if (!file) return "Lang-DB not init " + NumberText(id);
    return std::string(FetchOrCarried(*file, *CompiledBuiltIn().caller, id));
}

}  // namespace

bool Lang_OpenSystem() {
    const std::string dataDir = platform::GetEnv("MB_DATA");
    // No separator is put between the two, so the value has to end in one, as in "C:\EMPTY\".
    const std::string inDataDir = dataDir + std::string(kSystemFileName);
    const std::string besideProgram = Dos_ExtractDir(platform::ProgramPath()) + std::string(kSystemFileName);
    auto& system = Languages().system;
    // The data directory wins if both files exist. The choice rests on existence alone: if the
    // chosen file has no string list, the system stays closed and nothing else is tried.
    if (Dos_FileExists(inDataDir) || Dos_FileExists(besideProgram)) {
        system = Load(Dos_FileExists(inDataDir) ? inDataDir : besideProgram);
    } else if (Languages().builtInSystem != nullptr) {
        system = LanguageFile{std::string(kSystemFileName), Resource_Decode(Languages().builtInSystem()).texts};
    } else {
        system.reset();
        // Without a data directory there is no board to miss the file: the start-up says what is wrong.
        const auto found = platform::Stat(inDataDir);
        // The status is asked for again to learn the reason, so that the log can tell a file
        // without read permission from an absent one.
        const bool denied = !found && found.error() == platform::DosError::AccessDenied;
        if (!dataDir.empty()) {
            Log_Write(
                "Language-File: \"" + inDataDir + (denied ? "\" may not be read by this program" : "\" not found"), 0,
                LogCategory::Language);
        }
    }
    return system.has_value();
}

void Lang_SetBuiltInSystem(std::string (*resourceFile)()) { Languages().builtInSystem = resourceFile; }

void Lang_AddBuiltInTexts(std::string_view source) {
    BuiltIn().sources.push_back(source);
    // Clearing the system list makes the next lookup compile all sources again, for the caller's
    // list too. This lets texts be added after the first lookup.
    BuiltIn().system.reset();
}

bool Lang_Open(const Board& board, int number) {
    // Closing first means that every failure below leaves no language open, instead of the
    // previous caller's.
    Lang_Close();
    // With two records, 0 and 3 both lead to the default language, while 2 is taken as it is.
    if (number <= 0 || number > DbFile_RecCount(board, LanguageRec::kFile)) number = board.globData.defaultLanguage;
    auto record = DbFile_Read<LanguageRec>(board, number);
    if (!record) return false;
    // The mapping must come before the load, since the file's path is built from the mapped
    // directory.
    Lang_MapPaths(board, *record);
    Languages().caller = Load(record->resourceDir.str() + record->resourceName.str() + ".REZ");
    if (!Languages().caller) return false;
    // Stored after the load has succeeded, so that Lang_Record never describes a language whose
    // texts are not open.
    Languages().callerRecord = *record;
    return true;
}

void Lang_Close() {
    Languages().caller.reset();
    Languages().callerRecord = {};
}

// This also forgets the function given to Lang_SetBuiltInSystem, which has to be set again
// afterwards. The sources from Lang_AddBuiltInTexts are kept elsewhere and stay.
void Lang_InitUnit() { Languages() = {}; }

const LanguageRec& Lang_Record() { return Languages().callerRecord; }

void Lang_MapPaths(const Board& board, LanguageRec& language) {
    for (auto* directory : {&language.scriptDir, &language.spareDir, &language.resourceDir, &language.displayDir,
                            &language.helpDir, &language.ripDir, &language.iconDir}) {
        *directory = Dos_MapDrive(board, *directory);
    }
}

std::string Lang_SysText(TextId id) {
    const TextList& builtIn = BuiltInSystemTexts();
    const auto carried = builtIn.find(id);
    // The empty argument list fills the first placeholder with nothing and leaves later ones:
    // "a%Sb%S" becomes "ab%S". The carried text returned below, with no file open, is not filled
    // at all.
    if (const auto& file = Languages().system) return Log_InsertArgs(FetchOrCarried(*file, builtIn, id), "");
    if (carried != builtIn.end()) return carried->second;
    return std::string(kSystemFileName) + " not init " + NumberText(id);
}

std::string Lang_Text(TextId id, std::string_view arguments) { return Log_InsertArgs(CallerText(id), arguments); }

std::string Lang_Text(TextId id, std::initializer_list<std::string_view> values) {
    return Log_InsertValues(CallerText(id), values);
}

void Lang_LogText(TextId id, std::string_view arguments, int level, LogCategory category) {
    // The arguments are already in the text, so it is logged verbatim; a value such as "5%S" must
    // not be read as a placeholder again.
    Log_WriteVerbatim(Lang_Text(id, arguments), level, category);
}

void Lang_LogText(TextId id, std::initializer_list<std::string_view> values, int level, LogCategory category) {
    Log_WriteVerbatim(Lang_Text(id, values), level, category);
}

void Lang_LogSysText(TextId id, std::string_view detail, int level, LogCategory category) {
    // The detail is appended after the placeholders were filled, so a "%S" inside it stays as it
    // is.
    Log_WriteVerbatim(Lang_SysText(id).append(detail), level, category);
}

}  // namespace vlm
