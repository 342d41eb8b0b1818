/*
 * Turns a download item into one line of text and back again, so that an offer can be booked from
 * its list later; both directions share the column widths below, and a change to one must be
 * matched in the other.
 */
#include "boardui/transfers/download_list.h"

#include <array>

#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr int kEntryWidth = 9;
constexpr int kAreaWidth = 8;
constexpr int kNameWidth = 12;
constexpr int kCostWidth = 11;
constexpr int kCreditWidth = 10;
constexpr int kSizeWidth = 9;
constexpr int kAccountWidth = 8;

}  // namespace

std::string DownloadList_Line(const DownloadItem& item) {
    const std::array fields{Str_LongToZeroText(item.entry, kEntryWidth),
                            Str_PadLeft(Str_LongToZeroText(item.area, kAreaWidth), kAreaWidth),
                            Str_FixWidth(item.name, kNameWidth),
                            Str_PadLeft(Str_FixedToText(item.cost), kCostWidth),
                            Str_LongToWidth(item.credit, kCreditWidth),
                            Str_LongToWidth(item.size, kSizeWidth),
                            Str_LongToZeroText(item.account, kAccountWidth)};
    return Str_Join(fields, " ");
}

DownloadItem DownloadList_Parse(std::string_view line) {
    // Columns count from 1: the entry fills 1 to 9 and a blank takes 10, so the area begins at 9 +
    // 2 = 11 and the name at 11 + 8 + 1 = 20.
    constexpr int kAreaColumn = kEntryWidth + 2;
    constexpr int kNameColumn = kAreaColumn + kAreaWidth + 1;
    // A very large amount overruns its columns, so the amounts are read as words.
    const std::string amounts = Str_Copy(line, kNameColumn + kNameWidth, kMaxText);
    // Entry, area and name are cut out by column, so a blank name does not shift the fields behind
    // it.
    return {.area = Str_TextToLong(Str_Copy(line, kAreaColumn, kAreaWidth)),
            .entry = Str_TextToLong(Str_Left(line, kEntryWidth)),
            .name = Str_Trim(Str_Copy(line, kNameColumn, kNameWidth)),
            .cost = Str_TextToFixed(Str_ExtractWord(1, amounts)),
            .credit = Str_TextToLong(Str_ExtractWord(2, amounts)),
            .size = Str_TextToLong(Str_ExtractWord(3, amounts)),
            .account = Str_TextToLong(Str_ExtractWord(4, amounts))};
}

}  // namespace vlm
