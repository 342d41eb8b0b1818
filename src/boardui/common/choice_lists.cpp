/*
 * Builds a list of items, shows it in one or two columns and waits for the key of one of them. The
 * Choose_ functions differ in where their items come from and which they leave out; showing and
 * reading keys is left to Choose. For packers and protocols the caller's stored choice is returned
 * without a list if it is among the items and the caller of the function allows it. An item keeps
 * its record number, so gaps left by skipped records do not shift the result.
 */
#include "boardui/common/choice_lists.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "areas/archiver.h"
#include "comm/modem/transfer.h"
#include "comm/terminal/terminal.h"
#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/records/db_file.h"
#include "foundation/records/table_recs.h"
#include "foundation/records/user_rec.h"
#include "foundation/util/strings.h"

namespace vlm {
namespace {

constexpr auto kAskLanguage = TextId{22100};
constexpr auto kAskProtocol = TextId{22101};
constexpr auto kAskPacker = TextId{22103};
constexpr auto kAskCharset = TextId{22104};
constexpr auto kAskEmulation = TextId{22105};
// The place in this array decides the number given back: the first is 1, the fifth is 5. A new
// order would change what a number means.
constexpr std::array kEmulationNames{TextId{24418}, TextId{24419}, TextId{24420}, TextId{24421}, TextId{24422}};

constexpr int kSecondColumn = 40;
// The bracketed key and the blank take columns 1 to 4, so a name of 35 characters ends in column
// 39, just before the second column.
constexpr int kNameWidth = 35;

struct Item {
    std::int32_t number;
    std::string key;  // only a key of one character can be typed
    std::string name;
};
using Items = std::vector<Item>;

// The values are the items per row, and ShowItems divides by them.
enum class Columns { One = 1, Two = 2 };

// Gives the row below the list.
int ShowItems(Terminal& terminal, const Items& items, Columns columns, int row) {
    const int perRow = static_cast<int>(columns);
    int place = 0;
    for (const Item& item : items) {
        terminal.UseColors(ColorRole::Normal);
        // In two columns the places 0, 2 and 4 begin a row, and 1, 3 and 5 go beside them.
        if (place % perRow == 0) {
            terminal.WriteLineAt(1, row++, "[");
        } else {
            // The left item has already moved row on. If it stood on row 3, row is now 4, and its
            // neighbour belongs on 4 - 1.
            terminal.WriteAt(kSecondColumn, row - 1, "[");
        }
        terminal.UseColors(ColorRole::Spare, ColorRole::NormalBack);
        terminal.Write(item.key);
        terminal.UseColors(ColorRole::Normal);
        terminal.Write("] " + (columns == Columns::Two ? Str_Left(item.name, kNameWidth) : item.name));
        ++place;
    }
    return row;
}

std::optional<std::int32_t> Choose(Terminal& terminal, const Items& items, Columns columns, TextId prompt, int row) {
    // Leaves one row empty above the prompt: three items in two columns from row 3 fill rows 3 and
    // 4, ShowItems gives 5, and the prompt goes on row 6.
    terminal.WriteMsgLineAt(1, ShowItems(terminal, items, columns, row) + 1, prompt);
    while (terminal.Online()) {
        KeyCode key = terminal.ReadKey();
        if (terminal.TranslateKey(key)) continue;
        if (key == kKeyEsc) break;

        const std::string typed(1, Str_UpCaseChar(static_cast<char>(key)));
        // Upper and lower case count as the same. What was typed is one character long, so an item
        // with the key "10" is listed but never matches. Of two items with the same key the first
        // wins, and a key that fits none is ignored without an echo.
        const auto chosen = std::ranges::find_if(items, [&](const Item& item) { return Str_Upper(item.key) == typed; });
        if (chosen != items.end()) {
            terminal.Write(typed);
            return chosen->number;
        }
    }
    return std::nullopt;
}

// Item numbers begin at 1, so a stored choice of 0 fits nothing and leads to the list.
bool Offers(const Items& items, std::int32_t number) {
    return std::ranges::find(items, number, &Item::number) != items.end();
}

// `describe` gives the item of a record that is to be listed.
template <typename Rec, typename Describe>
Items ItemsOfFile(const Board& board, int sub, Describe describe) {
    Items items;
    const std::int32_t count = DbFile_RecCount(board, Rec::kFile, sub);
    for (std::int32_t number = 1; number <= count; ++number) {
        const std::optional<Rec> record = DbFile_Read<Rec>(board, number, sub);
        // A record that cannot be read is passed over like one that describe turns down. If record
        // 2 drops out, record 3 is still number 3.
        if (const std::optional<Item> item = record ? describe(number, *record) : std::nullopt) items.push_back(*item);
    }
    return items;
}

}  // namespace

std::optional<std::int32_t> Choose_Packer(Terminal& terminal, int row, OwnChoice own) {
    const Board& board = terminal.board();
    const Items items =
        ItemsOfFile<PackerRec>(board, Packer_TableNumber(board), [](std::int32_t number, const PackerRec& packer) {
            return packer.forCallers ? std::optional(Item{number, packer.key.str(), packer.name.str()}) : std::nullopt;
        });
    const std::int32_t usual = terminal.session().user().packer;
    // The items are filtered first, so a stored packer that is no longer meant for callers is not
    // taken, and the list is shown instead.
    if (own == OwnChoice::TakeIfFit && Offers(items, usual)) return usual;
    return Choose(terminal, items, Columns::Two, kAskPacker, row);
}

std::optional<std::int32_t> Choose_Protocol(Terminal& terminal, ProtocolNeeds needs, int row, OwnChoice own) {
    Items items;
    const std::int32_t count = Xfer_ProtocolCount(terminal.board());
    for (std::int32_t number = 1; number <= count; ++number) {
        const std::optional<TransferRec> protocol = Xfer_ReadProtocol(terminal.board(), number, ProtocolFile::Port);
        // A need only rules protocols out. One that can do more than is asked for stays in the
        // list.
        if (protocol && protocol->offered && (protocol->namesFiles || !needs.namesFiles) &&
            (protocol->bothWays || !needs.bothWays)) {
            items.push_back({number, protocol->key.str(), protocol->description.str()});
        }
    }
    const std::int32_t usual = terminal.session().user().protocol;
    if (own == OwnChoice::TakeIfFit && Offers(items, usual)) return usual;
    return Choose(terminal, items, Columns::Two, kAskProtocol, row);
}

std::optional<std::int32_t> Choose_Language(Terminal& terminal, int row) {
    const Items items =
        ItemsOfFile<LanguageRec>(terminal.board(), 0, [](std::int32_t number, const LanguageRec& language) {
            // The letter follows the record number and not the place in the list: record 3 is C
            // even when record 2 is not in use.
            const std::string letter(1, static_cast<char>('A' + number - 1));
            return language.inUse ? std::optional(Item{number, letter, language.name.str()}) : std::nullopt;
        });
    return Choose(terminal, items, Columns::Two, kAskLanguage, row);
}

std::optional<std::int32_t> Choose_Charset(Terminal& terminal, int row) {
    const Items items =
        ItemsOfFile<CharsetRec>(terminal.board(), 0, [](std::int32_t number, const CharsetRec& charset) {
            std::string names;
            // All names of a character set share one row, such as "PC 437". The trim removes the
            // blank after the last one.
            for (const auto& name : charset.names) names += name.str() + " ";
            return std::optional(Item{number, std::to_string(number), Str_Trim(names)});
        });
    return Choose(terminal, items, Columns::One, kAskCharset, row);
}

std::optional<std::int32_t> Choose_Emulation(Terminal& terminal, int row) {
    Items items;
    for (const TextId name : kEmulationNames) {
        const auto number = static_cast<std::int32_t>(items.size() + 1);
        items.push_back({number, std::to_string(number), Lang_Text(name)});
    }
    return Choose(terminal, items, Columns::One, kAskEmulation, row);
}

}  // namespace vlm
