#include "foundation/startup/port_lock.h"

#include <cstdlib>
#include <string>
#include <utility>

#include "foundation/lang/lang.h"
#include "foundation/records/board.h"
#include "foundation/startup/program_end.h"
#include "foundation/startup/startup.h"
#include "foundation/util/numbers.h"
#include "foundation/util/timer.h"
#include "platform/file.h"
#include "platform/never_destroyed.h"
#include "platform/process.h"

namespace vlm {
namespace {

constexpr auto kPortBusyText = TextId{35296};
constexpr auto kPortStillBusyText = TextId{35299};
constexpr int kPatienceSeconds = 60;
constexpr int kTryMillis = 1000;
constexpr int kPortDigits = 2;
// Tells the programs that a program runs which port it works for them.
constexpr std::string_view kHeldVariable = platform::kPortVariable;

// Lives as long as the process: the lock with it.
platform::File& HeldPort() {
    static platform::NeverDestroyed<platform::File> held;
    return *held;
}

bool& InAnothersTurn() {
    static bool lent = false;
    return lent;
}

bool TryToTake(platform::File& file) { return file.Lock(0, 1) == platform::DosError::None; }

std::string PortText(const Board& board, TextId text) { return Lang_SysText(text) + Str_LongToText(board.port); }

}  // namespace

void Init_TakePort(const Board& board) {
    const std::string name = board.dataDir + "PORTLOCK." + Str_LongToZeroText(board.port, kPortDigits);
    auto file = platform::File::Open(name, platform::OpenMode::OpenOrCreate);
    if (!file && file.error() == platform::DosError::AccessDenied) Init_RefuseAccess(name);
    // Otherwise the program says where it fails.
    if (!file) return;
    if (HeldPort() && HeldPort().id() == file->id()) return;

    bool taken = TryToTake(*file);
    InAnothersTurn() = !taken && platform::GetEnv(kHeldVariable) == Str_LongToText(board.port);
    if (InAnothersTurn()) return;
    if (!taken) Init_ShowLine(PortText(board, kPortBusyText));
    for (int second = 0; !taken && second < kPatienceSeconds; ++second) {
        Timer_Delay(kTryMillis);
        taken = TryToTake(*file);
    }
    if (!taken) {
        Init_ShowLine(PortText(board, kPortStillBusyText));
        Program_End(ProgramEnd::Refused, EXIT_FAILURE);
    }
    HeldPort() = std::move(*file);
    platform::SetEnv(kHeldVariable, Str_LongToText(board.port));
}

bool Init_WorksInAnothersTurn() { return InAnothersTurn(); }

}  // namespace vlm
