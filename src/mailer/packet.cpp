/*
 * Builds the messages that the mailer itself sends: Fido packets and ZConnect messages.
 * Fido_WriteToSysop composes a message, takes a fresh file name from Pkt_NewName and lets
 * Pkt_AppendMessage write the packet. Pkt_AppendMessage reads a packet whole, cuts off its end
 * mark, adds the message and a new end mark and writes everything back. Fido_MakeZeroPacket takes
 * the same path without a text, which gives a packet without messages. The two header structs are
 * written out byte for byte, so their layout is the file format.
 */
#include "mailer/packet.h"

#include <array>
#include <utility>

#include "areas/address.h"
#include "areas/fido/msg_strings.h"
#include "foundation/io/dos_files.h"
#include "foundation/io/file_copy.h"
#include "foundation/records/board.h"
#include "foundation/records/mail_recs.h"
#include "foundation/records/system_rec.h"
#include "foundation/util/crc32.h"
#include "foundation/util/dates.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/clock.h"

namespace vlm {
namespace {

using namespace std::string_view_literals;

constexpr auto kTextNoPacket = TextId{35562};
constexpr std::string_view kEndOfPacket = "\0\0"sv;

struct PacketHeader {
    LeU16 originNode;
    LeU16 destinationNode;
    LeU16 year;
    LeU16 month;  // from 0
    LeU16 day;
    LeU16 hour;
    LeU16 minute;
    LeU16 second;
    LeU16 hundredths;
    LeU16 packetType = 2;
    LeU16 originNet;
    LeU16 destinationNet;
    Byte productCode = 0;
    Byte serialNumber = 0;
    std::array<char, 8> password{};
    LeU16 originZone;
    LeU16 destinationZone;
    LeU16 auxiliaryNet;
    // The capabilities word below with its bytes swapped: 0x0001 becomes 0x0100. Readers of
    // FSC-0039 packets compare the two, so they must change together.
    LeU16 swappedCapabilities = 0x0100;
    Byte productCodeHigh = 0;
    Byte minorRevision = 1;
    LeU16 capabilities = 1;
    LeU16 originZoneCopy;
    LeU16 destinationZoneCopy;
    LeU16 originPoint;
    LeU16 destinationPoint;
    LeU32 productData;
};
// Stops the build if a changed field moves the others. Such a shift would garble the packet for
// the other side.
VLM_LAYOUT(PacketHeader, 58, VLM_AT(18, packetType), VLM_AT(26, password), VLM_AT(44, capabilities));

struct PackedMessageHeader {
    LeU16 messageType = 2;
    LeU16 originNode;
    LeU16 destinationNode;
    LeU16 originNet;
    LeU16 destinationNet;
    LeU16 attributes = 0x0001;  // private
    LeU16 cost;
};
VLM_LAYOUT(PackedMessageHeader, 14, VLM_AT(10, attributes));

// The month counts from 0, so March goes out as 2. For the hundredths, 12345 milliseconds leave
// 345 after the remainder, and then 34.
std::string Pkt_WriteHeader(const FidoAddr& from, const FidoAddr& to, std::string_view password) {
    const DateTime now = Date_Decode(Date_Now());
    const auto word = [](auto value) { return static_cast<std::uint16_t>(value); };
    PacketHeader header{.originNode = from.node,
                        .destinationNode = to.node,
                        .year = word(now.year),
                        .month = word(now.month - 1),
                        .day = word(now.day),
                        .hour = word(now.hour),
                        .minute = word(now.minute),
                        .second = word(now.second),
                        .hundredths = word(platform::LocalTime().count() % 1000 / 10),
                        .originNet = from.net,
                        .destinationNet = to.net,
                        .originZone = from.zone,
                        .destinationZone = to.zone,
                        .originZoneCopy = from.zone,
                        .destinationZoneCopy = to.zone,
                        .originPoint = from.point,
                        .destinationPoint = to.point};
    // Copies at most eight characters. A shorter password leaves zero bytes behind it, and one of
    // eight has no end mark.
    password.copy(header.password.data(), header.password.size());
    return Record_Bytes(header);
}

std::string Pkt_MsgHeader(const FidoAddr& from, const FidoAddr& to) {
    return Record_Bytes(PackedMessageHeader{
        .originNode = from.node, .destinationNode = to.node, .originNet = from.net, .destinationNet = to.net});
}

// FTS-0001 gives the date a fixed 20 bytes, counting the zero byte that PackedMessage adds. The
// leading zeros and the two spaces before the time are therefore part of the format.
std::string Pkt_DateText(Seconds time) {
    const DateTime date = Date_Decode(time);
    return Str_LongToZeroText(date.day, 2) + ' ' + std::string(MsgStr_MonthName(date.month)) + ' ' +
           Str_LongToZeroText(date.year, 2) + "  " + Date_SecsToTimeText(time);
}

std::string KludgeLines(const FidoAddr& from, const FidoAddr& to, Seconds now) {
    std::string lines;
    // A control line starts with the byte 1 and ends with a carriage return. Without the first
    // byte it would show up as text of the message.
    const auto add = [&lines](const std::string& line) { lines += '\x01' + line + '\r'; };
    // INTL names the destination first and the sender second, the other way round from this
    // function's parameters.
    if (from.zone != to.zone) add("INTL " + FidoAddr_ToText(to) + ' ' + FidoAddr_ToText(from));
    // The message header has no room for points, so they travel in these lines. Point 0 is the
    // node itself and needs none.
    if (from.point != 0) add("FMPT " + Str_LongToText(from.point));
    if (to.point != 0) add("TOPT " + Str_LongToText(to.point));
    add("MSGID: " + FidoAddr_ToText(from) + ' ' + Str_HexLong(static_cast<std::uint32_t>(now)));
    add("PID: DOS/Velmora BBS V2.0");
    return lines;
}

// Without the zero byte that ends its text.
std::string PackedMessage(const FidoRecipient& from, const FidoRecipient& to, std::string_view subject,
                          std::string_view text) {
    // With their zero bytes the names fill at most 36 bytes and the subject 72, the limits of
    // FTS-0001.
    constexpr int kLongestName = 35;
    constexpr int kLongestSubject = 71;
    // DOS text files may end in this end-of-file mark, which does not belong in a message.
    if (text.ends_with('\x1A')) text.remove_suffix(1);
    const Seconds now = Date_Now();
    // The zero bytes are added as characters. Written as the string "\0" they would add nothing,
    // and the fields would run together.
    return Pkt_MsgHeader(from.address, to.address) + Pkt_DateText(now) + '\0' + Str_Left(to.name, kLongestName) + '\0' +
           Str_Left(from.name, kLongestName) + '\0' + Str_Left(subject, kLongestSubject) + '\0' +
           KludgeLines(from.address, to.address, now) + std::string(text);
}

// Takes the first address of a list without its domain: 2:240/1.5@fidonet gives 2:240/1.5. Without
// an @ the whole word stays.
std::string MainAddress(std::string_view addresses) {
    const std::string first = Str_ExtractWord(1, addresses);
    return first.substr(0, first.find('@'));
}

}  // namespace

std::string Pkt_NewName(std::string_view directory, std::string_view maker) {
    constexpr int kMostTaken = 1000;
    const auto now = static_cast<std::uint32_t>(platform::LocalToUnix(platform::LocalSeconds()));
    std::string stamp(maker);
    // Puts the four bytes of the time behind the maker, the lowest first.
    for (int shift = 0; shift < 32; shift += 8) stamp += static_cast<char>(now >> shift);
    // Behind the same maker, no two seconds give the same CRC: they differ in 32 bits at most.
    std::uint32_t number = Str_Crc32(stamp);
    std::string name;
    // A taken name moves on to the next number. After 1000 taken names the last one tried is
    // returned although it exists.
    for (int taken = 0; taken < kMostTaken; ++taken, ++number) {
        name = std::string(directory) + Str_HexLong(number) + ".PKT";
        if (!Dos_FileExists(name)) break;
    }
    return name;
}

bool Pkt_AppendMessage(const OwnMessage& message, std::string_view password, const std::string& name) {
    const auto from = Addr_ParseFido(message.sender);
    const auto to = Addr_ParseFido(message.recipient);
    if (!from || !to) return false;

    // A missing packet counts as an empty one and gets a header below. One that exists but cannot
    // be read is left as it is.
    auto packet = Dos_FileExists(name) ? Dos_ReadWholeFile(name) : "";
    if (!packet) return false;
    if (packet->size() < sizeof(PacketHeader)) packet = Pkt_WriteHeader(from->address, to->address, password);
    // A packet without messages may end in three zero bytes, not two.
    const bool hasMessages = packet->size() > sizeof(PacketHeader) + sizeof(PackedMessageHeader);
    // The limit is 58 + 14 = 72 bytes. A packet of 60 or 61 bytes holds no message and is cut back
    // to its header; a longer one loses just its two end bytes.
    packet->resize(hasMessages ? packet->size() - kEndOfPacket.size() : sizeof(PacketHeader));
    // The zero byte added next ends the text of the message. Without a message it is simply a
    // third zero, and a new packet comes to 61 bytes.
    if (message.text) *packet += PackedMessage(*from, *to, message.subject, *message.text);
    *packet += '\0';
    *packet += kEndOfPacket;
    return Dos_WriteWholeFile(name, *packet);
}

bool Fido_WriteToSysop(const Mailer& mailer, const SystemRec& system, std::string subject,
                       std::optional<std::string> text) {
    const OwnMessage message{"Velmora@" + MainAddress(mailer.settings.fidoAddress),
                             "Sysop@" + MainAddress(system.addresses), std::move(subject), std::move(text)};
    // The port is part of the maker, so two ports that write in the same second start from
    // different names.
    const std::string maker = message.sender + ' ' + Str_LongToText(mailer.board.port);
    if (Pkt_AppendMessage(message, system.password, Pkt_NewName(mailer.board.portData.sendDir, maker))) return true;
    Mailer_Complain(kTextNoPacket, message.sender + " > " + message.recipient);
    return false;
}

void Fido_MakeZeroPacket(const Mailer& mailer, const SystemRec& system) {
    Log_Write("Make zero-byte Fidopacket.....", 2, LogCategory::Netcall);
    // Without a text the subject is not written to the packet. A failure has already been reported
    // by Fido_WriteToSysop.
    static_cast<void>(Fido_WriteToSysop(mailer, system, "no subject", std::nullopt));
}

// Header lines, an empty line and the text, joined by line ends. Nothing follows the text, so LEN
// is its exact size: "Hallo" gives 5, and a missing text gives 0.
bool ZcMsg_Write(const Board& board, const OwnMessage& message, std::string_view fileName) {
    const std::string text = message.text.value_or("");
    const std::string lines[] = {
        "ABS: " + message.sender,
        "EMP: " + message.recipient,
        "BET: " + message.subject,
        "ROT:",
        "MID: " + Addr_MakeMsgId(board),
        "EDA: " + Date_SecsToZConnect(Date_Now(), board.globData.timeZone, board.globData.summerTime),
        "MAILER: [DOS/Velmora V2.0]",
        "LEN: " + Str_LongToText(std::ssize(text)),
        "",
        text,
    };
    return Dos_WriteWholeFile(fileName, Str_Join(lines, "\r\n"));
}

}  // namespace vlm
