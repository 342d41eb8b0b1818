#include "repair/tolvarn/known_addresses.h"

#include <algorithm>
#include <array>
#include <functional>

namespace vlm::repair {
namespace {

constexpr auto kNowhere = std::string::npos;
// Beyond as many different addresses, a buffer's addresses only help to choose among readings that are damage anyway.
constexpr std::size_t kMostKnown = std::size_t{1} << 16;
// How many bytes in front of a line tell a copy of it: as many as a 64-bit number holds, the length line of the
// message in front with its type line, or a body's last bytes.
constexpr std::int64_t kFrontBytes = sizeof(std::uint64_t);
// The bits of the golden ratio, which spread one hash over the other when the two are mixed.
constexpr std::size_t kHashMix = 0x9E3779B97F4A7C15U;

constexpr auto kOutsideAddress = [] {
    std::array<bool, 256> outside{};
    outside.fill(true);
    for (const std::string_view bytes : {kCapitals, std::string_view("0123456789-_.@/!%+'")}) {
        for (const char c : bytes) outside[static_cast<unsigned char>(c)] = false;
    }
    return outside;
}();

std::size_t Behind(std::size_t hash, std::uint64_t front) {
    return hash ^ (std::hash<std::uint64_t>{}(front) + kHashMix + (hash << 6) + (hash >> 2));
}

int Apart(const std::unordered_map<std::size_t, int>& all, const std::unordered_map<std::size_t, int>& behind,
          std::size_t hash, std::uint64_t front) {
    const auto found = all.find(hash);
    if (found == all.end()) return 0;
    const auto same = behind.find(Behind(hash, front));
    return found->second - (same == behind.end() ? 0 : same->second);
}

// A type or digits alone, as every header holds them in its type, date and length lines.
bool IsHeaderWord(std::string_view text) { return text == "T" || text == "B" || IsDigits(text); }

}  // namespace

bool IsOutsideAddress(char c) { return kOutsideAddress[static_cast<unsigned char>(c)]; }

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

bool IsDigits(std::string_view text) {
    return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == kNowhere;
}

bool IsWellFormedAddress(std::string_view to) {
    if (std::ranges::any_of(to, IsOutsideAddress)) return false;
    if (to.starts_with('/')) return to.size() > 1 && to.find('@') == kNowhere;
    const auto at = to.find('@');
    return at != 0 && at != kNowhere && to.find('@', at + 1) == kNowhere && to.find('.', at) != kNowhere &&
           to.find('/') == kNowhere;
}

int KnownAddresses::Elsewhere(std::string_view address, bool self) {
    if (!gathered_) Gather();
    const auto found = counts_.find(std::hash<std::string_view>{}(address));
    return found == counts_.end() ? 0 : found->second - (self ? 1 : 0);
}

int KnownAddresses::NameElsewhere(std::string_view address, bool self) {
    if (!gathered_) Gather();
    const auto at = address.find('@');
    if (address.starts_with('/') || at == kNowhere) return 0;
    const auto found = names_.find(std::hash<std::string_view>{}(address.substr(0, at)));
    return found == names_.end() ? 0 : found->second - (self ? 1 : 0);
}

int KnownAddresses::AreaFrontElsewhere(std::string_view area) {
    if (!gathered_) Gather();
    if (!area.starts_with('/')) return 0;
    const auto found = areaFronts_.find(std::hash<std::string_view>{}(area.substr(0, area.find('/', 1))));
    return found == areaFronts_.end() ? 0 : found->second;
}

int KnownAddresses::ElsewhereApart(std::string_view address, std::uint64_t front) {
    if (!gathered_) Gather();
    return Apart(counts_, countsBehind_, std::hash<std::string_view>{}(address), front);
}

int KnownAddresses::NameElsewhereApart(std::string_view address, std::uint64_t front) {
    if (!gathered_) Gather();
    const auto at = address.find('@');
    if (address.starts_with('/') || at == kNowhere) return 0;
    return Apart(names_, namesBehind_, std::hash<std::string_view>{}(address.substr(0, at)), front);
}

std::uint64_t BytesInFront(Source& source, std::int64_t offset) {
    std::uint64_t front = 0;
    for (std::int64_t at = std::max<std::int64_t>(0, offset - kFrontBytes); at < offset; ++at) {
        front = (front << 8) | static_cast<unsigned char>(source.At(at));
    }
    return front;
}

int KnownAddresses::WholeElsewhere(std::string_view recipient, bool self) {
    if (!gathered_) Gather();
    const auto found = words_.find(std::hash<std::string_view>{}(recipient));
    return found == words_.end() ? 0 : found->second - (self ? 1 : 0);
}

int KnownAddresses::LastWordElsewhere(std::string_view word) {
    if (!lastGathered_) GatherLastWords();
    const auto found = lastWords_.find(std::hash<std::string_view>{}(word));
    return found == lastWords_.end() ? 0 : found->second;
}

void KnownAddresses::GatherLastWords() {
    lastGathered_ = true;
    std::string last;  // the bytes of the line behind its last blank or tab, up to the byte at hand
    bool whole = true;
    for (std::int64_t offset = 0; offset < source_.size();) {
        const std::string_view block = source_.Front({offset, source_.size()});
        for (const char c : block) {
            if (IsLineEnd(c)) {
                if (whole && !last.empty() && !IsHeaderWord(last) && lastWords_.size() < kMostKnown) {
                    ++lastWords_[std::hash<std::string_view>{}(last)];
                }
                last.clear();
                whole = true;
            } else if (c == ' ' || c == '\t') {
                last.clear();
                whole = true;
            } else if (static_cast<unsigned char>(c) < ' ' || last.size() >= kLongestKnown) {
                whole = false;
            } else {
                last += c;
            }
        }
        offset += std::ssize(block);
    }
}

void KnownAddresses::Gather() {
    gathered_ = true;
    std::string run;  // the address bytes that a line begins with, up to the byte at hand
    bool inRun = true;
    std::string word;  // the bytes that a line begins with, up to the byte at hand
    bool inWord = true;
    std::uint64_t recent = 0;    // the last eight bytes, up to the byte at hand
    std::uint64_t runFront = 0;  // those in front of the line that the run begins
    // Every header holds lines of a type and of digits alone (its date, its length): those are no recipient's.
    const auto countWord = [&] {
        if (IsHeaderWord(word)) return;
        if (!word.empty() && word.size() <= kLongestKnown && words_.size() < kMostKnown) {
            ++words_[std::hash<std::string_view>{}(word)];
        }
    };
    const auto count = [&](char behind) {
        if (behind != '\r' && behind != '\n' && behind != ' ' && behind != '\0') return;
        if (!IsWellFormedAddress(run)) return;
        if (counts_.size() >= kMostKnown || countsBehind_.size() >= kMostKnown) {
            complete_ = false;
            return;
        }
        const std::string_view address = run;
        const std::size_t hash = std::hash<std::string_view>{}(address);
        ++counts_[hash];
        ++countsBehind_[Behind(hash, runFront)];
        if (address.starts_with('/')) {
            ++areaFronts_[std::hash<std::string_view>{}(address.substr(0, address.find('/', 1)))];
        } else {
            const std::size_t name = std::hash<std::string_view>{}(address.substr(0, address.find('@')));
            ++names_[name];
            ++namesBehind_[Behind(name, runFront)];
        }
    };
    for (std::int64_t offset = 0; offset < source_.size() && complete_;) {
        const std::string_view block = source_.Front({offset, source_.size()});
        for (const char c : block) {
            recent = (recent << 8) | static_cast<unsigned char>(c);
            if (c == ' ' || IsLineEnd(c)) {
                if (inWord) countWord();
                word.clear();
                inWord = IsLineEnd(c);
            } else if (inWord && (c < 'a' || c > 'z') && c != '\x1A' && word.size() <= kLongestKnown) {
                word += c;
            } else {
                inWord = false;
            }
            if (!IsOutsideAddress(c)) {
                if (inRun && run.size() < kLongestKnown) {
                    run += c;
                } else {
                    inRun = false;
                }
                continue;
            }
            if (inRun) count(c);
            run.clear();
            inRun = IsLineEnd(c);
            runFront = recent;
        }
        offset += std::ssize(block);
    }
    if (inRun) count('\0');
    if (inWord) countWord();
}

}  // namespace vlm::repair
