// The addresses of a call buffer: which bytes an address holds, and which addresses the buffer's lines begin with,
// the evidence for where a recipient that a length lands on begins.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "repair/buffer_files.h"

namespace vlm::repair {

// The bytes that a recipient may begin with: an area's slash, or a capital that a user's name begins with, A to Z or
// a capital umlaut of code page 437 (0x8E, 0x99, 0x9A), which an address may hold as well.
inline constexpr std::string_view kRecipientFronts = "/ABCDEFGHIJKLMNOPQRSTUVWXYZ\x8E\x99\x9A";
inline constexpr std::string_view kCapitals = kRecipientFronts.substr(1);

// Longer addresses are no evidence of where a recipient begins.
inline constexpr std::size_t kLongestKnown = 128;

// A byte that no area name or address holds. A user's name may hold an apostrophe ("O'BRIEN@BOX.ZER").
bool IsOutsideAddress(char c);
bool IsLineEnd(char c);
// Digits alone, as many as a length or a date holds.
bool IsDigits(std::string_view text);
// An area name (which holds no "@"), or a name, an "@" and a system with its domain.
bool IsWellFormedAddress(std::string_view text);

// The addresses with which lines of the buffer begin (recipients, senders, quotes), and how often, and their users'
// names. A recipient that a length reads a few bytes late is one that the buffer holds nowhere else, while the whole
// address bytes of its line are one that it holds. Gathered in one pass over the buffer when first asked.
class KnownAddresses {
public:
    explicit KnownAddresses(Source& source) : source_(source) {}
    // How many lines begin with `address`, but for the one that begins at `self`, if any.
    int Elsewhere(std::string_view address, bool self);
    // The same for the name in front of the "@" of a user's address.
    int NameElsewhere(std::string_view address, bool self);
    // The same two, counting only the lines that begin behind other bytes than `front`, the eight in front of the
    // place at hand (`BytesInFront`): a copy of a stretch, as one message to many users is written once for each,
    // holds its lines again behind the same bytes, and tells nothing about them.
    int ElsewhereApart(std::string_view address, std::uint64_t front);
    int NameElsewhereApart(std::string_view address, std::uint64_t front);
    // How many lines begin with `recipient` whole, ended by a blank or a line end (as a recipient or a sender that a
    // real name follows), but for its own where `self`; a recipient may hold bytes that no address holds, or be no
    // address at all. A type or digits alone, as every header's lines hold them, is counted nowhere.
    int WholeElsewhere(std::string_view recipient, bool self);
    // How many lines begin with an area whose first name is that of `area` ("/Z-NETZ" of "/Z-NETZ/MUSIK/JAZZ").
    int AreaFrontElsewhere(std::string_view area);
    // How many lines end in `word`, the bytes behind their last blank or tab: a text's greeting, its writer's name, its
    // tagline's "##". A type or digits alone, as every header's lines hold them, and words with control bytes count
    // nowhere.
    int LastWordElsewhere(std::string_view word);
    // False when the buffer holds too many different addresses for all of them to be counted.
    bool Complete() {
        if (!gathered_) Gather();
        return complete_;
    }

private:
    void Gather();
    void GatherLastWords();

    Source& source_;
    bool gathered_ = false;
    bool complete_ = true;
    // By the hash of the address, and of a user's name.
    std::unordered_map<std::size_t, int> counts_;
    std::unordered_map<std::size_t, int> names_;
    // By the hash of an area's first name, slash in front.
    std::unordered_map<std::size_t, int> areaFronts_;
    // The same, by those hashes mixed with the eight bytes in front of the line.
    std::unordered_map<std::size_t, int> countsBehind_;
    std::unordered_map<std::size_t, int> namesBehind_;
    // By the hash of the bytes that a line begins with up to a blank or a line end, where they hold no small letter and
    // no Ctrl-Z (which ends a text in front of a recipient).
    std::unordered_map<std::size_t, int> words_;
    // By the hash of the bytes that a line ends in behind its last blank or tab, gathered in a pass of their own when
    // first asked: a text's end is in doubt far more rarely than a recipient's front.
    bool lastGathered_ = false;
    std::unordered_map<std::size_t, int> lastWords_;
};

// The eight bytes in front of `offset` (fewer at the buffer's start), the last one lowest.
std::uint64_t BytesInFront(Source& source, std::int64_t offset);

}  // namespace vlm::repair
