/*
 * Checks whether a caller may use a door and runs it as an external program. Door_Start gets the
 * number, lets Admit check it and calls Door_Run; refusals are kept as the pending error and shown
 * at the end. Door_Run does no checks of its own: it reads the record again, fills the command,
 * writes the drop files and starts the program. The records come from a common file or from the
 * port's own one, as DoorFileOf decides.
 */
#include "session/doors/door.h"

#include <algorithm>
#include <string>

#include "comm/modem/line_port.h"
#include "comm/terminal/input_error.h"
#include "foundation/records/access.h"
#include "foundation/records/db_file.h"
#include "foundation/startup/runner.h"
#include "foundation/util/strings.h"
#include "session/doors/drop_files.h"
#include "session/session.h"

namespace vlm {
namespace {

constexpr auto kAskNumber = TextId{25020};
constexpr auto kAskPassword = TextId{25021};
constexpr auto kWrongPassword = TextId{25022};
constexpr auto kNotAllowed = TextId{25023};
constexpr auto kNoSuchDoor = TextId{25024};

// Count and read must both use this number, or the range check in Door_ReadRecord would be about
// another file.
int DoorFileOf(const Board& board) { return board.portData.ownDoors ? board.port : 0; }

void WriteDropFile(Session& session, DropFileKind kind, std::string_view directory) {
    // DORINFO1.DEF needs no call here because Door_FillMacros has written it by the time Door_Run
    // gets to this point.
    switch (kind) {
        case DropFileKind::VlmInfo:
            return Door_WriteVlminfo(session, directory);
        case DropFileKind::GtUser:
            return Door_WriteGtuser(session, directory);
        case DropFileKind::PcBoard:
            return Door_WritePcboard(session, directory);
        case DropFileKind::CallInfo:
            return Door_WriteCallinfo(session, directory);
        case DropFileKind::DoorSys:
            return Door_WriteDoorSys(session, directory);
        case DropFileKind::DorInfo:  // every door gets this one
        case DropFileKind::None:
            return;
    }
}

bool KnowsPassword(Terminal& terminal, const DoorRec& door, int row) {
    if (door.password.empty()) return true;
    terminal.WriteMsgAt(1, row, kAskPassword);
    // Both sides are in upper case, so case does not count: "Open" matches a stored "open". The
    // input is limited to what the field can hold.
    return terminal.InputMasked(decltype(door.password)::kCapacity, '*', LetterCase::Upper) == Str_Upper(door.password);
}

// Leaves a refusal as the pending error.
bool Admit(Session& session, std::int32_t number, int row) {
    // Also catches numbers below 1 and beyond the last record, since no record is read for them.
    if (!Door_IsEnabled(session.board(), number)) {
        Inp_SetErrorMsg(kNoSuchDoor, std::to_string(number));
        return false;
    }
    const std::optional<DoorRec> door = Door_ReadRecord(session.board(), number);
    if (!door) return false;
    // Comes before the password, so a caller without access is not even asked for it.
    if (!Access_DoorAllowed(session.user(), *door)) {
        Inp_SetErrorMsg(kNotAllowed);
        return false;
    }
    if (KnowsPassword(session.terminal(), *door, row)) return true;
    Inp_SetErrorMsg(kWrongPassword);
    return false;
}

}  // namespace

std::int32_t Door_Count(const Board& board) { return DbFile_RecCount(board, DoorRec::kFile, DoorFileOf(board)); }

std::optional<DoorRec> Door_ReadRecord(const Board& board, std::int32_t number) {
    // Numbers below 1 are checked as 1, so they pass if there is at least one door; in an empty
    // file nothing passes.
    if (std::max(number, 1) > Door_Count(board)) return std::nullopt;
    return DbFile_Read<DoorRec>(board, number, DoorFileOf(board));
}

bool Door_IsEnabled(const Board& board, std::int32_t number) {
    // The test for number > 0 is needed because Door_ReadRecord lets 0 through.
    const std::optional<DoorRec> door = number > 0 ? Door_ReadRecord(board, number) : std::nullopt;
    return door && door->enabled;
}

bool Door_Start(Session& session, std::int32_t number, int row) {
    Terminal& terminal = session.terminal();
    if (number == 0) number = terminal.AskNumberMsg(kAskNumber, {}, 2, 0, row);
    // The order matters: Door_Run must not be reached before Admit has agreed. A 0 after the
    // question ends quietly with false.
    const bool ran = number != 0 && Admit(session, number, row) && Door_Run(session, number);
    terminal.ShowPendingError(row);
    return ran;
}

bool Door_Run(Session& session, std::int32_t number) {
    const Board& board = session.board();
    session.terminal().SetScreenCleared(true);
    const std::optional<DoorRec> door = Door_ReadRecord(board, number);
    if (!door) return false;

    // The batch command goes first if the door uses one; otherwise it depends on whether the
    // caller is local. The call also writes DORINFO1.DEF, so that file exists even when the
    // command turns out empty.
    CommandLine command = Door_FillMacros(session, door->useBatchCommand      ? door->batchCommand
                                                   : session.line().isLocal() ? door->localCommand
                                                                              : door->remoteCommand);
    WriteDropFile(session, door->dropFile, board.portData.tempDir);
    // Without a command the markers alone would ask for a shell.
    if (command.Words().empty()) return false;
    // Done after the macros, so the directory is neither put in upper case nor searched for them.
    if (door->useBatchCommand) command.PrefixDirectory(board.portData.batchDir);
    return static_cast<bool>(
        Swap_RunCommandFlags(board, &session.line(), command, door->suspendPort, door->releaseInterrupt));
}

CommandLine Door_FillMacros(Session& session, std::string_view command) {
    const UserRec& user = session.user();
    // Upper case comes before the filling: a %usr is then found, and the user's name keeps its own
    // case.
    CommandLine filled(Str_Upper(command));
    filled.Fill("%USR", user.name)
        .Fill("%TIME", std::to_string(session.SecsLeft()))
        .Fill("%LEV", std::to_string(user.userLevel))
        .Fill("%NLEV", std::to_string(std::int64_t{kLowestLevel} - user.userLevel));
    Door_WriteDorinfo(session, session.board().portData.tempDir);
    return filled;
}

}  // namespace vlm
