// tessarc: answers an archiver's command line without compressing anything.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "packer/archiver/store_archive.h"

namespace {

int Refuse(const char* text) {
    std::puts(text);
    return 1;
}

}  // namespace

// The command picks the branch: a and m pass each file argument to NullArchiveAdd, e and x treat
// the third argument as a destination. The exit code is 0 on success and 1 on a refusal or
// failure.
int main(int argc, char** argv) {
    const auto argument = [&](int index) {
        // A missing argument reads as empty, and backslashes become slashes for the host's file
        // system.
        std::string text = index < argc ? argv[index] : "";
        std::ranges::replace(text, '\\', '/');
        return text;
    };
    const std::string command = argument(1);
    const std::string archive = argument(2);
    const std::string files = argument(3);
    const auto isOneOf = [&](std::string_view letters) {
        return command.size() == 1 && letters.find(command[0]) != std::string_view::npos;
    };

    if (argc < 2 || command == "?") return Refuse("TESSARC a(dd) m(ove) e(xtract) x(traxt) Archivename Filename(s)");
    if (archive.empty()) return Refuse("No file");
    if (isOneOf("aAmM")) {
        const auto after = isOneOf("mM") ? vlm::AfterAdding::DeleteFiles : vlm::AfterAdding::KeepFiles;
        // Without a file argument, everything that "*.*" matches in the current directory is
        // added.
        bool added = vlm::NullArchiveAdd(archive, files.empty() ? "*.*" : files, after);
        // A shell has expanded the mask already.
        for (int i = 4; added && i < argc; ++i) added = vlm::NullArchiveAdd(archive, argument(i), after);
        return added ? 0 : 1;
    }
    if (isOneOf("eExX")) {
        std::error_code unreadable;
        // An empty destination does not exist either, so leaving it out is refused here.
        if (!std::filesystem::exists(files, unreadable)) return Refuse("No dest-dir");
        return vlm::NullArchiveExtract(archive, files) ? 0 : 1;
    }
    // "L" succeeds without printing a list.
    return command == "L" ? 0 : Refuse("No params");
}
