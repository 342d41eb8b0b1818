// The small tables that callers choose from and the sysop edits.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/records/record_types.h"
#include "foundation/util/stored.h"

namespace vlm {

// An archiver: a record of ARCER.DAT or ARCER.<nn>.
struct PackerRec {
    static constexpr DbFileId kFile = DbFileId::Packer;
    static const FieldTable& Fields();

    PString<40> name;
    PString<40> freeText;
    PString<1> key;
    PString<3> extension;  // without the point
    Le32 memory;
    Reserved<4> reservedA{};
    PString<80> unpackCommand;
    PString<80> unpackWithPathCommand;
    PString<80> packCommand;
    PString<80> packAndDeleteCommand;
    PString<80> listCommand;
    PString<80> singleCommand;
    Flag releaseInterrupt;
    Flag suspendPort;
    Flag useSingleCommand;
    Flag forCallers;
    Reserved<144> reservedB{};
};
VLM_LAYOUT(PackerRec, 730, VLM_AT(0, name), VLM_AT(41, freeText), VLM_AT(82, key), VLM_AT(84, extension),
           VLM_AT(88, memory), VLM_AT(96, unpackCommand), VLM_AT(177, unpackWithPathCommand), VLM_AT(258, packCommand),
           VLM_AT(339, packAndDeleteCommand), VLM_AT(420, listCommand), VLM_AT(501, singleCommand),
           VLM_AT(582, releaseInterrupt), VLM_AT(583, suspendPort), VLM_AT(584, useSingleCommand),
           VLM_AT(585, forCallers));

enum class DropFileKind : std::int32_t { None, VlmInfo, DorInfo, GtUser, PcBoard, CallInfo, DoorSys };

// A door: a record of EXTERNAL.DAT or EXTERNAL.<nn>.
struct DoorRec {
    static constexpr DbFileId kFile = DbFileId::Door;
    static const FieldTable& Fields();

    PString<40> name;
    PString<20> password;
    PString<1> key;
    Le32 memory;
    Le32 level;
    PString<80> remoteCommand;
    PString<80> localCommand;
    PString<80> batchCommand;
    Le<DropFileKind> dropFile;
    AccessMasks masks{};
    Flag spareFlag;
    Flag useBatchCommand;
    Flag enabled;
    Flag spareRunFlag;
    Flag releaseInterrupt;
    Flag suspendPort;
    Reserved<128> reserved{};
};
VLM_LAYOUT(DoorRec, 469, VLM_AT(0, name), VLM_AT(41, password), VLM_AT(62, key), VLM_AT(64, memory), VLM_AT(68, level),
           VLM_AT(72, remoteCommand), VLM_AT(153, localCommand), VLM_AT(234, batchCommand), VLM_AT(315, dropFile),
           VLM_AT(319, masks), VLM_AT(335, spareFlag), VLM_AT(336, useBatchCommand), VLM_AT(337, enabled),
           VLM_AT(338, spareRunFlag), VLM_AT(339, releaseInterrupt), VLM_AT(340, suspendPort));

// A record of LANGUAGE.DAT; its place in the file is the language's number.
struct LanguageRec {
    static constexpr DbFileId kFile = DbFileId::Language;
    static const FieldTable& Fields();

    Flag inUse;
    PString<40> name;
    PString<12> resourceName;
    PString<80> scriptDir;  // also command files and window definitions
    PString<80> spareDir;
    PString<80> resourceDir;
    PString<80> displayDir;
    PString<80> helpDir;
    PString<80> ripDir;
    PString<80> iconDir;
};
VLM_LAYOUT(LanguageRec, 622, VLM_AT(0, inUse), VLM_AT(1, name), VLM_AT(42, resourceName), VLM_AT(55, scriptDir),
           VLM_AT(136, spareDir), VLM_AT(217, resourceDir), VLM_AT(298, displayDir), VLM_AT(379, helpDir),
           VLM_AT(460, ripDir), VLM_AT(541, iconDir));

// A record of CHARSET.DAT.
struct CharsetRec {
    static constexpr DbFileId kFile = DbFileId::Charset;
    static const FieldTable& Fields();

    std::array<PString<10>, 5> names{};  // shown joined by blanks
    Reserved<41> reserved{};
    std::array<Byte, 256> input{};  // the caller's byte to code page 437
    std::array<Byte, 256> output{};
};
VLM_LAYOUT(CharsetRec, 608, VLM_AT(0, names), VLM_AT(96, input), VLM_AT(352, output));

enum class CdCheckMode : Byte { Ever, Detect, Time, Never };

// A CD-ROM volume: a record of CDROM.DAT.
struct CdRomRec {
    static constexpr DbFileId kFile = DbFileId::CdRom;
    static const FieldTable& Fields();

    Flag spareFlag;
    PString<60> name;  // empty: a free record
    PString<80> rootDir;
    Le32 number;  // what its areas carry in cdNumber
    CdCheckMode checkMode{};
    Flag active;
    Le32 windowStart;
    Le32 windowEnd;
    LeU32 days;
    Le32 signatureSize;
    Le32 signatureCrc;
    Le32 signatureFiles;
    Le32 signatureDirs;
    Reserved<128> reserved{};
};
VLM_LAYOUT(CdRomRec, 305, VLM_AT(0, spareFlag), VLM_AT(1, name), VLM_AT(62, rootDir), VLM_AT(143, number),
           VLM_AT(147, checkMode), VLM_AT(148, active), VLM_AT(149, windowStart), VLM_AT(153, windowEnd),
           VLM_AT(157, days), VLM_AT(161, signatureSize), VLM_AT(165, signatureCrc), VLM_AT(169, signatureFiles),
           VLM_AT(173, signatureDirs));

// A record of ZADOREV.DAT; its place in the file is the channel's number.
struct ChatChannelRec {
    static constexpr DbFileId kFile = DbFileId::ChatChannel;
    static const FieldTable& Fields();

    Flag inUse;
    PString<20> name;
    Byte number = 0;
    PString<40> owner;
    Byte ownerPort = 0;  // 0: none
    Flag isPrivate;
    PString<10> password;
    Le32 created;
    Flag hidden;
    Byte level = 0;
    Flag admitsGuests;
};
VLM_LAYOUT(ChatChannelRec, 84, VLM_AT(0, inUse), VLM_AT(1, name), VLM_AT(22, number), VLM_AT(23, owner),
           VLM_AT(64, ownerPort), VLM_AT(65, isPrivate), VLM_AT(66, password), VLM_AT(77, created), VLM_AT(81, hidden),
           VLM_AT(82, level), VLM_AT(83, admitsGuests));

// A record of FKEY.DAT.
struct FunctionKeyRec {
    static constexpr DbFileId kFile = DbFileId::FunctionKey;
    static const FieldTable& Fields();

    PString<40> name;
    PString<80> command;
    Le32 memory;
};
VLM_LAYOUT(FunctionKeyRec, 126, VLM_AT(0, name), VLM_AT(41, command), VLM_AT(122, memory));

// What the sysop calls the 128 access flags: record 1 of USER.FLG or AREAS.FLG.
struct FlagNamesRec {
    static const FieldTable& Fields();

    std::array<PString<15>, 128> names{};
};
VLM_LAYOUT(FlagNamesRec, 2048, VLM_AT(0, names));

}  // namespace vlm
