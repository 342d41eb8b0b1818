// vlmarea: which net areas go to which systems, on one screen.

#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "areaedit/fwd_editor.h"
#include "areaedit/table_view.h"
#include "foundation/isam/matrices.h"
#include "foundation/lang/lang.h"
#include "foundation/lang/own_texts.h"
#include "foundation/log/log.h"
#include "foundation/records/databases.h"
#include "foundation/startup/startup.h"
#include "foundation/util/numbers.h"
#include "foundation/util/strings.h"
#include "platform/process.h"

namespace vlm {
namespace {

constexpr auto kHelpText = TextId{30228};

// A later /BLEN: overrides an earlier one. Two characters after the colon are read at most, so
// "/BLEN:60" gives 60 and "/BLEN:100" gives 10; TableView's constructor then limits the value.
int NameWidthOption(std::span<const std::string> arguments) {
    constexpr std::string_view kOption = "/BLEN:";
    int width = TableView::kDefaultNameWidth;
    for (const std::string& argument : arguments) {
        if (Str_StartsWithNoCase(argument, kOption)) width = Str_TextToLong(argument.substr(kOption.size(), 2));
    }
    return width;
}

}  // namespace
}  // namespace vlm

int main(int argc, char** argv) {
    using namespace vlm;
    // Stands before the help branch, which already looks up a system text and returns without any
    // startup.
    Lang_AddBuiltInTexts(Program_OwnTexts());
    Board& board = Init_InitUnit();
    const auto arguments = platform::Arguments(argc, argv);
    if (Init_HelpWanted(arguments)) {
        Init_ShowHelp();
        Init_ShowLine(Lang_SysText(kHelpText));
        return 0;
    }
    if (!Init_CheckDos() || !Init_ReadEnvironment(board, arguments)) return 0;
    AreaEdit_Banner();
    Log_ShowLine("Command: " + platform::ProgramPath() + ' ' + Str_Upper(Str_Join(arguments, " ")));
    if (!Init_Startup(board, StartupMode::AreaEditor)) return EXIT_FAILURE;
    SysInfoLog();

    Databases databases(board);
    const auto forward = Forward_Open(board);
    // The chain stops at the first failure, so the editor is built with all three stores open. It
    // keeps references to them, which is why databases and forward are declared outside this block
    // and outlive it.
    if (forward && Sys_Open(databases) && Area_Open(databases)) {
        FwdEditor(databases, *forward, NameWidthOption(arguments)).Run();
    }
    return 0;
}
