// The text of a FILES.BBS: "NAME.EXT [12] description", continued on lines that start with a blank. It is
// written back with each entry on one line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vlm {

struct FilesBbsEntry {
    static constexpr std::size_t kLongestDescription = 255;

    std::string name;  // in capitals
    std::int32_t downloads = 0;
    std::string description;  // as read, its continuation lines follow after "\n"

    // Not part of the text.
    std::int32_t date = 0;
    std::int32_t size = 0;
    bool deleted = false;
};

// The entries in name order, one for each name. Lines that are no entry are dropped.
class FilesBbsList {
public:
    FilesBbsList() = default;
    explicit FilesBbsList(std::string_view text);

    std::vector<FilesBbsEntry>& entries() { return entries_; }
    FilesBbsEntry* Find(std::string_view name);
    // Replaces an entry of the same name.
    void Put(FilesBbsEntry entry);
    void Remove(std::string_view name);

    // A list that was read without any counter is written without, unless this is called.
    void EnsureCounters();
    std::string LineOf(const FilesBbsEntry& entry) const;
    std::string Text() const;

private:
    static constexpr int kDefaultCounterWidth = 2;

    std::vector<FilesBbsEntry>::iterator PlaceOf(std::string_view name);

    std::vector<FilesBbsEntry> entries_;
    int counterWidth_ = kDefaultCounterWidth;
};

}  // namespace vlm
