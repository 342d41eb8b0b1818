/*
 * Draws the mailer's screen and echoes the line to it. Mailer_Banner sets up the panels, writes
 * the status labels and points the log at the upper panel; the status and partner calls then place
 * their text by the same panels. LineEcho passes each character through its own EmsiPasswordMask
 * first, whose state carries over from one character to the next.
 */
#include "mailer/screen.h"

#include <array>

#include "foundation/lang/lang.h"
#include "foundation/log/log.h"
#include "foundation/log/log_panels.h"
#include "foundation/util/numbers.h"
#include "foundation/util/screen.h"
#include "foundation/util/strings.h"
#include "platform/console.h"

namespace vlm {
namespace {

constexpr auto kTextLogPanel = TextId{33503};
constexpr auto kTextStatusPanel = TextId{33506};
constexpr auto kTextCallingPanel = TextId{33509};
constexpr auto kTextAnsweringPanel = TextId{33512};

struct StatusRow {
    int row;
    TextId label;
};

// Rows count from the panel's top; 3 and 8 stay free. The order must match the values in
// Mailer_ShowStatus, which pairs them by index.
constexpr auto kStatusRows = std::to_array<StatusRow>({
    {1, TextId{33515}},
    {2, TextId{33518}},
    {4, TextId{33521}},
    {5, TextId{33524}},
    {6, TextId{33527}},
    {7, TextId{33530}},
    {9, TextId{33533}},
    {10, TextId{33536}},
    {11, TextId{33539}},
});
constexpr int kLabelWidth = 12;
constexpr std::uint8_t kValueAttribute = 0x0F;

}  // namespace

void Mailer_Banner(Side side) {
    Log_InitPanels();
    const LogPanels& panels = Log_Panels();
    Log_DrawTitle(" Velmora 2.0 Janus/Netcall 3.8 In/Out-Mailer ");
    Log_DrawPanel(panels.upper, Lang_SysText(kTextLogPanel));
    Log_DrawPanel(panels.right, Lang_SysText(kTextStatusPanel));
    Log_DrawPanel(panels.lower, Lang_SysText(side == Side::Calling ? kTextCallingPanel : kTextAnsweringPanel));
    for (const auto& [row, label] : kStatusRows) {
        Scr_WriteAt(Str_Left(Lang_SysText(label), kLabelWidth), panels.right.top + row, panels.right.left + 1,
                    platform::kPlainAttribute);
    }
    Log_SetHooks({Log_WriteUpperPanel, Log_WriteUpperPanel});
}

void Mailer_ShowStatus(const NetcallStatus& status) {
    const std::array<std::string, kStatusRows.size()> values{
        status.system,
        status.number,
        Str_LongToText(status.dialCount),
        Str_LongToText(status.failedLogins),
        Str_LongToText(status.failedTransfers),
        Str_LongToText(status.phoneEntry),
        Str_LongToText(status.bytesToSend) + " bytes",
        Str_LongToText(status.packer),
        Str_LongToText(status.protocol),
    };
    const LogPanel& panel = Log_Panels().right;
    // With left 50 and right 79, a value starts at column 63 and gets 16 columns, which stops
    // short of the right edge.
    const int column = panel.left + 1 + kLabelWidth;
    for (std::size_t index = 0; index < values.size(); ++index) {
        Scr_WriteAt(Str_FixWidth(values[index], panel.right - column), panel.top + kStatusRows[index].row, column,
                    kValueAttribute);
    }
}

void Mailer_ShowPartner(Side side, std::string_view name) {
    const LogPanel& panel = Log_Panels().lower;
    const std::string text = (side == Side::Calling ? " CALLER: " : " CALLED: ") + Log_Harmless(name) + ' ';
    // Centred by the text's final length: 13 characters between 0 and 79 start at (79 - 13) / 2 +
    // 1 = 34.
    const int column = (panel.left + panel.right - static_cast<int>(text.size())) / 2 + 1;
    Scr_WriteAt(text, panel.bottom, column, kPanelTitleAttribute);
}

// After "{EMSI}" the count is 2; the end of each field lowers it. "{EMSI}{BOX}{KEY}{" is shown as
// "{EMSI}{BOX}{***}{", each closing brace after the start only once the next character has come.
std::string EmsiPasswordMask::Filter(char character) {
    constexpr std::string_view kStart = "{EMSI}";
    recent_ += character;
    if (recent_.size() > kStart.size()) recent_.erase(0, 1);
    if (recent_ == kStart) {
        fieldsToPassword_ = 2;
        braceWaiting_ = false;
        return {character};
    }
    std::string shown;
    // A doubled brace belongs to the field, so the count stays and, in the password, both halves
    // become stars.
    if (braceWaiting_) {
        braceWaiting_ = false;
        const bool inPassword = fieldsToPassword_ == 1;
        if (character == '}') return inPassword ? "**" : "}}";
        // Only a brace before the next field ends this one; some peers send a brace in a field unescaped.
        const bool ends = character == '{';
        if (ends) --fieldsToPassword_;
        shown = inPassword && !ends ? "*" : "}";
    }
    if (character == '}' && fieldsToPassword_ > 0) {
        braceWaiting_ = true;
        return shown;
    }
    const bool hidden = fieldsToPassword_ == 1 && !recent_.ends_with("}{");
    return shown + (hidden ? '*' : character);
}

void LineEcho::operator()(char character) {
    for (const char shown : mask_.Filter(character)) {
        // A carriage return makes the whole line break. Other control characters are dropped, so a
        // line feed after it adds no second one.
        if (shown == '\r') {
            Log_WriteLowerPanel("\r\n");
        } else if (static_cast<Byte>(shown) >= ' ') {
            Log_WriteLowerPanel({&shown, 1});
        }
    }
}

}  // namespace vlm
