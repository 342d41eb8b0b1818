#include "comm/terminal/input_error.h"

#include <utility>

#include "foundation/lang/lang.h"

namespace vlm {
namespace {

std::string& PendingError() {
    static std::string text;
    return text;
}

}  // namespace

void Inp_SetError(std::string_view text) { PendingError() = text; }

void Inp_SetErrorMsg(TextId text, std::string_view arguments) { Inp_SetError(Lang_Text(text, arguments)); }

void Inp_ClearError() { PendingError().clear(); }

bool Inp_HasError() { return !PendingError().empty(); }

std::string Inp_TakeError() { return std::exchange(PendingError(), {}); }

}  // namespace vlm
