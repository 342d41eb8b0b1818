#include "repair/bfx/files.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <vector>

#include "platform/codepage.h"
#include "repair/bfx/report.h"

namespace vlm::repair {
namespace {

using platform::File;
using platform::OpenMode;

std::string WithExtension(const std::string& name, const char* extension) {
    return std::filesystem::path(name).replace_extension(extension).string();
}

std::string BackupOf(const std::string& name) { return WithExtension(name, ".BAK"); }

// The file that will hold the repaired buffer, and the one into which it is first written: a run that ends early, or
// is killed, leaves no part of a buffer under the name of a whole one.
std::string ResultOf(const BfxOptions& options) { return options.target.empty() ? options.source : options.target; }
std::string OutputOf(const BfxOptions& options) { return WithExtension(ResultOf(options), ".$$$"); }

bool CanRead(const std::string& name) { return static_cast<bool>(File::OpenHost(name, OpenMode::Read)); }

bool IsUsable(const std::string& name) {
    if (name.find_first_of("?*") != std::string::npos) return false;
    return CanRead(name) || (File::OpenHost(name, OpenMode::CreateNew) && std::remove(name.c_str()) == 0);
}

bool IsMainBuffer(const std::string& name) { return platform::UpperName(name).find("MPUFFER.") != std::string::npos; }

bool MoveAside(const std::string& name) { return std::rename(name.c_str(), BackupOf(name).c_str()) == 0; }

File Open(const std::string& name, OpenMode mode, const char* role) {
    auto file = File::OpenHost(name, mode);
    if (!file) throw BfxFatal{std::string("Kann ") + role + ' ' + Quoted(name) + " nicht öffnen."};
    return std::move(*file);
}

void RefuseClashes(const BfxOptions& options) {
    std::vector<std::string> names{options.source, options.errorFile, options.keepLog ? kBfxLogFile : ""};
    if (options.repair) names.push_back(OutputOf(options));
    if (!options.target.empty() && !IsSameFile(options.target, OutputOf(options))) names.push_back(options.target);
    if (options.repair && CanRead(ResultOf(options))) names.push_back(BackupOf(ResultOf(options)));
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (IsSameFile(names[i], names[j])) throw BfxFatal{"Datei " + Quoted(names[j]) + " würde überschrieben"};
        }
    }
}

}  // namespace

void Bfx_CheckFiles(BfxOptions& options) {
    if (options.source.empty()) throw BfxFatal{"keine Quelldatei angegeben"};
    if (!CanRead(options.source))
        throw BfxFatal{"Datei " + Quoted(options.source) + " nicht vorhanden oder nicht lesbar."};
    if (!options.target.empty() && !IsUsable(options.target))
        throw BfxFatal{"ungültige Zieldatei: " + Quoted(options.target)};
    if (!options.errorFile.empty() && !IsUsable(options.errorFile)) {
        throw BfxFatal{"ungültige Fehlerausgabedatei: " + Quoted(options.errorFile)};
    }
    if (IsSameFile(options.source, options.target)) options.target.clear();
    if (options.repair && IsMainBuffer(options.source) && IsMainBuffer(ResultOf(options))) {
        throw BfxFatal{"Quorvane-MPUFFER-Dateien dürfen nicht direkt modifiziert werden!"};
    }
    RefuseClashes(options);
}

BfxFiles::~BfxFiles() {
    if (!unfinished_.empty()) std::remove(unfinished_.c_str());
}

void BfxFiles::Bfx_OpenFiles(const BfxOptions& options, const std::function<void()>& openLog) {
    // Refused before a target is moved aside, so that a refusal leaves every file as it was.
    if (auto tooLarge = TooLargeToRead(options.source, Quoted(options.source))) throw BfxFatal{std::move(*tooLarge)};
    if (options.repair) {
        if (CanRead(options.target) && !MoveAside(options.target)) {
            throw BfxFatal{Quoted(options.target) + " konnte nicht überschrieben werden"};
        }
        output_.emplace(Open(OutputOf(options), OpenMode::Create, "Temporärdatei"));
        unfinished_ = OutputOf(options);
    }
    source_.emplace(Open(options.source, OpenMode::Read, "Eingabedatei"));
    std::cout << "Eingabedatei: " << options.source << '\n';
    std::cout << "Ausgabedatei: " << (options.repair ? ResultOf(options) : "-keine-") << '\n';
    if (!options.errorFile.empty()) std::cout << "Fehlerdatei:  " << options.errorFile << '\n';
    std::cout << '\n';
    // The log is open before the error file is made, so that it records a failure to make it.
    openLog();
    if (!options.errorFile.empty()) errorFile_.emplace(Open(options.errorFile, OpenMode::Create, "Fehlerausgabedatei"));
}

void BfxFiles::Bfx_Finish(const BfxOptions& options) {
    // Only a file closed without a fault holds all that was written to it.
    if (errorFile_) errorFile_->Close();
    if (!output_) return;
    output_->Close();
    // The repaired buffer takes the place of the source with its mode and group (and its owner, where we may give it),
    // so that whoever shared it still may.
    if (options.target.empty()) {
        platform::CopyHostOwnerAndMode(options.source, unfinished_);
        // What a mailer added while we read would be left behind in the .BAK, and lost with it on the next run.
        if (!source_->IsUnchanged()) {
            throw BfxFatal{Quoted(options.source) +
                           " konnte nicht überschrieben werden: während der Reparatur verändert"};
        }
        if (!MoveAside(options.source)) throw BfxFatal{Quoted(options.source) + " konnte nicht überschrieben werden"};
    }
    if (std::rename(unfinished_.c_str(), ResultOf(options).c_str()) != 0) {
        throw BfxFatal{Quoted(ResultOf(options)) + " konnte nicht überschrieben werden"};
    }
    unfinished_.clear();
}

}  // namespace vlm::repair
