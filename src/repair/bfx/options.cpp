/*
 * Turns the command line into a BfxOptions, or prints help or a complaint and returns nothing.
 * Each parameter is trimmed, then read either as a group of switch letters or as a file name, the
 * source first and the target second. The worst Verdict met decides the result, while a surplus
 * file name leaves by exception.
 */
#include "repair/bfx/options.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <iostream>

#include "platform/codepage.h"
#include "repair/bfx/header.h"

namespace vlm::repair {
namespace {

constexpr const char* kHelp = R"(Syntax:    BFX [Schalter] <Quelldatei> [Zieldatei]

Schalter:  -f   Fehler in BFX.LOG aufzeichnen
           -h   strenge Headerzeilen-Überprüfung
           -l   defekte Nachrichten löschen
           -r   Puffer reparieren
           -w   Warnungen unterdrücken
           -z   fehlerhafte Zeilen anzeigen

   -dDateiname  fehlerhafte Nachr. in Datei schreiben
)";

struct Switch {
    char letter;
    bool BfxOptions::*setting;
};
// 'd' and '?' are absent, as ReadSwitches handles them before it searches here.
constexpr std::array kSwitches{
    Switch{'f', &BfxOptions::keepLog}, Switch{'h', &BfxOptions::strict},     Switch{'l', &BfxOptions::dropFaulty},
    Switch{'r', &BfxOptions::repair},  Switch{'w', &BfxOptions::noWarnings}, Switch{'z', &BfxOptions::showLines},
};

// A slash opens switches only where it is the parameter's sole one and no regular file has that
// name: "/r" is a switch, "/tmp/a" a file name. A failed lookup counts as no file.
bool HoldsSwitches(const std::string& parameter) {
    std::error_code unreadable;
    return parameter.starts_with('-') ||
           (parameter.rfind('/') == 0 && !std::filesystem::is_regular_file(parameter, unreadable));
}

// Ordered by weight, since std::max picks the worst.
enum class Verdict { Fine, Mistake, Help };

Verdict ReadSwitches(const std::string& parameter, BfxOptions& options) {
    const std::string letters = platform::LowerName(parameter);
    Verdict verdict = Verdict::Fine;
    for (std::size_t i = 1; i < letters.size(); ++i) {
        if (letters[i] == '?') return Verdict::Help;
        if (letters[i] == 'd') {
            // The rest of the parameter is the name, taken from the unlowered text to keep its
            // case: "-rdBad" sets repair and the name "Bad".
            options.errorFile = parameter.substr(i + 1);
            if (!options.errorFile.empty()) return verdict;
            std::cout << "\aDateiname bei \"-d\"-Option fehlt!\n";
            return Verdict::Mistake;
        }
        if (const auto* known = std::ranges::find(kSwitches, letters[i], &Switch::letter); known != kSwitches.end()) {
            options.*(known->setting) = true;
        } else {
            std::cout << "\aunbekannter Schalter:  " << Visible(letters.substr(i, 1)) << '\n';
            verdict = Verdict::Mistake;
        }
    }
    return verdict;
}

void TakeFileName(const std::string& name, BfxOptions& options) {
    if (options.source.empty()) {
        options.source = name;
    } else if (options.target.empty()) {
        // A target implies repair, even without -r.
        options.target = name;
        options.repair = true;
    } else {
        throw BfxFatal{"überflüssiger Parameter: " + Quoted(name)};
    }
}

}  // namespace

std::optional<BfxOptions> Bfx_ParseOptions(std::span<const std::string> parameters) {
    BfxOptions options;
    Verdict worst = parameters.empty() ? Verdict::Help : Verdict::Fine;
    // A mistake does not end the loop, so later switches are still checked; help does.
    for (std::size_t i = 0; i < parameters.size() && worst != Verdict::Help; ++i) {
        const std::string parameter(Trimmed(parameters[i]));
        if (HoldsSwitches(parameter)) {
            worst = std::max(worst, ReadSwitches(parameter, options));
        } else if (!parameter.empty()) {
            TakeFileName(parameter, options);
        }
    }
    if (worst == Verdict::Help) std::cout << kHelp;
    if (worst != Verdict::Fine) return std::nullopt;
    return options;
}

}  // namespace vlm::repair
