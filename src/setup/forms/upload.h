#pragma once

#include <string>

namespace vlm {

namespace ui {
class Application;
}
struct Board;

// Sends a file of the sysop's choice as mail from SYSOP. An empty recipient is asked for.
void Setup_UploadTextFile(ui::Application& app, const Board& board, std::string recipient, bool markBin);

}  // namespace vlm
