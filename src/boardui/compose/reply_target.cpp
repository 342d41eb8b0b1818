#include "boardui/compose/reply_target.h"

#include <utility>
#include <vector>

#include "areas/address.h"
#include "areas/entry_access.h"
#include "areas/factory.h"
#include "areas/posting.h"
#include "boardui/common/dialog.h"
#include "boardui/context.h"
#include "comm/terminal/choice_menu.h"
#include "comm/terminal/terminal.h"
#include "foundation/lang/lang.h"
#include "foundation/util/numbers.h"

namespace vlm {
namespace {

constexpr auto kEscItem = TextId{22204};
constexpr auto kAskRecipient = TextId{24590};
constexpr auto kToSender = TextId{24591};
constexpr auto kToReplyAddress = TextId{24592};
constexpr auto kToForwarder = TextId{24593};
constexpr auto kToOriginalSender = TextId{24594};
constexpr auto kToAll = TextId{24595};

constexpr int kSubjectWidth = 60;
constexpr int kFirstItemRow = kFirstDialogRow + 2;

struct Offer {
    TextId text;
    std::string value;
    StrColl targets{};
};

std::vector<Offer> OffersOf(AreaBase& base) {
    const std::string sender = Addr_StripComment(base.GetFrom(false));
    std::vector<Offer> offers{{kToSender, sender}};
    for (const auto& [text, line] :
         {std::pair{kToReplyAddress, HeaderLine::ReplyTo}, std::pair{kToForwarder, HeaderLine::ForwardedBy},
          std::pair{kToOriginalSender, HeaderLine::OrigSender}}) {
        if (const std::string address = base.PeekLine(line); !address.empty()) offers.push_back({text, address});
    }
    for (Offer& offer : offers) offer.targets.Put(offer.value);

    StrColl all;
    for (std::string copy = base.GetCopyTo(); !copy.empty(); copy = base.GetCopyTo()) {
        if (Addr_IsAddress(copy)) all.Put(copy);
    }
    if (const int copies = all.Count()) {
        all.Put(sender);
        offers.push_back({kToAll, Str_LongToText(copies), all});
    }
    return offers;
}

// The items lie one below the other, since each shows an address.
const Offer* AskOffer(Terminal& terminal, const std::vector<Offer>& offers) {
    const auto idOf = [](const Offer& offer) {
        return static_cast<KeyCode>(kKeyFirstChoice + static_cast<int>(offer.text) - static_cast<int>(kToSender));
    };
    terminal.ShowMsgNum(MessageKind::Question, kAskRecipient, {}, kFirstDialogRow);
    ChoiceMenu menu(terminal);
    const auto add = [&](const std::string& text, KeyCode id) {
        menu.AddItem(menu.count() + 1, 1, kFirstItemRow + menu.count(), Str_Left(text, kTerminalColumns - 2), id);
    };
    // The addresses come from the entry's header.
    for (const Offer& offer : offers) add(Lang_Text(offer.text, {terminal.Harmless(offer.value)}), idOf(offer));
    add(Lang_Text(kEscItem), kKeyEsc);
    menu.Show({.separator = false, .horizontal = false, .clearLine = false});

    const auto chosen = std::ranges::find(offers, menu.Run(), idOf);
    Dialog_ClearRows(terminal, kFirstDialogRow, kFirstItemRow + menu.count());
    return chosen == offers.end() ? nullptr : &*chosen;
}

}  // namespace

std::optional<std::string> Reply_ChooseTarget(UiContext& ui, const EntryRef& entry, StrColl& targets) {
    const AreaBasePtr base = Base_OpenForReader(ui.databases, ui.user(), entry.area, OpenMode::Single);
    if (!base || !base->SeekExactly(entry.number) || !Entry_MayRead(ui.databases, ui.user(), *base))
        return std::nullopt;
    base->OpenText();
    const std::vector<Offer> offers = OffersOf(*base);
    if (const Offer* offer = offers.size() == 1 ? &offers.front() : AskOffer(ui.terminal, offers)) {
        targets = offer->targets;
    }
    return Str_Left(base->GetWholeSubject(), kSubjectWidth);
}

}  // namespace vlm
