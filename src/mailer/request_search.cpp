/*
 * Turns a requested name into the full paths of files that one system may have. The constructor
 * reads SEARCH.LST, the fixed names and the request directories, and sorts the listed files by
 * name so that FindListed can look them up by prefix. Find asks the sources in turn: the listed
 * files first, the fixed names if those gave nothing or the request holds a star, and the
 * directories if there is still no hit.
 */
#include "mailer/request_search.h"

#include <algorithm>
#include <utility>

#include "foundation/io/dos_files.h"
#include "foundation/io/dos_names.h"
#include "foundation/io/text_file.h"
#include "foundation/records/access.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/records/db_file.h"
#include "foundation/records/mail_recs.h"
#include "foundation/util/strings.h"
#include "platform/directory.h"

namespace vlm {
namespace {

constexpr std::string_view kAreaMark = "@NextSearchArea";
constexpr int kNameColumn = 22;
constexpr int kNameLength = 12;
constexpr int kBaseLength = 8;
constexpr std::size_t kLeastBaseBeforeStar = 3;

std::string BaseOf(std::string_view name) { return Str_Left(Dos_ExtractBase(name), kBaseLength); }

// A star counts as a wildcard at the end only: "A*" fits "ARJ", but "A*J" does not.
bool PartMatches(std::string_view wanted, std::string_view part, std::size_t leastBeforeStar) {
    if (wanted == part) return true;
    const std::size_t star = wanted.find('*');
    return star != std::string_view::npos && star >= leastBeforeStar && star + 1 == wanted.size() &&
           part.starts_with(wanted.substr(0, star));
}

bool IsBareName(std::string_view name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos && !Str_Contains(name, "..");
}

std::vector<std::string> ListEntries(std::string_view fileName) {
    std::vector<std::string> lines = fileName.empty() ? std::vector<std::string>() : ReadAllLines(fileName);
    std::ranges::transform(lines, lines.begin(), Str_Trim);
    std::erase_if(lines, [](const std::string& line) { return line.empty() || line.starts_with(';'); });
    return lines;
}

}  // namespace

// The extension may be a lone star, the base may not: "GAM*.*" fits GAME1.ARJ, while "GA*.*" fails
// because its star stands at index 2.
bool Freq_NameMatches(std::string_view request, std::string_view name) {
    return name == request || (PartMatches(Dos_ExtractExt(request), Dos_ExtractExt(name), 0) &&
                               PartMatches(BaseOf(request), BaseOf(name), kLeastBaseBeforeStar));
}

RequestSearch::RequestSearch(const Mailer& mailer, const SystemRec& system)
    : fixedNames_(ListEntries(mailer.settings.requestNamesFile)) {
    if (const auto netSort = DbFile_Read<NetSortRec>(mailer.board))
        requestDirs_ = ListEntries(netSort->requestDirsFile);
    ReadSearchList(mailer, system);
    std::ranges::stable_sort(listed_, {}, &ListedFile::name);
}

void RequestSearch::ReadSearchList(const Mailer& mailer, const SystemRec& system) {
    const std::string listName = mailer.board.portData.searchListDir.str() + "SEARCH.LST";
    const DbUse areas(mailer.databases.areas);
    if (!areas || !Dos_FileExists(listName)) return;
    TextReader list = OpenTextFile(listName);
    while (SeekTextLine(list, kAreaMark)) {
        const auto area = Area_ReadNr(*areas, Str_Trim(list.ReadLine().value_or("")));
        // An area passed over here gets no entry in areaDirs_; the next SeekTextLine runs past its
        // names to the following mark.
        if (!area || !area->requestsAllowed || !Access_CheckLevels(system, *area, AccessOp::Read)) continue;
        for (auto line = list.ReadLine(); line && !line->empty(); line = list.ReadLine()) {
            // Columns count from 1: "000000001 24.12.1994 " takes 21 characters, so the name
            // begins in column 22.
            std::string name = Str_Upper(Str_Trim(Str_Copy(*line, kNameColumn, kNameLength)));
            // The area's directory is added after this loop, so the present size of areaDirs_ is
            // its index. The size of listed_ keeps the place in the list, which sorting by name
            // would lose.
            if (IsBareName(name)) listed_.push_back({std::move(name), areaDirs_.size(), listed_.size()});
        }
        areaDirs_.push_back(Area_Dir(mailer.board, *area));
    }
}

std::vector<std::string> RequestSearch::FindListed(const std::string& request, std::size_t mostHits) const {
    const std::string base = BaseOf(request);
    const std::string prefix = base.substr(0, base.find('*'));
    std::vector<const ListedFile*> matches;
    // Names with one prefix lie side by side. "GAME2.ZIP" gives the prefix GAME2, which GAME20.ZIP
    // shares, so the full match is still needed.
    for (auto file = std::ranges::lower_bound(listed_, prefix, {}, &ListedFile::name);
         file != listed_.end() && file->name.starts_with(prefix); ++file) {
        if (Freq_NameMatches(request, file->name)) matches.push_back(&*file);
    }
    std::ranges::sort(matches, {}, &ListedFile::line);

    const bool everyArea = Str_Contains(request, "*");
    std::vector<std::string> hits;
    for (const ListedFile* file : matches) {
        // Back in list order, the first match decides the area for a request without a star: a
        // GAME2.ZIP listed in two areas is found in the earlier one alone.
        if (hits.size() >= mostHits || (!everyArea && file->area != matches.front()->area)) break;
        hits.push_back(areaDirs_[file->area] + file->name);
    }
    return hits;
}

std::vector<std::string> RequestSearch::Find(std::string_view request, std::size_t mostHits) const {
    // Tested before the cut to twelve characters, which could drop a separator further back.
    if (!IsBareName(Str_Trim(request))) return {};
    const std::string wanted = Str_Upper(Str_Left(Str_Trim(request), kNameLength));
    std::vector<std::string> hits = FindListed(wanted, mostHits);
    const auto add = [&](std::string path) {
        if (hits.size() < mostHits) hits.push_back(std::move(path));
    };
    if (hits.empty() || Str_Contains(wanted, "*")) {
        for (const std::string& line : fixedNames_) {
            // A line holds the path and then the name it is requested by, which is compared
            // literally, star included.
            if (Str_EqualNoCase(Str_ExtractWord(2, line, " \t"), wanted)) add(Str_ExtractWord(1, line, " \t"));
        }
    }
    if (hits.empty()) {
        for (const std::string& line : requestDirs_) {
            const std::string directory = std::string(Dos_StripBackslash(line)) + '\\';
            for (const std::string& name : platform::FindNames(directory + wanted)) {
                if (Freq_NameMatches(wanted, name)) add(directory + name);
            }
        }
    }
    // The limit has already been applied in search order; sorting changes just the order of what
    // is left.
    std::ranges::sort(hits);
    return hits;
}

}  // namespace vlm
