/*
 * Turns the text of a file list into entries and back. The constructor reads line by line, joins
 * continuation lines to the entry above them, then sorts by name and drops duplicates. Find, Put
 * and Remove rest on that order, as they search by halves. The widest counter met while reading
 * sets the width for writing, so a list with entries but no counters is written without them.
 */
#include "areas/filebases/files_bbs.h"

#include <algorithm>
#include <optional>

#include "areas/area_base.h"
#include "foundation/io/dos_names.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr int kNameWidth = 12;
constexpr std::size_t kWidestCounter = 4;
constexpr std::int32_t kHighestCounter = 9999;
constexpr char kEndOfText = '\x1A';

struct EntryLine {
    FilesBbsEntry entry;
    int counterWidth = 0;
};

// A name must start in the first column and have a blank behind it, so an empty line, an indented
// one or a bare name gives nullopt. The name is cut to 12 characters before it is checked.
std::optional<EntryLine> ParseEntryLine(std::string_view line) {
    const std::size_t blank = line.find(' ');
    if (blank == 0 || blank == std::string_view::npos) return std::nullopt;
    EntryLine parsed{{.name = Str_Upper(Str_Left(line.substr(0, blank), kNameWidth))}};
    if (!Dos_IsValidName(parsed.entry.name) || !Entry_IsSafeFileName(parsed.entry.name)) return std::nullopt;

    std::string rest = Str_Trim(line.substr(blank));
    // Brackets hold a counter only with one to four characters between them. "[12] Tool" has close
    // at 3, which gives width 2 and 12 downloads; "[]" and "[12345]" stay in the description.
    if (const std::size_t close = rest.find(']'); rest.starts_with('[') && close >= 2 && close <= kWidestCounter + 1) {
        parsed.counterWidth = static_cast<int>(close - 1);
        parsed.entry.downloads = Str_TextToLong(rest.substr(1, close - 1));
        rest.erase(0, close + 1);
    }
    parsed.entry.description = Str_Trim(rest);
    return parsed;
}

// The description's continuation lines stay lines of their own.
std::string OwnLines(std::string_view description) {
    std::string lines;
    for (const std::string& line : Str_Split(description, '\n')) {
        if (const std::string text = Entry_OneLine(Str_Trim(line)); !text.empty()) {
            lines += (lines.empty() ? "" : "\n") + text;
        }
    }
    return lines;
}

}  // namespace

FilesBbsList::FilesBbsList(std::string_view text) {
    int widest = 0;
    bool inEntry = false;
    for (const std::string& line : Str_Split(text.substr(0, text.find(kEndOfText)), '\n')) {
        // After a dropped line its continuation lines are dropped too, or they would join the
        // description of an unrelated entry.
        if (inEntry && line.starts_with(' ')) {
            std::string& description = entries_.back().description;
            const std::string more = Str_Trim(line);
            // Tested before the line is added, so the text may run past the limit here; the cut
            // follows after the loop.
            if (more.empty() || description.size() >= FilesBbsEntry::kLongestDescription) continue;
            description += (description.empty() ? "" : "\n") + more;
            continue;
        }
        auto parsed = ParseEntryLine(line);
        inEntry = parsed.has_value();
        if (!parsed) continue;
        widest = std::max(widest, parsed->counterWidth);
        entries_.push_back(std::move(parsed->entry));
    }
    // An empty list keeps the default width, so entries put into it later get counters.
    if (!entries_.empty()) counterWidth_ = widest;

    for (FilesBbsEntry& entry : entries_) {
        entry.description = OwnLines(Str_Left(entry.description, FilesBbsEntry::kLongestDescription));
    }
    if (!std::ranges::is_sorted(entries_, {}, &FilesBbsEntry::name)) {
        // Stable, because lines with one name must stay in file order for the next step to keep
        // the later one.
        std::ranges::stable_sort(entries_, {}, &FilesBbsEntry::name);
    }
    // Backwards, so that the later of two lines with one name stays.
    const auto sameName = [](const FilesBbsEntry& one, const FilesBbsEntry& other) { return one.name == other.name; };
    // Of A1, A2, B the backward pass keeps B and A2 at the end; base() then points at A2, and A1
    // is erased.
    entries_.erase(entries_.begin(), std::unique(entries_.rbegin(), entries_.rend(), sameName).base());
}

// Needs the entries in name order, so whoever changes names or order through entries() must
// restore it. Case counts: a name in small letters does not find one in capitals.
std::vector<FilesBbsEntry>::iterator FilesBbsList::PlaceOf(std::string_view name) {
    return std::ranges::lower_bound(entries_, name, {},
                                    [](const FilesBbsEntry& e) -> std::string_view { return e.name; });
}

FilesBbsEntry* FilesBbsList::Find(std::string_view name) {
    const auto place = PlaceOf(name);
    return place != entries_.end() && place->name == name ? &*place : nullptr;
}

void FilesBbsList::Put(FilesBbsEntry entry) {
    if (FilesBbsEntry* known = Find(entry.name)) {
        *known = std::move(entry);
    } else {
        // The place is found before the entry is moved, while its name can still be read.
        const auto place = PlaceOf(entry.name);
        entries_.insert(place, std::move(entry));
    }
}

void FilesBbsList::Remove(std::string_view name) {
    if (Find(name) != nullptr) entries_.erase(PlaceOf(name));
}

void FilesBbsList::EnsureCounters() { counterWidth_ = std::max(counterWidth_, kDefaultCounterWidth); }

std::string FilesBbsList::LineOf(const FilesBbsEntry& entry) const {
    std::string line = Str_PadRight(entry.name, kNameWidth) + " ";
    if (counterWidth_ > 0) {
        // The upper bound keeps the number within the four characters that ParseEntryLine accepts;
        // a negative count is written as 0.
        const std::string counter = Str_LongToText(std::clamp(entry.downloads, 0, kHighestCounter));
        line += "[" + Str_PadLeftChar(counter, '0', counterWidth_) + "] ";
    }
    // One line for each entry, as other programs that read the file expect: the description's own lines are joined.
    return line + Str_ReplaceAll(entry.description, "\n", " ") + "\r\n";
}

std::string FilesBbsList::Text() const {
    std::string text;
    for (const FilesBbsEntry& entry : entries_) text += LineOf(entry);
    return text;
}

}  // namespace vlm
