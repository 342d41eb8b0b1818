/*
 * Classifies, checks, parses and builds the addresses used in mail: local user names, names with a
 * domain, area names starting with a slash, and Fido addresses. Parsing goes from Addr_ParseFido
 * through one of two readers to Addr_FidoNumber, which eats the text piece by piece. The board's
 * own Fido addresses come from FIDOAKA.CFG, which is read anew on each lookup, so no state is kept
 * and edits apply at once. The functions that build a user's Fido address look for the fitting own
 * address and fall back to the main one; if that is missing too, the result is empty.
 */
#include "areas/address.h"

#include <array>
#include <random>

#include "foundation/io/dos_files.h"
#include "foundation/io/text_file.h"
#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/records/area_names.h"
#include "foundation/records/area_rec.h"
#include "foundation/records/board.h"
#include "foundation/records/system_db.h"
#include "foundation/records/user_db.h"
#include "foundation/startup/startup.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/process.h"

namespace vlm {
namespace {

constexpr auto kNoAkaForZone = TextId{20011};
constexpr auto kNoAkaWithNumber = TextId{20014};

constexpr auto kNone = std::string_view::npos;
constexpr std::string_view kDefaultFidoDomain = ".fidonet.local";
// Lies outside the valid range from 0 up, so it can mark a failed part without being mistaken for
// a real zero.
constexpr int kMissingNumber = -1;
constexpr int kHighestFidoNumber = 0xFFFE;
constexpr int kMainAka = 1;

// Zone, net, node and point.
using FidoNumbers = std::array<int, 4>;

// Each call removes what it read from the local view. "2:240/1234.5" gives 2, 240, 1234 and 5;
// without ".5" the text is used up after the node and the point becomes 0.
FidoNumbers ReadDigitForm(std::string_view text) {
    FidoNumbers numbers{};
    for (int& number : numbers) number = Addr_FidoNumber(text, false);
    return numbers;
}

// This form runs from the smallest part to the largest, so the reads must keep this order:
// "P5.F1234.N240.Z2" gives point 5, node 1234, net 240 and zone 2. The point may be absent and is
// then 0, but any other absent part makes the address invalid.
FidoNumbers ReadLetterForm(std::string_view text) {
    const auto take = [&](char letter, int missing) {
        return !text.empty() && Str_UpCaseChar(text.front()) == letter ? Addr_FidoNumber(text, true) : missing;
    };
    const int point = take('P', 0);
    const int node = take('F', kMissingNumber);
    const int net = take('N', kMissingNumber);
    return {take('Z', kMissingNumber), net, node, point};
}

// A section begins at "@NEXTAKA" and ends at an empty line or the next "@NEXTAKA"; lines outside
// are ignored. The key lines must come before USEAKA, because the first USEAKA after a match
// decides.
std::optional<FidoAddr> FindAka(TextReader& file, std::string_view key, std::int32_t number) {
    bool inSection = false;
    bool matches = false;
    while (const auto raw = file.ReadLine()) {
        const std::string line = Str_Trim(*raw);
        if (line.empty() || Str_EqualNoCase(line, "@NEXTAKA")) {
            inSection = !line.empty();
            matches = false;
        }
        if (!inSection) continue;
        const auto lineKey = Str_HeaderKey(line);
        // Is set but not cleared until the section ends, so several key lines work as
        // alternatives: after "FORZONE: 1" and "FORZONE: 2" either zone finds the address.
        if (lineKey == key && Str_TextToLong(Str_AfterColon(line)) == number) matches = true;
        if (lineKey != "USEAKA" || !matches) continue;
        // The parser refuses an address without a name before the "@", hence the dummy, which is
        // dropped. A USEAKA that cannot be parsed does not end the search.
        if (const auto own = Addr_ParseFido("Dummy@" + Str_AfterColon(line))) return own->address;
    }
    return std::nullopt;
}

// Same sections as in FindAka, but the key lines play no part: an address counts wherever a
// section uses it.
bool HoldsAka(TextReader& file, const FidoAddr& address) {
    bool inSection = false;
    while (const auto raw = file.ReadLine()) {
        const std::string line = Str_Trim(*raw);
        if (line.empty() || Str_EqualNoCase(line, "@NEXTAKA")) inSection = !line.empty();
        if (!inSection || Str_HeaderKey(line) != "USEAKA") continue;
        const auto own = Addr_ParseFido("Dummy@" + Str_AfterColon(line));
        if (own && own->address == address) return true;
    }
    return false;
}

std::string UserAtAka(const Board& board, const UserRec& user, const std::optional<FidoAddr>& aka) {
    return aka ? Addr_FidoText(user.realName, *aka) : Addr_UserFido(board, user);
}

}  // namespace

// A leading slash marks an area name, and a leading digit without "@" a number; everything else
// counts, even empty text. So "42" is no address, but "42@host" is.
bool Addr_IsAddress(std::string_view text) {
    return text.empty() || !(text.front() == '/' || (Str_IsDigit(text.front()) && text.find('@') == kNone));
}

bool Addr_IsFido(std::string_view text) {
    const std::size_t at = text.find('@');
    if (at == kNone) return false;
    const std::string domain = platform::GetEnv("VLM_FIDO_DOMAIN");
    // The colon is searched from the "@" on, so one in the user's name does not make the address
    // Fido. The domain from the environment replaces the default, it does not add to it.
    return text.find(':', at) != kNone || Str_EndsWithNoCase(text, domain.empty() ? kDefaultFidoDomain : domain);
}

bool Addr_IsLocal(const Board& board, std::string_view text) {
    const std::size_t at = text.find('@');
    if (at == kNone) return true;
    const std::string_view rest = text.substr(at + 1);
    // Compares the whole domain up to the first blank, so a comment behind it does no harm and a
    // subdomain is not local.
    return Str_EqualNoCase(rest.substr(0, rest.find(' ')), MailDomain(board));
}

bool Addr_IsValid(std::string_view text) {
    if (text.starts_with('/')) return Area_CheckName(text);
    const std::size_t at = text.find('@');
    if (at == kNone) return User_CheckName(text);
    return Sys_CheckName(text.substr(at + 1), NameDots::Allowed) && text.find('.', at) != kNone;
}

std::string Addr_UserName(std::string_view text, const UserRec* caller) {
    // With a caller given, the number of the private mail area stands for the caller's own name.
    if (caller != nullptr && Str_TextToLong(text) == kPrivateMailArea) return caller->name.str();
    return std::string(text.substr(0, text.find('@')));
}

std::string Addr_StripComment(std::string_view text) {
    const std::size_t comment = text.find(" (");
    return comment == kNone ? Str_Trim(text) : std::string(text.substr(0, comment));
}

std::string Addr_UserAddress(const Board& board, const UserRec& user) {
    return user.name.str() + "@" + MailDomain(board, user.domain);
}

std::string Addr_OfAreaId(const Board& board, const UserRec& user, std::int32_t id) {
    if (id == kPrivateMailArea) return Addr_UserAddress(board, user);
    // Ordinary areas become eight digits, so 42 gives "00000042".
    return id == kNetmailArea ? Addr_UserFido(board, user) : Str_LongToZeroText(id, 8);
}

std::string Addr_MakeMsgId(const Board& board) {
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    // Seeded widely: many ports start in the same second.
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    // Both bounds are inclusive, hence the size less 1.
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::string id(16, ' ');
    for (char& c : id) c = kAlphabet[pick(generator)];
    return id + "." + Str_HexLong(static_cast<std::uint32_t>(Date_Now())) + "@" + MailDomain(board);
}

// Reads one number and moves text past its separator, so repeated calls walk through an address.
// Empty text gives 0, which lets trailing parts be left out; text that is no number, or one
// outside 0 to 65534, gives kMissingNumber.
int Addr_FidoNumber(std::string_view& text, bool skipLetter) {
    if (text.empty()) return 0;
    if (skipLetter && !Str_IsDigit(text.front())) text.remove_prefix(1);
    std::size_t end = kNone;
    // The order counts, not the position: ":" is tried before "/" and "/" before ".", matching the
    // sequence in which the digit form uses them up.
    for (const char separator : {':', '/', '.'}) {
        if (end == kNone) end = text.find(separator);
    }
    const auto number = Str_ParseLong(text.substr(0, end));
    text.remove_prefix(end == kNone ? text.size() : end + 1);
    return number && *number >= 0 && *number <= kHighestFidoNumber ? *number : kMissingNumber;
}

std::optional<FidoRecipient> Addr_ParseFido(std::string_view text) {
    const std::size_t at = text.find('@');
    if (at == 0 || at == kNone) return std::nullopt;
    const std::string_view rest = text.substr(at + 1);
    const FidoNumbers numbers = !rest.empty() && Str_IsDigit(rest.front()) ? ReadDigitForm(rest) : ReadLetterForm(rest);
    // One failed part rejects the whole address. This has to precede the casts below, which would
    // turn -1 into 65535.
    if (std::ranges::count(numbers, kMissingNumber) > 0) return std::nullopt;
    const auto word = [&](std::size_t index) { return static_cast<std::uint16_t>(numbers[index]); };
    return FidoRecipient{Str_ReplaceAll(text.substr(0, at), "_", ""), {word(0), word(1), word(2), word(3)}};
}

std::string Addr_FidoText(std::string_view name, const FidoAddr& address) {
    return std::string(name) + "@" + FidoAddr_ToText(address) + (address.point == 0 ? ".0" : "");
}

// A missing file and a missing entry end alike: a log line and no address. Callers must therefore
// handle an empty result even on a configured board.
std::optional<FidoAddr> FidoAka_Get(const Board& board, std::int32_t number, AkaBy by) {
    if (const std::string name = board.portData.configDir.str() + "FIDOAKA.CFG"; Dos_FileExists(name)) {
        TextReader file = OpenTextFile(name);
        if (const auto aka = FindAka(file, by == AkaBy::Zone ? "FORZONE" : "FORAKANR", number)) return aka;
    }
    Lang_LogText(by == AkaBy::Zone ? kNoAkaForZone : kNoAkaWithNumber, Str_LongToText(number), 0,
                 LogCategory::AreaDatabase);
    return std::nullopt;
}

// Unlike FidoAka_Get it logs nothing, since a foreign address is a normal answer here.
bool FidoAka_IsOwn(const Board& board, const FidoAddr& address) {
    const std::string name = board.portData.configDir.str() + "FIDOAKA.CFG";
    if (!Dos_FileExists(name)) return false;
    TextReader file = OpenTextFile(name);
    return HoldsAka(file, address);
}

// Uses the entry with "FORAKANR: 1". Without it the result is an empty string, which callers have
// to expect.
std::string Addr_UserFido(const Board& board, const UserRec& user) {
    const auto aka = FidoAka_Get(board, kMainAka, AkaBy::Number);
    return aka ? Addr_FidoText(user.realName, *aka) : std::string();
}

std::string Addr_UserFidoForArea(const Board& board, const UserRec& user, const AreaRec& area) {
    return UserAtAka(board, user, FidoAka_Get(board, area.akaNumber, AkaBy::Number));
}

std::string Addr_UserFidoForText(const Board& board, const UserRec& user, std::string_view text) {
    const auto recipient = Addr_IsFido(text) ? Addr_ParseFido(text) : std::nullopt;
    // The recipient's zone picks the sender's address: for "Sam@2:240/1.0" the entry for zone 2 is
    // used. Text that is not Fido or cannot be parsed skips the zone lookup and gets the main
    // address.
    return UserAtAka(board, user, recipient ? FidoAka_Get(board, recipient->address.zone, AkaBy::Zone) : std::nullopt);
}

}  // namespace vlm
