/*
 * Ties command codes to what they act on, in two constant tables: one row for each record table
 * with its four commands, and one row for each text file with its group. The two functions hand
 * them out as spans over static storage, so a caller can keep a span for the whole run and has
 * nothing to release. A new table or text needs just a new row, as the array lengths are counted
 * from the rows.
 */
#include "setup/commands.h"

#include <array>

namespace vlm {
namespace {

using enum TextGroup;

// The codes stand in the order add, edit, remove, copy, which is not always ascending: for Packer
// 1102 adds, 1103 edits, 1100 removes and 1101 copies, while AreaTemplate simply runs from 1460 to
// 1463. ExtCall differs from both, with 3007 to edit and 3006 to remove. Copying the pattern of a
// neighbouring row can therefore swap commands.
constexpr auto kTables = std::to_array<TableCommands>({
    {DbFileId::Packer, TableOwner::ChosenPort, 1102, 1103, 1100, 1101},
    {DbFileId::Transfer, TableOwner::ChosenPort, 1202, 1203, 1200, 1201},
    {DbFileId::Door, TableOwner::ChosenPort, 1302, 1303, 1300, 1301},
    {DbFileId::Language, TableOwner::Board, 1312, 1313, 1310, 1311},
    {DbFileId::AreaTemplate, TableOwner::Board, 1460, 1461, 1462, 1463},
    {DbFileId::UserTemplate, TableOwner::Board, 1550, 1551, 1552, 1553},
    {DbFileId::SystemTemplate, TableOwner::Board, 1650, 1651, 1652, 1653},
    {DbFileId::UserTime, TableOwner::Board, 1700, 1701, 1702, 1703},
    {DbFileId::UserRatio, TableOwner::Board, 1711, 1712, 1713, 1714},
    {DbFileId::UserCost, TableOwner::Board, 1721, 1722, 1723, 1724},
    {DbFileId::UserCrunch, TableOwner::Board, 1731, 1732, 1733, 1734},
    {DbFileId::SysCost, TableOwner::Board, 1741, 1742, 1743, 1744},
    {DbFileId::CdRom, TableOwner::Board, 1751, 1752, 1753, 1754},
    {DbFileId::IsdnExt, TableOwner::EditedPort, 1761, 1762, 1763, 1764},
    {DbFileId::ExtCall, TableOwner::Board, 3005, 3007, 3006, 3008},
});

// Neither the code nor the extension tells the group, so it is given in each row: MapErrors has
// 1030 and then 1090 to 1094, and .ZCE files occur in both Refusals and HeaderFaults. The
// extension is part of the name: UNKCOMM.MAP (1090) and UNKCOMM.FIL (1095) are two texts. No code
// and no full name occurs twice.
constexpr auto kTexts = std::to_array<TextCommand>({
    {178, "DOMAIN.CFG", Configuration},   {179, "AUTOAREA.01", Configuration},  {180, "SYSALIAS.CFG", Configuration},
    {181, "NORMAL.ZCH", Configuration},   {182, "HARD.ZCH", Configuration},     {183, "NONE.ZCH", Configuration},
    {184, "AUTOAREA.EXC", Configuration}, {1031, "PM.MAP", MapAnswers},         {1032, "HILFE.MAP", MapAnswers},
    {1033, "THEMEN.MAP", MapAnswers},     {1034, "ADD.MAP", MapAnswers},        {1035, "DEL.MAP", MapAnswers},
    {1036, "LIST.MAP", MapAnswers},       {1037, "INFO.MAP", MapAnswers},       {1038, "HOLD.MAP", MapAnswers},
    {1039, "INHALT.MAP", MapAnswers},     {1040, "REQUEST.MAP", MapAnswers},    {1041, "TRANSFER.MAP", MapAnswers},
    {1042, "ARC.MAP", MapAnswers},        {1030, "NOHOLDFI.MAP", MapErrors},    {1090, "UNKCOMM.MAP", MapErrors},
    {1091, "NOACCESS.MAP", MapErrors},    {1092, "NOLSTUSR.MAP", MapErrors},    {1093, "NOLSTBRT.MAP", MapErrors},
    {1094, "NOLSTSYS.MAP", MapErrors},    {1043, "SEND.FIL", FileServer},       {1044, "FILELIST.FIL", FileServer},
    {1095, "UNKCOMM.FIL", FileServer},    {1096, "NOACCESS.FIL", FileServer},   {1097, "NOTFOUND.FIL", FileServer},
    {1098, "TOBIG.FIL", FileServer},      {1000, "LEN_HEAD.ZCE", Refusals},     {1001, "OLD_DATE.ZCE", Refusals},
    {1002, "FUT_DATE.ZCE", Refusals},     {1003, "MAX_HEAD.ZCE", Refusals},     {1004, "TO_BIG.ZCE", Refusals},
    {1005, "MID_DUPE.ZCE", Refusals},     {1006, "LEVEL.ZCE", Refusals},        {1007, "UNK_AREA.ZCE", Refusals},
    {1008, "HEADERID.ZCE", Refusals},     {1009, "AREA_AT.ZCE", Refusals},      {1010, "UNK_USER.ZCE", Refusals},
    {1011, "UNK_DOMA.ZCE", Refusals},     {1012, "ERROR.ZCE", Refusals},        {1013, "NO_ROUT.ZCE", Refusals},
    {1014, "LEN.ZCE", Refusals},          {1015, "RECURSE.ZCE", Refusals},      {1016, "PM_COST.ZCE", Refusals},
    {1017, "Z38_HEAD.ZCE", HeaderFaults}, {1018, "HEAD_EOF.ZCE", HeaderFaults}, {1019, "MAILINFO.ZCE", HeaderFaults},
    {1020, "ADDR.ZCE", HeaderFaults},     {1021, "GENERAL.ZCE", HeaderFaults},  {1022, "DATE.ZCE", HeaderFaults},
    {1023, "MSGID.ZCE", HeaderFaults},    {1024, "NUMBER.ZCE", HeaderFaults},   {1025, "ROUTE.ZCE", HeaderFaults},
    {1026, "SINGLE.ZCE", HeaderFaults},   {1027, "DUTY.ZCE", HeaderFaults},
});

}  // namespace

std::span<const TableCommands> Commands_Tables() { return kTables; }

std::span<const TextCommand> Commands_Texts() { return kTexts; }

}  // namespace vlm
