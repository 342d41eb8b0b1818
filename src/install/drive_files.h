// The files of a new board that are no records. These write to drive C: and throw InstallError.
#pragma once

#include <string>
#include <string_view>

namespace vlm {

class BoardPlan;

// board/files/.
void Install_CopyFiles();

// board/texts/, as the system texts and the texts of the first language.
void Install_CompileTexts(const BoardPlan& plan);

// The RIP fonts, in the RIP directory of the first language.
void Install_WriteRipFonts(const BoardPlan& plan);

// board/host/, for a board that will lie in `hostDirectory`.
void Install_WriteHostScripts(const BoardPlan& plan, const std::string& hostDirectory);

}  // namespace vlm
