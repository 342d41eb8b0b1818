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

std::string UpTo(char mark, std::string_view text) { return std::string(text.substr(0, text.find(mark))); }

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
        return Str_Trim((akas.empty() ? "" : Str_Trim(akas.front())) + ' ' + mailer.settings.fidoAddress.str());
    }
    std::vector<std::string> addresses = Str_Words(board.globData.domains);
    for (std::string& address : addresses) address.insert(0, board.globData.boxName.str() + '.');
    return Str_Upper(Str_Join(addresses, " "));
}

std::string ExtraFlags(const MailerRec& settings) {
    const auto& flags = settings.secondEmsiFlags.empty() ? settings.firstEmsiFlags : settings.secondEmsiFlags;
    return flags.empty() ? "" : ',' + flags.str();
}

// Takes the next field off the front; empty when none is left.
std::string TakeField(std::string_view& rest, int most) {
    const std::size_t end = rest.find('}');
    std::string_view field = rest.substr(0, end == std::string_view::npos ? 0 : end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    field.remove_prefix(field.find('{') + 1);
    return Str_Left(field, most);
}

PollKind PickUpOf(std::string_view linkCodes, Side side) {
    const auto has = [linkCodes](std::string_view code) { return Str_Contains(linkCodes, code); };
    if (side == Side::Calling) return has("HAT") || has("HXT") ? PollKind::ReceiveMail : PollKind::Mail;
    if (has("PUA") || has("PUP")) return PollKind::Mail;
    if (has("PPA")) return PollKind::SendPrivate;
    if (has("PNA")) return PollKind::SendNews;
    return has("NPU") ? PollKind::ReceiveMail : PollKind::Mail;
}

void ReadIdent(std::string_view ident, EmsiRemoteRec& remote) {
    std::vector<std::string> items = Str_Split(ident, ']');
    for (std::string& item : items) Str_RemoveChars("[", item);
    items.resize(4);
    remote.systemName = Str_Left(items[0], 40);
    remote.location = Str_Left(items[1], 80);
    remote.sysop = Str_Left(items[2], 80);
    remote.phone = Str_Left(items[3], 30);
}

bool HasDomainAddress(const Board& board, const SystemRec& system, std::string address) {
    if (!Str_Contains(address, ".")) address += '.' + Mailer_DefaultDomain(board);
    std::string prefix = UpTo('.', address) + '.';
    if (system.localSysop) prefix += board.globData.boxName.str() + '.';
    return std::ranges::any_of(Str_Words(system.addresses.empty() ? board.globData.domains : system.addresses),
                               [&](const std::string& domain) { return Str_EqualNoCase(prefix + domain, address); });
}

// Without its network, and a Fido address in one spelling.
std::string Canonical(std::string_view address) {
    const std::string bare = Str_Upper(UpTo('@', address));
    const auto fido = FidoAddr_Parse(bare);
    return fido && FidoAddr_ToText(fido.address) + ".0" == bare ? FidoAddr_ToText(fido.address) : bare;
}

std::optional<SystemRec> FindListed(const Mailer& mailer, const std::vector<std::string>& addresses) {
    SystemDb& systems = *mailer.databases.systems;
    for (const std::string& address : addresses) {
        auto system = Sys_ReadAny(systems, UpTo('.', address));
        if (system && HasDomainAddress(mailer.board, *system, address)) return system;
    }
    const std::vector<SystemRec> all = Sys_ReadAll(systems);
    for (const std::string& address : addresses) {
        const std::string wanted = Canonical(address);
        for (const SystemRec& system : all) {
            const std::vector<std::string> own = Str_Words(system.addresses);
            if (!wanted.empty() && std::ranges::count(own, wanted, Canonical) > 0) return system;
        }
    }
    return std::nullopt;
}

std::string ProtocolName(const Board& board, std::int32_t number) {
    const auto protocol = Xfer_ReadProtocol(board, number, ProtocolFile::Port);
    return protocol ? protocol->name.str() : "";
}

}  // namespace

std::uint16_t Emsi_Crc16(std::string_view bytes) {
    constexpr unsigned kPolynomial = 0x1021;
    unsigned crc = 0;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned>(static_cast<Byte>(byte)) << 8;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) != 0 ? crc << 1 ^ kPolynomial : crc << 1;
    }
    return static_cast<std::uint16_t>(crc);
}

std::string Emsi_BuildDat(const Mailer& mailer, const SystemRec& system, PollKind poll, std::string_view protocols,
                          Side side) {
    const GlobDataRec& box = mailer.board.globData;
    std::string compatibility(protocols);
    if (!compatibility.empty() && !compatibility.ends_with(',')) compatibility += ',';
    if (!mailer.settings.requestsOn) compatibility += "NRQ,";

    std::string data = "{EMSI}{" + OwnAddresses(mailer, system) + "}{" + Str_Upper(system.password) + "}{8N1" +
                       (side == Side::Calling ? LinkCode(system, poll) : "") + "}{" + compatibility +
                       "ARC,XMA,FNC}{}{Velmora}{2.0}{" + Mailer_SerialNumber(mailer.board) + "}{IDENT}{[" +
                       box.boxName.str() + "][" + box.location.str() + "][" + box.sysopName.str() + "][" +
                       mailer.settings.phone.str() + "][9600][XW" + ExtraFlags(mailer.settings) + "]}";
    std::ranges::replace_if(
        data, [](char character) { return static_cast<Byte>(character) >= 0x80; }, '?');
    return "EMSI_DAT" + Str_HexWord(static_cast<std::uint16_t>(data.size())) + data;
}

std::optional<EmsiRemoteRec> Emsi_ParseDat(std::string_view data, Side side) {
    if (TakeField(data, 255) != "EMSI") return std::nullopt;
    EmsiRemoteRec remote;
    remote.addresses = TakeField(data, 255);
    remote.password = TakeField(data, 10);
    const std::string linkCodes = TakeField(data, 100);
    remote.pickUp = PickUpOf(linkCodes, side);
    remote.takesRequestsNow = side == Side::Answering || !Str_Contains(linkCodes, "HRQ");
    remote.compatibility = TakeField(data, 255);
    remote.allowsRequests = !Str_Contains(remote.compatibility, "NRQ");
    TakeField(data, 0);  // the product code
    remote.mailer = TakeField(data, 40);
    remote.mailer += ' ' + TakeField(data, 20);
    remote.mailer += '/' + TakeField(data, 20);
    while (!data.empty()) {
        if (TakeField(data, 30) == "IDENT") ReadIdent(TakeField(data, 255), remote);
    }
    return remote;
}

std::string Emsi_WithoutPassword(std::string_view packet) {
    std::vector<std::string> fields = Str_Split(packet, '}');
    if (fields.size() > 2) fields[2] = "{";
    return Str_Join(fields, "}");
}

std::optional<SystemRec> Emsi_IdentifyRemote(const Mailer& mailer, const EmsiRemoteRec& remote) {
    const std::vector<std::string> addresses = Str_Words(remote.addresses);
    if (auto listed = FindListed(mailer, addresses)) return listed;

    const MailerRec& settings = mailer.settings;
    if (!settings.acceptUnlisted && settings.requestsRestricted) return std::nullopt;
    auto system = DbFile_Read<SystemRec>(mailer.board, settings.unlistedTemplate);
    if (!system) return std::nullopt;
    Mailer_Note(kTextUnlisted, remote.addresses);
    const bool numeric = !remote.addresses.empty() && Str_IsDigit(remote.addresses.front());
    system->addresses = numeric ? remote.addresses : "1:1/1.1";
    system->netName = addresses.empty() ? "" : addresses.back();
    system->description = remote.sysop;
    system->sysops.front() = remote.sysop;
    system->password = {};
    system->format = NetcallFormat::FidoFts;
    system->unlisted = true;
    return system;
}

std::string Emsi_ProtocolList(const Board& board, const SystemRec& system) {
    const std::int32_t own = std::max(system.phones.front().protocol.get(), 1);
    std::map<int, std::string, std::greater<>> ranked;
    std::string unranked;
    const std::int32_t count = Xfer_ProtocolCount(board);
    for (std::int32_t number = 1; number <= count; ++number) {
        const std::string name = ProtocolName(board, number);
        const std::string bare = UpTo(';', name);
        if (number == own || bare.empty()) continue;
        const int rank = bare == name ? 0 : Str_TextToLong(name.substr(bare.size() + 1));
        if (rank >= 1 && rank <= kHighestRank) {
            ranked[rank] = Str_Left(bare, 10);
        } else {
            unranked += bare + ',';
        }
    }
    std::string list = UpTo(';', ProtocolName(board, own));
    if (!list.empty()) list += ',';
    for (const auto& [rank, name] : ranked) list += name + ',';
    list += unranked;
    return list.empty() ? std::string(kNoCommonProtocol) : list;
}

std::string Emsi_ChooseProtocol(const Board& board, SystemRec& system, std::string_view compatibility) {
    Le32& protocol = system.phones.front().protocol;
    if (const std::string own = ProtocolName(board, protocol); !own.empty()) return UpTo(';', own) + ',';

    protocol = 0;
    std::string chosen(kNoCommonProtocol);
    std::size_t earliest = std::string_view::npos;
    const std::int32_t count = Xfer_ProtocolCount(board);
    for (std::int32_t number = 1; number <= count; ++number) {
        const std::string name = UpTo(';', ProtocolName(board, number));
        if (const auto position = Str_Search(compatibility, name); position && *position < earliest) {
            earliest = *position;
            chosen = name;
            protocol = number;
        }
    }
    return chosen;
}

}  // namespace vlm
