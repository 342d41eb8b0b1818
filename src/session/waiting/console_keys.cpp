#include "session/waiting/console_keys.h"

#include "foundation/lang/lang.h"
#include "foundation/util/timer.h"
#include "platform/console.h"
#include "session/shutdown.h"

namespace vlm {

void Wait_DrawFrame(const ScreenRect& rect, TextId title) { Scr_DrawFrame(rect, kGray, kCyan, Lang_SysText(title)); }

platform::Key Wait_ReadKey() {
    platform::Console& console = platform::TheConsole();
    while (!Box_StopRequested()) {
        if (const auto key = console.TakeKey()) return *key;
        if (console.InputEnded()) break;
        MTask_ReleaseSlice();
    }
    return platform::CharKey('\x1B');
}

}  // namespace vlm
