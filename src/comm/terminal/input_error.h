// The pending error text: the status word through which menus, lists, chat and commands refuse something to the
// caller. Terminal::ShowPendingError shows and clears it.
#pragma once

#include <string>
#include <string_view>

#include "foundation/lang/text_id.h"

namespace vlm {

void Inp_SetError(std::string_view text);
void Inp_SetErrorMsg(TextId text, std::string_view arguments = {});
void Inp_ClearError();
[[nodiscard]] bool Inp_HasError();
// Returns the text and clears it.
std::string Inp_TakeError();

}  // namespace vlm
