/*
 * Handles the console side of a repair, from the command line to the closing totals. The free
 * functions turn switches into a job and ask on standard input for what is left open. The screen
 * class then serves as the repair's callback: it notes each header it is given, redraws at most
 * about ten times a second and opens the error file on first demand. State noted by ShowHeader is
 * shared with DrawHeader and Finish, so the last message is shown even if its redraw was skipped.
 */
#include "repair/tolvarn/dialogue.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>

#include "platform/codepage.h"
#include "platform/process.h"

namespace vlm::repair {
namespace {

using namespace std::chrono_literals;
using platform::UpperName;

constexpr const char* kHelp = R"(Syntax: tolvarn [-A[x]] [-M[x]] [-i<infile>] [-o<outfile>] [-P]
x = 'j' für 'JA'     x = 'n' für 'NEIN'
Ohne Angabe von x wird grundsätzlich 'n' angenommen
-Aj       Nachrichten mit fehlerhaftem Absender löschen
-An       Nachrichten mit fehlerhaftem Absender nicht löschen
-Mj       Nachrichten mit fehlerhafter Message-Id löschen
-Mn       Nachrichten mit fehlerhafter Message-Id nicht löschen
<infile>  Eingabedatei (Netcalldatei)
<outfile> Ausgabedatei (Reparaturdatei)
-P        Alle persönlichen Nachrichten extrahieren

Alle Parameter sind optional. Bei Nichtangabe werden sie interaktiv erfragt.
Für weitere Informationen siehe 'TOLVARN.DOC'!
)";
// Counted in bytes of the header line, before Visible is applied.
constexpr std::size_t kShownOfLine = 50;

// What follows the switch's letter.
std::optional<std::string> SwitchValue(std::span<const std::string> arguments, std::string_view name) {
    // Only the argument is raised to capitals, so `name` must be passed in capitals. The first
    // match wins and its value keeps its own case: "-oOut.net" gives "Out.net". A bare "-A" gives
    // an empty string, which differs from a switch that is absent.
    for (const std::string& argument : arguments) {
        if (UpperName(argument).starts_with(name)) return argument.substr(name.size());
    }
    return std::nullopt;
}

// At the end of the input the answer stays empty, which Decide takes as no and AskForJob as giving
// up.
std::string Ask(const std::string& question) {
    std::cout << question << std::flush;
    std::string answer;
    std::getline(std::cin, answer);
    // The Enter typed by the user is echoed on the terminal only, so redirected output needs its
    // own line end.
    if (!platform::OutputIsTerminal()) std::cout << '\n';
    // Blanks around a name are no part of it, as a name on the command line cannot hold one either; nor are they
    // before the letter that answers a question.
    constexpr std::string_view kBlanks = " \t";
    // The std::min turns "not found" into the string's size; erase and substr would throw on npos.
    answer.erase(std::min(answer.find('\r'), answer.size()));
    answer.erase(answer.find_last_not_of(kBlanks) + 1);  // all of it when it holds only blanks
    return answer.substr(std::min(answer.find_first_not_of(kBlanks), answer.size()));
}

// A switch without a value counts as no and is not asked about; "-Aja" counts as yes, since only
// the first letter matters.
bool Decide(const std::optional<std::string>& given, const std::string& messages) {
    const bool yes =
        UpperName(given ? *given : Ask("Sollen " + messages + " gelöscht werden? (j/N) ")).starts_with('J');
    if (given) std::cout << messages << (yes ? " löschen.\n" : " nicht löschen.\n");
    return yes;
}

// A bare "-I" or "-O" is treated like a missing one and leads to the question.
std::string FileName(const std::optional<std::string>& given, const std::string& role, const std::string& kind) {
    if (!given || given->empty()) return Ask("Name der " + role + " (" + kind + "): ");
    std::cout << role << ": " << *given << '\n';
    return *given;
}

}  // namespace

bool ShowHelpIfAsked(std::span<const std::string> arguments) {
    // "?", "HELP" and "HILFE" with a "-" or "/" in front or without, "H" only behind one.
    constexpr std::array<std::string_view, 3> kWords{"?", "HELP", "HILFE"};
    const bool asked = std::ranges::any_of(arguments, [&](const std::string& argument) {
        // For "--help" `from` is 2 and the word is "HELP"; an argument of dashes alone leaves an
        // empty word, which matches nothing.
        const std::size_t from = std::min(argument.find_first_not_of("-/"), argument.size());
        const std::string word = UpperName(argument.substr(from));
        return std::ranges::find(kWords, word) != kWords.end() || (from > 0 && word == "H");
    });
    if (asked) std::cout << kHelp;
    return asked;
}

void DeleteEarlierErrorFile(std::span<const std::string> arguments) {
    for (const std::string_view name : {"-I", "-O"}) {
        if (const auto given = SwitchValue(arguments, name); given && IsSameFile(*given, kCallErrorFile)) return;
    }
    std::remove(kCallErrorFile);
}

std::optional<CallRepairJob> AskForJob(std::span<const std::string> arguments) {
    CallRepairJob job;
    job.options.dropFaultySenders = Decide(SwitchValue(arguments, "-A"), "Nachrichten mit fehlerhaftem Absender");
    job.options.dropFaultyMessageIds = Decide(SwitchValue(arguments, "-M"), "Nachrichten mit fehlerhafter Message-Id");
    job.input = FileName(SwitchValue(arguments, "-I"), "Eingabedatei", "Netcalldatei");
    if (job.input.empty()) return std::nullopt;
    // Presence alone turns it on; whatever follows the letter is ignored.
    job.options.personalOnly = SwitchValue(arguments, "-P").has_value();
    if (job.options.personalOnly) std::cout << "Persönliche Nachrichten extrahieren\n";
    job.output = FileName(SwitchValue(arguments, "-O"), "Ausgabedatei", "Reparaturdatei");
    if (job.output.empty()) return std::nullopt;
    return job;
}

CallRepairScreen::CallRepairScreen(bool countPersonal)
    : countPersonal_(countPersonal), onTerminal_(platform::OutputIsTerminal()) {
    platform::CatchTerminationSignals();
    if (onTerminal_) std::cout << "\x1B[H\x1B[2J" << kTolvarnBanner << "\x1B[13H";
}

void CallRepairScreen::ShowHeader(const CallHeader& header, const CallRepairCounts& counts) {
    if (!onTerminal_) return;
    shown_.counts = counts;
    shown_.personal = header.IsPersonal();
    for (std::size_t i = 0; i < header.lines.size(); ++i) shown_.lines[i].assign(header.lines[i].text, 0, kShownOfLine);
    shown_.drawn = false;
    // nextShow_ starts at the clock's epoch, so the first header is drawn at once. With headers at
    // 0, 30 and 120 ms, the second is only noted.
    if (std::chrono::steady_clock::now() >= nextShow_) DrawHeader();
}

void CallRepairScreen::DrawHeader() {
    nextShow_ = std::chrono::steady_clock::now() + 100ms;
    shown_.drawn = true;
    std::cout << "\x1B[3HNachricht " << shown_.counts.messages;
    // Row 3 is not cleared, so the last personal count stays visible while other messages pass.
    if (countPersonal_ && shown_.personal) std::cout << "\x1B[3;40HPersönliche Nachricht " << shown_.counts.personal;
    for (const std::string& line : shown_.lines) std::cout << '\n' << Visible(line) << "\x1B[K";
    std::cout << "\x1B[13H" << std::flush;
}

void CallRepairScreen::ShowError(const std::string& text) {
    std::cout << (onTerminal_ ? "\x1B[13H" + text + "\x1B[K" : text + '\n');
}

bool CallRepairScreen::WantsAbort() { return platform::TerminationPending(); }

// Later calls return the same sink, so the reference holds as long as the screen lives.
Sink& CallRepairScreen::ErrorFile() {
    if (errorFile_) return *errorFile_;
    auto file = platform::File::OpenHost(kCallErrorFile, platform::OpenMode::Create);
    if (!file) throw IoFailure{IoFailure::Kind::Write, file.error()};
    return errorFile_.emplace(std::move(*file));
}

void CallRepairScreen::CloseErrorFile() {
    // Closed explicitly because a failure must surface before the draft replaces the earlier
    // output.
    if (errorFile_) errorFile_->Close();
}

// Without a terminal `drawn` keeps its initial true, so no escape sequences reach redirected
// output here.
void CallRepairScreen::Finish(const CallRepairCounts& counts) {
    // Between two redraws of the screen the last messages were only noted.
    if (!shown_.drawn) DrawHeader();
    if (counts.aborted) std::cout << "\n\nAbbruch ueber Tastatur!\n";
    std::cout << "\n\nProgramm beendet.\n"
              << counts.messages << " Nachrichten gelesen, davon " << counts.errors << " fehlerhafte gelöscht.\n";
    // A run broken off leaves no error file.
    if (counts.errors > 0) {
        std::cout << "Die fehlerhaften Nachrichten befinden sich in der Datei 'TOLVARN.ERR'\n";
    }
}

}  // namespace vlm::repair
