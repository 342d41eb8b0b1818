/*
 * Imports files that arrive with a ticket. TicToBrtNr first reads the configuration into a map
 * from tag to echo; then each ticket in the directory is read, checked by Admit and
 * EveryAreaStoresTheFile, and posted into the areas of its echo. Both checks are finished before
 * the first area is changed, so a refused ticket leaves the areas and the inbound files as they
 * were. Ticket and file are deleted only if the echo asks for it and at least one area took the
 * file.
 */
#include "maint/tic_import.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "areas/area_base.h"
#include "areas/posting.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/text_file.h"
#include "foundation/log/log.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/directory.h"

namespace vlm {
namespace {

constexpr std::size_t kMostAreas = 10;
// Eight characters, a dot and three more, as in a DOS name.
constexpr std::size_t kLongestFileName = 12;
constexpr int kLongestTag = 64;
constexpr int kLongestPassword = 16;

// An entry of TIC.CFG, all in capitals.
struct Echo {
    // The key in Echos, compared exactly with the tag of a ticket.
    std::string tag;
    // At most kMostAreas numbers; ReadEcho drops the others. The first one decides whether the
    // entry is accepted.
    std::vector<std::int32_t> areas;
    bool deleteAfterImport = false;
    // Empty when the echo asks for none.
    std::string password;
};
using Echos = std::map<std::string, Echo>;

// A .TIC file. All of it comes from outside.
struct Ticket {
    std::string name;
    std::string tag;
    std::string fileName;
    std::string description;
    std::string password;
};

void LogTic(const std::string& text, int level = 0) { Log_Write(Entry_OneLine(text), level, LogCategory::Tic); }

// Areas are looked up by a text of eight digits: 3010000 becomes "03010000".
std::string AreaNumberText(std::int32_t number) { return Str_LongToZeroText(number, 8); }

// Reads up to the next empty line or the end of the file. Unknown keys are ignored, and a repeated
// key replaces its earlier value, except that the area numbers add up.
Echo ReadEcho(TextReader& file) {
    Echo echo;
    for (auto line = file.ReadLine(); line && !line->empty(); line = file.ReadLine()) {
        const auto key = Str_HeaderKey(*line);
        // Capitals for every value, the password included: "secret" in the file asks for "SECRET"
        // in the ticket.
        const std::string value = Str_Upper(Str_HeaderValue(*line).value_or(""));
        if (key == "TICAREA") echo.tag = Str_Left(value, kLongestTag);
        if (key == "TICTOBRTNR" && echo.areas.size() < kMostAreas) echo.areas.push_back(Str_TextToLong(value));
        if (key == "DELSORT") echo.deleteAfterImport = Str_IsTrue(value);
        if (key == "PWD") echo.password = Str_Left(value, kLongestPassword);
    }
    return echo;
}

// Nothing when the file cannot be opened or has no entry at all.
std::optional<Echos> TicToBrtNr(const std::string& fileName, AreaDb& areas) {
    std::optional<Echos> echos;
    for (TextReader file = OpenTextFile(fileName); SeekTextLine(file, "@NEXTTIC");) {
        // Created at the first "@NEXTTIC", even if that entry is then dropped. A file with only
        // unusable entries thus gives an empty map, and its tickets are refused with a log line
        // instead of being passed over silently.
        if (!echos) echos.emplace();
        const Echo echo = ReadEcho(file);
        if (echo.tag.empty()) continue;
        // Only the first area is checked. An entry without areas is looked up as "00000000", and
        // one with 99 and 3010000 is dropped if 99 does not exist.
        const std::string number = AreaNumberText(echo.areas.empty() ? 0 : echo.areas.front());
        // A later entry with the same tag replaces the earlier one.
        if (Area_ExistsNr(areas, number)) {
            (*echos)[echo.tag] = echo;
        } else {
            LogTic("TicToBrtNr: Brettnummer: " + number + " existiert nicht.");
        }
    }
    return echos;
}

std::optional<Ticket> ReadTicket(const std::string& directory, const std::string& name) {
    TextReader file = OpenTextFile(directory + name);
    if (!file) return std::nullopt;
    Ticket ticket{.name = name};
    while (const auto line = file.ReadLine()) {
        // The keyword ends at the first space, so "AreaDesc Tools" is not taken for "Area".
        // Without a space the whole line is the keyword and the value is empty.
        const std::string keyword = Str_Upper(line->substr(0, line->find(' ')));
        const std::string value = Str_Left(Str_Trim(line->substr(keyword.size())), kMaxText);
        // Only the keyword was put into capitals. The tag keeps its case, so "utils" does not find
        // the echo "UTILS".
        if (keyword == "AREA") ticket.tag = Str_Left(value, kLongestTag);
        if (keyword == "FILE") ticket.fileName = value;
        if (keyword == "DESC") ticket.description = value;
        if (keyword == "PW" || keyword == "PWD") ticket.password = Str_Left(value, kLongestPassword);
    }
    return ticket;
}

bool IsPlainName(const std::string& name) {
    return name.size() <= kLongestFileName && Dos_IsValidName(Str_Upper(name));
}

// The ticket's echo; null, with a log line, when the file may not be imported.
const Echo* Admit(const Ticket& ticket, const Echos& echos, const std::string& directory) {
    // Logs the reason and returns null, so that each check below can refuse in a single return.
    const auto refuse = [&](const std::string& what, const std::string& why) -> const Echo* {
        LogTic(what + ", File: " + ticket.name + why);
        return nullptr;
    };
    const auto found = echos.find(ticket.tag);
    if (found == echos.end()) return refuse("Tic-Area: " + ticket.tag, " nicht gefunden");
    const Echo& echo = found->second;
    LogTic("Bearbeite Area: " + ticket.tag + ", File: " + ticket.fileName, 1);

    // Must come before the name is joined to the directory, because a name such as "..\USER.DAT"
    // would lead out of it.
    if (!IsPlainName(ticket.fileName)) return refuse("Tic-File: " + ticket.fileName, " ung\x81ltig");
    const auto file = platform::Stat(directory + ticket.fileName);
    if (!file || !file->isPlainFile()) return refuse("Tic-File: " + ticket.fileName, " nicht gefunden");
    // An echo without a password takes any ticket. Otherwise the comparison is exact, and the log
    // gets asterisks in place of the password.
    if (!echo.password.empty() && echo.password != ticket.password) return refuse("Tic-Pwd: ***", " falsch");
    return &echo;
}

// An area on a CD-ROM would take only an entry that refers to the inbound file, which is no copy.
bool EveryAreaStoresTheFile(AreaDb& areas, const Ticket& ticket, const Echo& echo) {
    // Looks at all areas before Post touches the first, since one on CD-ROM refuses the whole
    // ticket. Numbers that are not positive, and areas that do not exist, do not count against it.
    for (const std::int32_t number : echo.areas) {
        const auto area = number > 0 ? Area_Read(areas, AreaNumberText(number)) : std::nullopt;
        if (area && area->onCdRom) {
            LogTic("Tic-Brett: " + AreaNumberText(number) + ", File: " + ticket.name + " liegt auf CD-ROM");
            return false;
        }
    }
    return true;
}

// Whether any area took the file.
bool Post(Databases& databases, const Ticket& ticket, const Echo& echo, const std::string& directory) {
    bool stored = false;
    for (const std::int32_t number : echo.areas) {
        if (number <= 0) continue;
        const auto area = Area_Read(*databases.areas, AreaNumberText(number));
        // The `|=` still posts to each remaining area after one has succeeded. If the area cannot
        // be read, its number stands in for the name as recipient.
        stored |= Post_SendToList(databases, {.senderName = "SYSOP",
                                              .recipients = area ? area->name.str() : AreaNumberText(number),
                                              .subject = ticket.description,
                                              .binary = true,
                                              .fileName = ticket.fileName,
                                              .dataFile = directory + ticket.fileName});
    }
    return stored;
}

}  // namespace

bool TicImport(Databases& databases, const std::string& directory) {
    const auto echos = TicToBrtNr(databases.board.portData.configDir.str() + "TIC.CFG", *databases.areas);
    // Without a usable TIC.CFG no ticket is even opened.
    if (!echos) return false;

    bool imported = false;
    for (const platform::FileInfo& file : platform::Find(directory + "*.TIC")) {
        const auto ticket = file.isPlainFile() ? ReadTicket(directory, file.name) : std::nullopt;
        // The pointer refers into `echos`, which must therefore live and stay unchanged throughout
        // the loop.
        const Echo* echo = ticket ? Admit(*ticket, *echos, directory) : nullptr;
        if (echo == nullptr || !EveryAreaStoresTheFile(*databases.areas, *ticket, *echo)) continue;
        // Set before posting: the result says that a ticket passed the checks, not that an area
        // took its file.
        imported = true;
        if (Post(databases, *ticket, *echo, directory) && echo->deleteAfterImport) {
            // The ticket goes first, so that a stop between the two deletions leaves no ticket
            // without its file.
            Dos_DelFile(directory + ticket->name);
            Dos_DelFile(directory + ticket->fileName);
        }
    }
    return imported;
}

}  // namespace vlm
