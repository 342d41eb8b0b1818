#include "maint/list_frames.h"

#include "foundation/util/strings.h"
#include "platform/codepage.h"

namespace vlm {
namespace {

std::string Cp437(std::string_view utf8) { return platform::Utf8ToCp437Lossy(utf8); }

// `pieces` are the left end, the filling and the right end.
std::string Rule(std::string_view pieces) {
    const std::string coded = Cp437(pieces);
    return coded[0] + Str_Repeat(coded[1], ListFrames::kInnerWidth) + coded[2];
}

}  // namespace

ListFrames ListFrames::BoxDrawing() {
    return {
        .side = Cp437("║"),
        .column = Cp437("│"),
        .top = Rule("╔═╗"),
        .bottom = Rule("╚═╝"),
        .separator = Rule("╟─╢"),
        .titleLeft = Cp437("║░░░░░▒▒▒▒▒▓▓▓▓▓█████ "),
        .titleRight = Cp437(" █████▓▓▓▓▓▒▒▒▒▒░░░░░║"),
        .fileHeader = Cp437("╚ File ══════ Size ═══ Date ═══ D/ls ═══ File Description ════════════════════╝"),
        .statisticHeader = Cp437("╟─ Area ───────────────────────┬KB───────┬Files┬DLs──┬DL KB─────┬φ KB───┬φ Day╢"),
        .topFilesHeader = Cp437("╟ Filename ──┬ Area ────┬ Desc ────────────────────────────────┬ KB ─────┬DLs─╢"),
    };
}

ListFrames ListFrames::Ascii() {
    return {
        .side = "|",
        .column = "|",
        .top = Rule("+-+"),
        .bottom = Rule("+-+"),
        .separator = Rule("|-|"),
        .titleLeft = "|>>>>>>>>>>>>>>>>>>>>",
        .titleRight = "<<<<<<<<<<<<<<<<<<<<|",
        .fileHeader = "+- File ----- Size --- Date --- D/ls --- File Description --------------------+",
        .statisticHeader = Cp437("+--Area------------------------+KB-------+Files+DLs--+DL KB-----+φ KB---+φ Day+"),
        .topFilesHeader = "+-Filename---+-Area-----+-Desc---------------------------------+-KB------+DLs-+",
    };
}

std::string ListFrames::Title(std::string_view text) const {
    return titleLeft + Str_CenterBlank(text, kTitleWidth) + titleRight;
}

std::string ListFrames::Row(std::string_view text) const { return side + Str_PadRight(text, kInnerWidth) + side; }

}  // namespace vlm
