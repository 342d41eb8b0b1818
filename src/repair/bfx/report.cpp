/*
 * Writes reports, statistics and progress to the screen and copies the reports to a log once
 * OpenLog has run. Report texts are turned from UTF-8 into CP437, PrintReport sets the pending
 * message id in front of them, and PrintLine sends the finished line to both outputs. Without an
 * open log, reports go to the screen alone.
 */
#include "repair/bfx/report.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <iomanip>
#include <utility>

#include "platform/clock.h"
#include "platform/codepage.h"

namespace vlm::repair {
namespace {

constexpr std::size_t kIdColumns = 39;
constexpr std::size_t kLongestReport = 80;
constexpr std::size_t kLongestShownLine = 39;

// The size must match the entries: one too few would leave a pair of 0 and a null text, which
// error 0 would then find.
constexpr std::array<std::pair<int, const char*>, 20> kDosErrorTexts{{
    {2, "Datei nicht gefunden"},
    {3, "ungültiges Verzeichnis"},
    {4, "zu viele Dateien geöffnet (bitte FILES erhöhen!)"},
    {5, "Zugriff verweigert"},
    {7, "Speicherverwaltung zerstört"},
    {8, "ungenügend Speicher"},
    {10, "ungültiges Environment"},
    {11, "ungültiges Aufruf-Format"},
    {15, "ungültige Laufwerksbezeichnung"},
    {16, "Verzeichnis kann nicht gelöscht werden"},
    {18, "zu wenig FILES (CONFIG.SYS)"},
    {101, "Diskette/Platte voll"},
    {150, "Diskette ist schreibgeschützt"},
    {152, "keine Diskette eingelegt"},
    {154, "Lesefehler (Diskette/Platte defekt)"},
    {156, "Lesefehler (Diskette/Platte defekt)"},
    {157, "Diskette ist nicht korrekt formatiert"},
    {158, "Diskette ist nicht korrekt formatiert"},
    {159, "Drucker ist nicht betriebsbereit"},
    {162, "Hardware-Fehler"},
}};

std::string Timestamp() {
    // gmtime adds no zone offset, so the digits are those of LocalSeconds as it stands.
    const std::time_t now = platform::LocalSeconds();
    std::array<char, 32> text{};
    return {text.data(), std::strftime(text.data(), text.size(), "%d.%m.%Y/%H:%M:%S", std::gmtime(&now))};
}

}  // namespace

// Options and screen are kept by reference and must outlive the report.
BfxReport::BfxReport(const BfxOptions& options, std::ostream& screen, bool onTerminal)
    : options_(options), screen_(screen), onTerminal_(onTerminal) {}

void BfxReport::PrintLine(const std::string& line) {
    // On a terminal the carriage return lets the line overwrite the percentage that ShowProgress
    // left there.
    screen_ << (onTerminal_ ? "\r" : "") << Visible(line) << '\n';
    if (log_) log_->Write(Harmless(line) + "\r\n");
}

// The id is taken out as it is used, so later reports of the same message have blanks there. An id
// of 12 characters gets 27 blanks behind it; one of 39 or more gets a line to itself, and the text
// follows under it in the same column.
void BfxReport::PrintReport(std::string_view text) {
    std::string id = std::exchange(messageId_, {});
    if (id.size() >= kIdColumns) PrintLine(std::exchange(id, {}));
    id.resize(kIdColumns, ' ');
    PrintLine(id.append(text.substr(0, kLongestReport)));
}

void BfxReport::Bfx_Report(const std::string& text) { PrintReport(platform::Utf8ToCp437Lossy(text)); }

void BfxReport::Bfx_Warn(const std::string& text) {
    // Suppressed warnings are not counted either, and the message id stays pending for the next
    // report.
    if (options_.noWarnings) return;
    ++counts.warnings;
    Bfx_Report("Warnung: " + text);
}

// The line bypasses Bfx_Report, as its bytes are not UTF-8. Beyond 37 characters it loses its
// closing parenthesis to the cut.
void BfxReport::Bfx_ShowLine(const HeaderLine& line) {
    if (!options_.showLines) return;
    std::string shown = ('(' + (line.asRead.empty() ? line.text : line.asRead) + ')').substr(0, kLongestShownLine);
    std::ranges::replace(shown, '\t', ' ');
    PrintReport(shown);
}

void BfxReport::ShowProgress(std::int64_t offset, std::int64_t size) {
    if (!onTerminal_ || size == 0) return;
    const std::int64_t percentage = offset * 100 / size;
    // Draws only when the whole percentage changes; the initial -1 lets 0 % appear.
    if (std::exchange(shownPercentage_, percentage) != percentage)
        screen_ << '\r' << std::setw(4) << percentage << '%' << std::flush;
}

void BfxReport::ClearProgress() {
    if (onTerminal_) screen_ << "\r      \r";
}

// Needs an open log, so callers check log_ or have just filled it.
void BfxReport::Log(const std::string& text) {
    log_->Write(platform::Utf8ToCp437Lossy(text));
    log_->Flush();
}

void BfxReport::OpenLog() {
    auto file = platform::File::OpenHost(kBfxLogFile, platform::OpenMode::OpenOrCreate);
    if (!file) throw BfxFatal{"Kann BFX.LOG nicht öffnen."};
    log_.emplace(std::move(*file));
    Log(Timestamp() + ":  überprüfe " + options_.source + "\r\n\r\n");
}

void BfxReport::CloseLog() {
    if (!log_) return;
    Log((counts.faulty > 0 ? "\r\nNachrichten gesamt: " : "Nachrichten gesamt: ") + std::to_string(counts.messages) +
        ", davon fehlerhaft: " + std::to_string(counts.faulty) + "\r\n\r\n\r\n");
    log_.reset();
}

void BfxReport::Bfx_Statistics() {
    if (counts.faulty + counts.warnings > 0) screen_ << '\n';
    screen_ << "Nachrichten gesamt: " << std::setw(6) << counts.messages << '\n';
    screen_ << "davon fehlerhaft:   " << std::setw(6) << counts.faulty << '\n';
    if (counts.headerless > 0) screen_ << "headerlose Texte:   " << std::setw(6) << counts.headerless << '\n';
}

void BfxReport::Bfx_Fatal(const std::string& text) {
    screen_ << "\rFehler: " << text << '\n';
    try {
        if (log_) Log("* Überprüfung abgebrochen: " + text + "\r\n\r\n");
    } catch (const IoFailure&) {
        // The log may lie on the very disk that is full.
    }
}

// Numbers outside the table fall back to a text chosen by whether writing failed.
std::string Bfx_DosErrorText(const IoFailure& failure) {
    for (const auto& [number, text] : kDosErrorTexts) {
        if (number == static_cast<int>(failure.error)) return text;
    }
    return failure.kind == IoFailure::Kind::Write ? "Schreibfehler in Ausgabedatei" : "Lesefehler in Eingabedatei";
}

}  // namespace vlm::repair
