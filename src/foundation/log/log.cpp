/*
 * Builds log lines, echoes them through a hook and appends them to the log file of the running
 * program. Log_Open picks the file and the level from the board's settings, the write functions
 * fill placeholders, cut the parts to length and make control bytes visible, and Log_Exit closes
 * the files while the echo goes on. Status output takes a hook of its own and does not reach a
 * file. The open log and the hooks share one process-wide state, and the panels' state decides how
 * a status line begins and ends.
 */
#include "foundation/log/log.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "foundation/log/log_panels.h"
#include "foundation/records/board.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/never_destroyed.h"

namespace vlm {
namespace {

constexpr std::size_t kMaxUnit = 30;
constexpr std::size_t kMaxLogText = 200;
constexpr std::size_t kMaxArguments = 80;
constexpr std::size_t kMaxLine = 255;

constexpr std::string_view kPlaceholder = "%S";
constexpr std::string_view kGroupStart = "$[";
constexpr std::string_view kGroupEnd = "]$";

// Indexed by the value of LogCategory, so the order must follow the enum. A tag brings its own
// leading blank, and that of None is empty, so it adds nothing to the line.
constexpr auto kCategoryTags = std::to_array<std::string_view>({
    "",
    " [RIP]",
    " [Area-Database]",
    " [Account]",
    " [Request]",
    " [Crunch]",
    " [Semaphore]",
    " [Sys-Database]",
    " [User-Database]",
    " [System]",
    " [Event-Database]",
    " [Cost-Database]",
    " [Msg]",
    " [File]",
    " [Modem]",
    " [Language]",
    " [Error]",
    " [Netcall]",
    " [Caller]",
    " [Called]",
    " [Dovozu]",
    " [Domain]",
    " [MakeDB]",
    " [Parse]",
    " [Spool]",
    " [BBS]",
    " [Upload]",
    " [Download]",
    " [Mailer]",
    " [Login]",
    " [Logoff]",
    " [Script]",
    " [Maps]",
    " [Fileserver]",
    " [Tic]",
    " [DOS]",
});
// Stops the build when a category is added at the end without its tag; a wrong order would go
// unnoticed.
static_assert(kCategoryTags.size() == static_cast<std::size_t>(LogCategory::Dos) + 1);

struct KindSettings {
    std::string_view baseName;
    bool perPort = false;
    // Below level 0, so a kind without settings lets no regular level through.
    std::int32_t maxLevel = -1;
};

KindSettings SettingsOf(const GlobDataRec& glob, LogKind kind) {
    // For kinds that have no level setting of their own: no level can be above the largest value.
    constexpr std::int32_t kEveryLevel = std::numeric_limits<std::int32_t>::max();
    switch (kind) {
        case LogKind::Crunch:
            return {"CRUNCH", glob.crunchLogPerPort, kEveryLevel};
        case LogKind::Dovozu:
            return {"DOVOZU", glob.dovozuLogPerPort, kEveryLevel};
        case LogKind::Bbs:
            return {"BBS", glob.boxLogPerPort, glob.boxLogLevel};
        case LogKind::Spool:
            return {"SPOOL", glob.spoolLogPerPort, glob.spoolLogLevel};
        case LogKind::Rivurir:
            return {"RIVURIR", glob.mailerLogPerPort, glob.mailerLogLevel};
        case LogKind::None:
            break;
    }
    return {};
}

struct OpenLog {
    LogKind kind = LogKind::None;
    std::int32_t maxLevel = -1;
    std::string port;
    // Empty when the port has a log of its own; Log_WriteFile chooses the file by that.
    std::string sharedName;  // opened for each line, so that the sysop can move the file away at any time
    platform::File portFile;
    platform::File errorFile;
};

struct LogState {
    OpenLog log;
    LogHooks hooks{Log_ConsoleOut, Log_ConsoleOut};
};

LogState& State() {
    // Built at the first call, so that logging does not depend on the order in which other static
    // objects are set up.
    static platform::NeverDestroyed<LogState> state;
    return *state;
}

platform::File Log_AppendOpen(const std::string& name) {
    auto file = platform::File::Open(name, platform::OpenMode::OpenOrCreate);
    // A failed open gives an empty File, which AppendLine skips, so callers need no check of their
    // own.
    return file ? std::move(*file) : platform::File();
}

void AppendLine(platform::File& file, std::string_view line) {
    if (file) static_cast<void>(file.Append(line));
}

// The first five characters are the hours and minutes, as in "18:05".
std::string TimePrefix() { return Date_NowTimeText().substr(0, 5) + " "; }

// The console shows a line as the file holds it: a BEL or a line break from outside would ring or move it.
void Echo(std::string_view text) { State().hooks.echo(TimePrefix() + Log_Harmless(text) + "\r\n"); }

std::string StatusPrefix() {
    // The time belongs at the start of a row only: "sec" followed by "ond" must show as "18:05
    // second", without a second time in the middle.
    return Log_Panels().panelMode && Log_Panels().upper.cursorColumn == 1 ? TimePrefix() : "";
}

std::string FilledText(std::string_view text, std::string_view arguments) {
    // Both parts are cut before filling, so a group can lose its end mark here; SplitArguments
    // then takes it apart at its blanks.
    return Log_InsertArgs(text.substr(0, kMaxLogText), arguments.substr(0, kMaxArguments));
}

std::vector<std::string> SplitArguments(std::string_view arguments) {
    std::vector<std::string> values;
    // Trimming on the left before each turn means that a blank found below lies at 1 or later, so
    // every turn shortens the rest and the loop ends.
    for (std::string rest = Str_Trim(arguments); !rest.empty(); rest = Str_TrimLeft(rest)) {
        // A start mark without an end mark is no group: "$[open end" gives "$[open" and "end".
        const auto groupEnd = rest.starts_with(kGroupStart) ? rest.find(kGroupEnd, 2) : std::string::npos;
        if (groupEnd != std::string::npos) {
            values.push_back(rest.substr(kGroupStart.size(), groupEnd - kGroupStart.size()));
            rest.erase(0, groupEnd + kGroupEnd.size());
        } else if (const auto blank = rest.find(' '); blank != std::string::npos) {
            values.push_back(rest.substr(0, blank));
            rest.erase(0, blank);
        } else {
            // The last word loses any group marks within it: "b$[c]$" becomes "bc".
            values.push_back(Str_ReplaceAll(Str_ReplaceAll(rest, kGroupStart, ""), kGroupEnd, ""));
            rest.clear();
        }
    }
    return values;
}

}  // namespace

void Log_Init() {
    State() = {};
    Log_Panels() = {};
}

void Log_Open(const Board& board, LogKind kind) {
    const KindSettings settings = SettingsOf(board.globData, kind);
    const std::string directory = board.portData.logDir.str();
    const std::string stem = directory + std::string(settings.baseName);
    // Assigning an empty log first closes the files of an earlier Log_Open. The hooks lie outside
    // it and stay as they are.
    OpenLog& log = State().log = {};
    log.kind = kind;
    log.maxLevel = settings.maxLevel;
    log.port = Str_LongToZeroText(board.port, 2);
    // A port's own file stays open until the log is closed, while a shared one is only remembered
    // by name.
    if (settings.perPort) {
        log.portFile = Log_AppendOpen(stem + "." + log.port);
    } else {
        log.sharedName = stem + ".LOG";
    }
    log.errorFile = Log_AppendOpen(directory + "ERROR." + log.port);
}

void Log_UpdateLevel(const Board& board) {
    // With the log closed the kind is None, which gives -1 again, so this does not open the way
    // for any line.
    State().log.maxLevel = SettingsOf(board.globData, State().log.kind).maxLevel;
}

// Dropping the open log closes its files and sets the kind to None, on which Log_WriteFile returns
// at once.
void Log_Exit() { State().log = {}; }

void Log_Write(std::string_view text, int level, LogCategory category) {
    Echo(text);
    Log_WriteFile("", text, kKeepPlaceholders, level, category);
}

void Log_WriteUnit(std::string_view unit, std::string_view text, std::string_view arguments, int level,
                   LogCategory category) {
    Echo(std::string(unit.substr(0, kMaxUnit)) + ": " + FilledText(text, arguments));
    Log_WriteFile(unit, text, arguments, level, category);
}

void Log_WriteFile(std::string_view unit, std::string_view text, std::string_view arguments, int level,
                   LogCategory category) {
    OpenLog& log = State().log;
    // The level holds for the error file as well: an Error line above the limit goes to neither
    // file.
    if (log.kind == LogKind::None || level > log.maxLevel) return;

    std::string line = Date_TodayText() + " " + TimePrefix() + log.port + " ";
    if (!unit.empty()) line.append(unit.substr(0, kMaxUnit)).append(": ");
    // The text is cut to what leaves room for the category, before the carets widen it.
    const std::string_view tag = kCategoryTags.at(static_cast<std::size_t>(category));
    // The inner minimum keeps the unsigned subtraction from wrapping. With 20 characters of date,
    // time and port, 32 of unit and 9 of " [Mailer]", 255 - 61 leaves 194 for the text.
    const std::size_t room = kMaxLine - std::min(kMaxLine, line.size() + tag.size());
    // The view points into the trimmed temporary, which lives until the end of this statement; it
    // must not be kept in a variable.
    line.append(std::string_view(Str_Trim(FilledText(text, arguments))).substr(0, room)).append(tag);
    // The line end is added after the carets are put in, or it would itself turn into ^M^J.
    line = Log_Harmless(line) + "\r\n";

    if (log.sharedName.empty()) {
        AppendLine(log.portFile, line);
    } else {
        // Opened and closed again within this block, so no handle to the shared file is held
        // between lines.
        platform::File shared = Log_AppendOpen(log.sharedName);
        AppendLine(shared, line);
    }
    if (category == LogCategory::Error) AppendLine(log.errorFile, line);
}

void Log_ShowLine(std::string_view text) {
    Log_Show(std::string(text) + (Log_Panels().panelMode ? "\r\n\r\n" : "\r\n"));
}

void Log_Show(std::string_view text) { State().hooks.status(StatusPrefix() + std::string(text)); }

std::string Log_Harmless(std::string_view text) {
    constexpr auto kDelete = '\x7F';
    constexpr char kCaretOffset = 0x40;
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // The cast is needed where char is signed: a glyph such as 81h would be negative and pass
        // for a control byte.
        if (static_cast<unsigned char>(c) < ' ' || c == kDelete) {
            shown.push_back('^');
            // Flipping the bit 40h works in both directions: 1Bh becomes 5Bh, "[", and 7Fh becomes
            // 3Fh, "?".
            shown.push_back(static_cast<char>(c ^ kCaretOffset));
        } else {
            shown.push_back(c);
        }
    }
    return shown;
}

std::string Log_HarmlessLines(std::string_view text) {
    constexpr char kEndOfText = '\x1A';
    while (text.ends_with(kEndOfText)) text.remove_suffix(1);
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        // Without a further line feed, find gives npos and the minimum makes the rest of the text
        // the last line.
        const std::size_t next = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, next);
        // A CR counts as part of the line end only with a line feed right behind it; any other
        // stays in the line and is shown as ^M.
        const bool crLf = next < text.size() && line.ends_with('\r');
        if (crLf) line.remove_suffix(1);
        shown.append(Log_Harmless(line)).append(next == text.size() ? "" : crLf ? "\r\n" : "\n");
        text.remove_prefix(std::min(next + 1, text.size()));
    }
    return shown;
}

std::string Log_InsertArgs(std::string_view text, std::string_view arguments) {
    if (arguments == kKeepPlaceholders) return std::string(text);
    const std::vector<std::string> values = SplitArguments(arguments);
    // The views point into `values`, which therefore has to outlive the call.
    return Log_InsertValues(text, std::vector<std::string_view>(values.begin(), values.end()));
}

std::string Log_InsertValues(std::string_view text, std::span<const std::string_view> values) {
    std::string filled;
    // One turn more than there are values: the extra one removes the first placeholder left
    // without a value, so "<%S|%S|%S>" with no values becomes "<|%S|%S>".
    for (std::size_t index = 0; index <= values.size(); ++index) {
        const auto place = Str_SearchNoCase(text, kPlaceholder);
        if (!place) break;
        filled += text.substr(0, *place);
        // A value goes straight to the result and is not searched again, so a "%S" inside it, as
        // in "50%SALE", stays.
        if (index < values.size()) filled += values[index];
        text.remove_prefix(*place + kPlaceholder.size());
    }
    return filled += text;
}

std::string Log_Group(std::string_view value) {
    // An end mark within the value would close the group too early, so it is split by a blank:
    // "a]$ b" becomes "$[a] $ b]$".
    return std::string(kGroupStart) + Str_ReplaceAll(value, kGroupEnd, "] $") + std::string(kGroupEnd);
}

// Both hooks must hold a function, as calling an empty std::function throws; Log_Discard is there
// for silence.
LogHooks Log_SetHooks(LogHooks hooks) { return std::exchange(State().hooks, std::move(hooks)); }

void Log_ConsoleOut(std::string_view text) { platform::TheConsole().Print(text); }

void Log_Discard(std::string_view /*text*/) {}

}  // namespace vlm
