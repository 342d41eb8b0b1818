// Finds the files that another system asks for.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "mailer/mailer.h"

namespace vlm {

// Whether the file name is meant by the request, both in capitals. A "*" stands for the rest of the extension, or for
// the rest of the base name after at least three characters.
[[nodiscard]] bool Freq_NameMatches(std::string_view request, std::string_view name);

// What one system may request: the files of its areas in SEARCH.LST, the fixed names, and the request directories.
// The lists are read once, for any number of searches.
class RequestSearch {
public:
    RequestSearch(const Mailer& mailer, const SystemRec& system);

    // Full names, sorted. A request that names a drive or a directory finds nothing.
    [[nodiscard]] std::vector<std::string> Find(std::string_view request, std::size_t mostHits) const;

private:
    struct ListedFile {
        std::string name;
        std::size_t area;  // in areaDirs_
        std::size_t line;
    };

    void ReadSearchList(const Mailer& mailer, const SystemRec& system);
    std::vector<std::string> FindListed(const std::string& request, std::size_t mostHits) const;

    std::vector<std::string> areaDirs_;
    std::vector<ListedFile> listed_;  // by name
    std::vector<std::string> fixedNames_;
    std::vector<std::string> requestDirs_;
};

}  // namespace vlm
