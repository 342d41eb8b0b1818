// The settings of the mailer, the packer and the addressing of mail.
#pragma once

#include <array>

#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

// Record 1 of NETSORT.DAT.
struct NetSortRec {
    static constexpr DbFileId kFile = DbFileId::NetSort;
    static const FieldTable& Fields();

    Reserved<140> reservedA{};
    Flag acceptUnknownDomains;
    Le32 domainTable;
    Reserved<1102> reservedB{};
    PString<80> requestDirsFile;
    Reserved<35> reservedC{};
    Flag wholeAddressFirst;
    Reserved<43> reservedD{};
    PString<12> queueFile;  // a name in the spool directory
    Reserved<71> reservedE{};
};
VLM_LAYOUT(NetSortRec, 1491, VLM_AT(140, acceptUnknownDomains), VLM_AT(141, domainTable), VLM_AT(1247, requestDirsFile),
           VLM_AT(1363, wholeAddressFirst), VLM_AT(1407, queueFile));

// How one port answers and makes calls: record 1 of MAILER.<nn>.
struct MailerRec {
    static constexpr DbFileId kFile = DbFileId::Mailer;
    static const FieldTable& Fields();

    Le32 lastDailyReset;  // midnight of that day
    Reserved<56> reservedA{};
    WeekTimes callStart{};
    WeekTimes callEnd{};
    Reserved<1020> reservedB{};
    PString<30> phone;
    PString<80> firstEmsiFlags;
    PString<80> secondEmsiFlags;
    Reserved<162> reservedC{};
    Le32 requestMaxKb;
    Le32 requestMaxMinutes;
    Le32 requestMaxFiles;
    Le32 requestMinSpeed;
    Reserved<81> reservedD{};
    PString<80> requestNamesFile;
    Flag requestsOn;
    Flag requestsRestricted;
    Reserved<2> reservedE{};
    Flag acceptUnlisted;
    Reserved<2> reservedF{};
    Flag acceptCallers;
    Reserved<4> reservedG{};
    Le32 modemInitMinutes;  // 0: never
    Reserved<4> reservedH{};
    Le32 minSpeed;
    Reserved<82> reservedI{};
    PString<80> tooSlowFile;
    Reserved<1> reservedJ{};
    PString<80> refusedFile;
    Reserved<21> reservedK{};
    PString<80> tooSlowLine;
    Reserved<102> reservedL{};
    PString<80> refusedLine;
    Reserved<382> reservedM{};
    Le32 maxBufferSize;  // bytes
    Reserved<4> reservedN{};
    Flag emsiOn;
    PString<120> fidoAddress;
    Le32 unlistedTemplate;  // a record of SYSTEME.STD
    Reserved<2> reservedO{};
};
VLM_LAYOUT(MailerRec, 2741, VLM_AT(0, lastDailyReset), VLM_AT(60, callStart), VLM_AT(88, callEnd), VLM_AT(1136, phone),
           VLM_AT(1167, firstEmsiFlags), VLM_AT(1248, secondEmsiFlags), VLM_AT(1491, requestMaxKb),
           VLM_AT(1495, requestMaxMinutes), VLM_AT(1499, requestMaxFiles), VLM_AT(1503, requestMinSpeed),
           VLM_AT(1588, requestNamesFile), VLM_AT(1669, requestsOn), VLM_AT(1670, requestsRestricted),
           VLM_AT(1673, acceptUnlisted), VLM_AT(1676, acceptCallers), VLM_AT(1681, modemInitMinutes),
           VLM_AT(1689, minSpeed), VLM_AT(1775, tooSlowFile), VLM_AT(1857, refusedFile), VLM_AT(1959, tooSlowLine),
           VLM_AT(2142, refusedLine), VLM_AT(2605, maxBufferSize), VLM_AT(2613, emsiOn), VLM_AT(2614, fidoAddress),
           VLM_AT(2735, unlistedTemplate));

// The sizes of the domain database and the terms for domains that it lacks: record 1 of DOMAIN.DAT.
struct DomainConfigRec {
    static constexpr DbFileId kFile = DbFileId::Domain;
    static const FieldTable& Fields();

    Le32 bufferSize;
    Le32 hashSize;  // in units of 1024 buckets
    Le32 parts;
    Le32 baseCost;
    Le32 costPerKb;
    Reserved<16> reserved{};
    Le32 sizeLimit;
};
VLM_LAYOUT(DomainConfigRec, 40, VLM_AT(0, bufferSize), VLM_AT(4, hashSize), VLM_AT(8, parts), VLM_AT(12, baseCost),
           VLM_AT(16, costPerKb), VLM_AT(36, sizeLimit));

// Record 1 of MSGID.DAT, kept for the spooler.
struct MsgIdRec {
    static constexpr DbFileId kFile = DbFileId::MsgId;
    static const FieldTable& Fields();

    PString<20> text;
};
VLM_LAYOUT(MsgIdRec, 21, VLM_AT(0, text));

// A program that reaches a system in place of dialling it: a record of EXTCALL.DAT.
struct ExtCallRec {
    static constexpr DbFileId kFile = DbFileId::ExtCall;
    static const FieldTable& Fields();

    PString<20> name;
    PString<80> command;
    Le32 memory;
    Le32 successExitCode;
    PString<80> successFile;
    Flag checkExitCode;
};
VLM_LAYOUT(ExtCallRec, 192, VLM_AT(0, name), VLM_AT(21, command), VLM_AT(102, memory), VLM_AT(106, successExitCode),
           VLM_AT(110, successFile), VLM_AT(191, checkExitCode));

// What a net system pays: a record of SYS_COST.DAT. The mail rates are per kilobyte, and "sent" is what
// is packed for the system.
struct SysCostRec {
    static constexpr DbFileId kFile = DbFileId::SysCost;
    static const FieldTable& Fields();

    PString<20> title;
    PString<20> name;
    Le32 normalReceived;
    Le32 normalSent;
    Le32 privateReceived;
    Le32 privateSent;
    Le32 expressReceived;
    Le32 expressSent;
    Le32 directReceived;
    Le32 directSent;
    Le32 filesSent;
    Le32 minuteReceiving;
    Le32 minuteSending;
    Le32 minuteOther;
    Reserved<29> reservedA{};
    Le32 perCall;
    std::array<Le32, 2> extraRates{};
    Le32 minimum;
    Reserved<132> reservedB{};
};
VLM_LAYOUT(SysCostRec, 267, VLM_AT(0, title), VLM_AT(21, name), VLM_AT(42, normalReceived), VLM_AT(46, normalSent),
           VLM_AT(50, privateReceived), VLM_AT(54, privateSent), VLM_AT(58, expressReceived), VLM_AT(62, expressSent),
           VLM_AT(66, directReceived), VLM_AT(70, directSent), VLM_AT(74, filesSent), VLM_AT(78, minuteReceiving),
           VLM_AT(82, minuteSending), VLM_AT(86, minuteOther), VLM_AT(119, perCall), VLM_AT(123, extraRates),
           VLM_AT(131, minimum));

}  // namespace vlm
