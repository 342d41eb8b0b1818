/*
 * Builds the packet text that introduces this system, reads the peer's, finds the record a peer
 * belongs to and settles on a transfer protocol. Outgoing values are escaped one by one and then
 * wrapped in braces. Incoming text is taken apart from the front of a shrinking view, so the order
 * of the calls is the format. A parsed packet goes through Emsi_IdentifyRemote to
 * Emsi_ChooseProtocol, which writes its choice into the first phone entry of the given record. The
 * CRC is computed here, but the sender adds it.
 */
#include "mailer/emsi_dat.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "comm/modem/transfer.h"
#include "foundation/io/text_file.h"
#include "foundation/records/board.h"
#include "foundation/records/databases.h"
#include "foundation/records/db_file.h"
#include "foundation/records/mail_recs.h"
#include "foundation/util/fido_addr.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr auto kTextUnlisted = TextId{36042};
constexpr int kHighestRank = 99;

// Gives the whole text when the mark is missing, since substr reads npos as "to the end".
std::string UpTo(char mark, std::string_view text) { return std::string(text.substr(0, text.find(mark))); }

// The leading comma lets the code follow "8N1" directly. A Fido system gets only NPU or PUA, so
// ReceivePrivate gives ",PUA" there but ",PPA" for other systems.
std::string LinkCode(const SystemRec& system, PollKind poll) {
    using enum EventKind;
    const bool onlySends = poll == SendMail || poll == SendPrivate || poll == SendNews;
    if (Netcall_IsFido(system)) return onlySends || poll == ExpressMail || poll == DirectMail ? ",NPU" : ",PUA";
    if (poll == Private || poll == ReceivePrivate) return ",PPA";
    if (poll == News || poll == ReceiveNews) return ",PNA";
    return onlySends || poll == FileRequest || poll == FileTransmit ? ",NPU" : ",PUA";
}

std::string OwnAddresses(const Mailer& mailer, const SystemRec& system) {
    const Board& board = mailer.board;
    if (Netcall_IsFido(system)) {
        const auto akas = ReadAllLines(board.portData.configDir.str() + "AKA.DAT");
        // The outer trim removes the space left in front when AKA.DAT yields no line or a blank
        // one.
        return Str_Trim((akas.empty() ? "" : Str_Trim(akas.front())) + ' ' + mailer.settings.fidoAddress.str());
    }
    std::vector<std::string> addresses = Str_Words(board.globData.domains);
    // One address for each domain: the box "Home" with the domains "north south" gives "HOME.NORTH
    // HOME.SOUTH".
    for (std::string& address : addresses) address.insert(0, board.globData.boxName.str() + '.');
    return Str_Upper(Str_Join(addresses, " "));
}

// The second set of flags replaces the first and does not add to it. The comma is needed because
// the result follows "XW" within the same item.
std::string ExtraFlags(const MailerRec& settings) {
    const auto& flags = settings.secondEmsiFlags.empty() ? settings.firstEmsiFlags : settings.secondEmsiFlags;
    return flags.empty() ? "" : ',' + flags.str();
}

bool IsHexDigit(char character) {
    return (character >= '0' && character <= '9') || (character >= 'A' && character <= 'F') ||
           (character >= 'a' && character <= 'f');
}

// Where the field or item that runs from `from` ends: at its first `mark` that is neither doubled nor, as some
// peers send a mark unescaped, followed by anything but the next opening `opener`.
std::size_t FieldEnd(std::string_view text, char mark, char opener, std::size_t from = 0) {
    for (std::size_t at = text.find(mark, from); at != std::string_view::npos; at = text.find(mark, at + 1)) {
        // A mark that is the last character also ends the field, as no opener can follow it.
        if (at + 1 == text.size() || text[at + 1] == opener) return at;
        // Steps over both marks of a pair, or the second would pass for an end: "x}}{" has none,
        // while in "a}}b}{c" the end is at 4.
        if (text[at + 1] == mark) ++at;
    }
    return std::string_view::npos;
}

// Takes the next field off the front, still escaped; empty when none is left.
std::string_view TakeRawField(std::string_view& rest) {
    // From "{EMSI}{A}" this takes "EMSI" and leaves "{A}". A field that is not closed counts as
    // none and the rest is dropped with it, so a loop that runs until the view is empty does end.
    const std::size_t end = FieldEnd(rest, '}', '{');
    std::string_view field = rest.substr(0, end == std::string_view::npos ? 0 : end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    // Without a "{" find gives npos, and adding 1 wraps to 0, so nothing is removed.
    field.remove_prefix(field.find('{') + 1);
    return field;
}

// Unescaping comes before the cut, so that `most` counts real characters and no escape is split.
std::string TakeField(std::string_view& rest, int most) { return Str_Left(Emsi_Unescape(TakeRawField(rest)), most); }

// The codes mean different things depending on who sent them. A calling system reads the
// answerer's and looks only for holds. An answering one reads the caller's wishes, where PUA or
// PUP wins over the narrower codes: "8N1,NPU" gives ReceiveMail, and no known code gives Mail.
PollKind PickUpOf(std::string_view linkCodes, Side side) {
    const auto has = [linkCodes](std::string_view code) { return Str_Contains(linkCodes, code); };
    if (side == Side::Calling) return has("HAT") || has("HXT") ? PollKind::ReceiveMail : PollKind::Mail;
    if (has("PUA") || has("PUP")) return PollKind::Mail;
    if (has("PPA")) return PollKind::SendPrivate;
    if (has("PNA")) return PollKind::SendNews;
    return has("NPU") ? PollKind::ReceiveMail : PollKind::Mail;
}

// The bracketed items of an IDENT field, unescaped.
std::vector<std::string> IdentItems(std::string_view ident) {
    std::vector<std::string> items;
    while (!ident.empty()) {
        // An unclosed last item is kept, as npos is cut down to the length here; TakeRawField
        // drops such a field instead.
        const std::size_t end = std::min(FieldEnd(ident, ']', '['), ident.size());
        std::string_view item = ident.substr(0, end);
        if (item.starts_with('[')) item.remove_prefix(1);
        items.push_back(Emsi_Unescape(item));
        // After the last item end + 1 can lie past the size, which remove_prefix does not allow.
        ident.remove_prefix(std::min(end + 1, ident.size()));
    }
    return items;
}

void ReadIdent(std::string_view ident, EmsiRemoteRec& remote) {
    std::vector<std::string> items = IdentItems(ident);
    // Missing items become empty strings, so the four indexes below hold; further items, such as
    // speed and flags, are dropped.
    items.resize(4);
    remote.systemName = Str_Left(items[0], 40);
    remote.location = Str_Left(items[1], 80);
    remote.sysop = Str_Left(items[2], 80);
    remote.phone = Str_Left(items[3], 30);
}

bool HasDomainAddress(const Board& board, const SystemRec& system, std::string address) {
    if (!Str_Contains(address, ".")) address += '.' + Mailer_DefaultDomain(board);
    // Only the part before the first dot is kept; the rest must come from the record's domains, or
    // from the board's when the record has none. "ANNA.NORTH" thus matches the domain "north". For
    // a local sysop the box name has to stand between the two.
    std::string prefix = UpTo('.', address) + '.';
    if (system.localSysop) prefix += board.globData.boxName.str() + '.';
    return std::ranges::any_of(Str_Words(system.addresses.empty() ? board.globData.domains : system.addresses),
                               [&](const std::string& domain) { return Str_EqualNoCase(prefix + domain, address); });
}

// Without its network, and a Fido address in one spelling.
std::string Canonical(std::string_view address) {
    const std::string bare = Str_Upper(UpTo('@', address));
    const auto fido = FidoAddr_Parse(bare);
    // Cuts a final ".0" where the address written back is the same without it: "1:2/3.0" becomes
    // "1:2/3", while "1:2/3.5" stays.
    return fido && FidoAddr_ToText(fido.address) + ".0" == bare ? FidoAddr_ToText(fido.address) : bare;
}

std::optional<SystemRec> FindListed(const Mailer& mailer, const std::vector<std::string>& addresses) {
    SystemDb& systems = *mailer.databases.systems;
    // The look-up by name runs for each address before all records are searched, so a name match
    // on a later address beats a Fido match on an earlier one.
    for (const std::string& address : addresses) {
        auto system = Sys_ReadAny(systems, UpTo('.', address));
        if (system && HasDomainAddress(mailer.board, *system, address)) return system;
    }
    const std::vector<SystemRec> all = Sys_ReadAll(systems);
    for (const std::string& address : addresses) {
        const std::string wanted = Canonical(address);
        for (const SystemRec& system : all) {
            const std::vector<std::string> own = Str_Words(system.addresses);
            // Both sides are compared in canonical form. An address such as "@net" has an empty
            // one, and without the guard would match an entry that is just as empty.
            if (!wanted.empty() && std::ranges::count(own, wanted, Canonical) > 0) return system;
        }
    }
    return std::nullopt;
}

std::string ProtocolName(const Board& board, std::int32_t number) {
    const auto protocol = Xfer_ReadProtocol(board, number, ProtocolFile::Port);
    return protocol ? protocol->name.str() : "";
}

// Boards name their protocols as they like, and many by the protocol's full name; on the line each that has an EMSI
// code goes by that code.
std::string EmsiCode(std::string_view name) {
    struct Code {
        std::string_view name;
        std::string_view code;
    };
    static constexpr Code kCodes[] = {{"ZMODEM", "ZMO"}, {"ZEDZAP", "ZAP"}, {"DIRECTZAP", "DZA"},
                                      {"JANUS", "JAN"},  {"KERMIT", "KER"}, {"HYDRA", "HYD"}};
    // What follows ";" is a rank for Emsi_ProtocolList and not part of the name: "Zmodem;5" gives
    // "ZMODEM" and so "ZMO". A name that is not in the table goes out in capitals.
    const std::string bare = Str_Upper(Str_Trim(UpTo(';', name)));
    const auto* known = std::ranges::find(kCodes, std::string_view(bare), &Code::name);
    return known == std::end(kCodes) ? bare : std::string(known->code);
}

// The code of a protocol that can carry our mail; empty for the others and for a record without a name.
std::string MailProtocolCode(const Board& board, std::int32_t number) {
    return Xfer_CarriesBinary(board, number, ProtocolFile::Port) ? EmsiCode(ProtocolName(board, number)) : "";
}

}  // namespace

// Works from the highest bit down, starting at 0. For "EMSI_REQ" the result is A77E.
std::uint16_t Emsi_Crc16(std::string_view bytes) {
    constexpr unsigned kPolynomial = 0x1021;
    unsigned crc = 0;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned>(static_cast<Byte>(byte)) << 8;
        // Bits pushed beyond the sixteenth stay in the wider variable but are not tested again, so
        // the cast at the end can drop them.
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) != 0 ? crc << 1 ^ kPolynomial : crc << 1;
    }
    return static_cast<std::uint16_t>(crc);
}

namespace {

std::string BuildDat(const Mailer& mailer, const SystemRec& system, std::string_view password,
                     std::string_view linkCode, std::string_view protocols) {
    const GlobDataRec& box = mailer.board.globData;
    std::string compatibility(protocols);
    // Each part ends in a comma before the next is added, so the list may come with or without its
    // last one: "ZMO" with requests off becomes "ZMO,NRQ,ARC,XMA,FNC".
    if (!compatibility.empty() && !compatibility.ends_with(',')) compatibility += ',';
    if (!mailer.settings.requestsOn) compatibility += "NRQ,";

    const auto field = [](std::string_view text) { return Emsi_Escape(text, EmsiPart::Field); };
    const auto item = [](std::string_view text) { return Emsi_Escape(text, EmsiPart::IdentItem); };
    // The fields must stand in the order in which Emsi_ParseDat takes them. Values from records
    // are escaped, or a "}" in a name could close its field early; the link code goes in as it is.
    const std::string data =
        "{EMSI}{" + field(OwnAddresses(mailer, system)) + "}{" + field(password) + "}{8N1" + std::string(linkCode) +
        "}{" + field(compatibility) + "ARC,XMA,FNC}{}{Velmora}{2.0}{" + field(Mailer_SerialNumber(mailer.board)) +
        "}{IDENT}{[" + item(box.boxName.str()) + "][" + item(box.location.str()) + "][" + item(box.sysopName.str()) +
        "][" + item(mailer.settings.phone.str()) + "][9600][XW" + item(ExtraFlags(mailer.settings)) + "]}";
    // The length counts the escaped text from "{EMSI}" on, without "EMSI_DAT" and its own four
    // digits, so it can only be taken once the text is complete.
    return "EMSI_DAT" + Str_HexWord(static_cast<std::uint16_t>(data.size())) + data;
}

}  // namespace

std::string Emsi_BuildDat(const Mailer& mailer, const SystemRec& system, PollKind poll, std::string_view protocols,
                          Side side) {
    // An answering side sends no link code, which leaves a bare "8N1" in that field.
    return BuildDat(mailer, system, Str_Upper(system.password), side == Side::Calling ? LinkCode(system, poll) : "",
                    protocols);
}

std::string Emsi_BuildRefusal(const Mailer& mailer, const SystemRec& system) {
    // HAT makes Emsi_ParseDat set holdsAll on the calling side, where Emsi_Caller reports a
    // refusal before it looks at protocols.
    return BuildDat(mailer, system, "", ",HAT", kNoCommonProtocol);
}

std::optional<EmsiRemoteRec> Emsi_ParseDat(std::string_view data, Side side) {
    // `data` is this function's own view and gets shorter with each call. The calls below can be
    // neither reordered nor left out, even where a value is not used.
    if (TakeField(data, 255) != "EMSI") return std::nullopt;
    EmsiRemoteRec remote;
    remote.addresses = TakeField(data, 255);
    remote.password = TakeField(data, 10);
    const std::string linkCodes = TakeField(data, 100);
    remote.pickUp = PickUpOf(linkCodes, side);
    // HRQ counts only when it comes from an answering side; for a caller this stays true.
    remote.takesRequestsNow = side == Side::Answering || !Str_Contains(linkCodes, "HRQ");
    remote.holdsAll = side == Side::Calling && Str_Contains(linkCodes, "HAT");
    remote.compatibility = TakeField(data, 255);
    remote.allowsRequests = !Str_Contains(remote.compatibility, "NRQ");
    TakeField(data, 0);  // the product code
    remote.mailer = TakeField(data, 40);
    // A packet built by BuildDat gives "Velmora 2.0/" and the serial number here.
    remote.mailer += ' ' + TakeField(data, 20);
    remote.mailer += '/' + TakeField(data, 20);
    while (!data.empty()) {
        // The field after "IDENT" is taken still escaped, as unescaping would turn "]]" into "]"
        // before the items are split. Other fields are passed over one at a time.
        if (TakeField(data, 30) == "IDENT") ReadIdent(Str_Left(TakeRawField(data), 255), remote);
    }
    return remote;
}

std::string Emsi_Escape(std::string_view text, EmsiPart part) {
    std::string escaped;
    for (const char character : text) {
        const auto byte = static_cast<Byte>(character);
        if (character == '}' || (character == ']' && part == EmsiPart::IdentItem)) {
            escaped.append(2, character);
        } else if (byte < 0x20 || byte > 0x7E || character == '\\') {
            escaped += '\\' + Str_HexByte(byte);
        } else {
            escaped += character;
        }
    }
    return escaped;
}

std::string Emsi_Unescape(std::string_view text) {
    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char character = text[at];
        const std::string_view next = text.substr(at + 1);
        if ((character == '}' || character == ']' || character == '\\') && next.starts_with(character)) {
            // One of the pair is skipped here and the other appended below. So "\\41" gives "\41",
            // as the second backslash no longer starts an escape.
            ++at;
        } else if (character == '\\' && next.size() >= 2 && IsHexDigit(next[0]) && IsHexDigit(next[1])) {
            // "\7D" gives "}". A backslash that two hexadecimal digits do not follow is no escape
            // and stays in the text.
            plain += static_cast<char>(Str_HexToLong(next.substr(0, 2)));
            at += 2;
            continue;
        }
        plain += character;
    }
    return plain;
}

std::string Emsi_WithoutPassword(std::string_view packet) {
    std::size_t passwordStart = 0;
    // Skips "EMSI" and the addresses, so that "{EMSI}{A}{PW}{8N1}" becomes "{EMSI}{A}{}{8N1}".
    // With fewer than two closed fields no password field has begun, and the text comes back
    // unchanged.
    for (int field = 0; field < 2; ++field) {
        const std::size_t end = FieldEnd(packet, '}', '{', passwordStart);
        if (end == std::string_view::npos) return std::string(packet);
        passwordStart = end + 1;
    }
    // Without a closing brace the password's end is unknown, so everything behind its "{" is left
    // out.
    const std::size_t passwordEnd = FieldEnd(packet, '}', '{', passwordStart);
    return std::string(packet.substr(0, passwordStart)) + '{' +
           std::string(passwordEnd == std::string_view::npos ? "" : packet.substr(passwordEnd));
}

std::optional<SystemRec> Emsi_IdentifyRemote(const Mailer& mailer, const EmsiRemoteRec& remote) {
    const std::vector<std::string> addresses = Str_Words(remote.addresses);
    if (auto listed = FindListed(mailer, addresses)) return listed;

    const MailerRec& settings = mailer.settings;
    // An unlisted caller is turned away here only when both settings are against it.
    if (!settings.acceptUnlisted && settings.requestsRestricted) return std::nullopt;
    auto system = DbFile_Read<SystemRec>(mailer.board, settings.unlistedTemplate);
    if (!system) return std::nullopt;
    Mailer_Note(kTextUnlisted, remote.addresses);
    const bool numeric = !remote.addresses.empty() && Str_IsDigit(remote.addresses.front());
    // The format is set to FidoFts below, and this way the addresses start with a digit even when
    // the caller's do not.
    system->addresses = numeric ? remote.addresses : "1:1/1.1";
    system->netName = addresses.empty() ? "" : addresses.back();
    system->description = remote.sysop;
    system->sysops.front() = remote.sysop;
    // Emsi_BuildDat fills the reply from this record, so the template's own password would go out
    // to a stranger if it stayed.
    system->password = {};
    system->format = NetcallFormat::FidoFts;
    system->unlisted = true;
    return system;
}

std::string Emsi_ProtocolList(const Board& board, const SystemRec& system) {
    // A number below 1 in the record counts as protocol 1.
    const std::int32_t own = std::max(system.phones.front().protocol.get(), 1);
    // Sorted with the highest rank first: "Hydra;20" goes in front of "Zmodem;5", whatever their
    // numbers.
    std::map<int, std::string, std::greater<>> ranked;
    std::string unranked;
    const std::int32_t count = Xfer_ProtocolCount(board);
    for (std::int32_t number = 1; number <= count; ++number) {
        const std::string code = MailProtocolCode(board, number);
        // The system's own protocol leads the list below and would otherwise be named twice.
        if (number == own || code.empty()) continue;
        const std::string name = ProtocolName(board, number);
        const std::size_t mark = name.find(';');
        // A name without ";" gets rank 0. Like those with a rank outside 1 to 99, it goes to the
        // end of the list in the order of the protocol numbers.
        const int rank = mark == std::string::npos ? 0 : Str_TextToLong(name.substr(mark + 1));
        if (rank >= 1 && rank <= kHighestRank) {
            ranked[rank] = Str_Left(code, 10);
        } else {
            unranked += code + ',';
        }
    }
    std::string list = MailProtocolCode(board, own);
    if (!list.empty()) list += ',';
    for (const auto& [rank, code] : ranked) list += code + ',';
    list += unranked;
    return list.empty() ? std::string(kNoCommonProtocol) : list;
}

std::string Emsi_ChooseProtocol(const Board& board, SystemRec& system, std::string_view compatibility) {
    // Whole codes, so that ZMO is not found in ZMODEM; and a peer's full names as their codes.
    std::vector<std::string> offered = Str_Split(compatibility, ',');
    std::ranges::transform(offered, offered.begin(), EmsiCode);
    // Returns before the record is touched, so its protocol number stays as it was.
    if (std::ranges::count(offered, kNoCommonProtocol) > 0) return std::string(kNoCommonProtocol);
    Le32& protocol = system.phones.front().protocol;
    const std::string own = MailProtocolCode(board, protocol);
    // The code has a comma here but none when it is chosen below. BuildDat takes both, and "NCP"
    // comes back bare, so callers can compare with it.
    if (!own.empty() && std::ranges::count(offered, own) > 0) return own + ',';

    // The zero stays in the record when nothing matches.
    protocol = 0;
    std::string chosen(kNoCommonProtocol);
    auto earliest = offered.end();
    const std::int32_t count = Xfer_ProtocolCount(board);
    for (std::int32_t number = 1; number <= count; ++number) {
        const std::string code = MailProtocolCode(board, number);
        if (code.empty()) continue;
        // The peer's order decides, not ours. For "HYD,ZMO", with our 1 being ZMO and 2 being HYD,
        // the first pass takes ZMO and the second replaces it with HYD. No match gives end(),
        // which is not below `earliest`.
        if (const auto position = std::ranges::find(offered, code); position < earliest) {
            earliest = position;
            chosen = code;
            protocol = number;
        }
    }
    return chosen;
}

}  // namespace vlm
