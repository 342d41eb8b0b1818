#pragma once

#include <vector>

#include "setup/ui/menu.h"

namespace vlm {

// The port menu bears the number of the port that it edits.
[[nodiscard]] std::vector<ui::MenuItem> Setup_Menus(int editPort);
[[nodiscard]] std::vector<ui::StatusItem> Setup_StatusItems();

}  // namespace vlm
