// One program works a port at a time, whoever starts it: the start script, socat, sshd or the sysop. The one that
// works it holds a lock on the port's file PORTLOCK.<nn> in the data directory for as long as it lives, and the system
// lets go of the lock when the program ends, however it ends. What a program runs on its own port (the mailer of an
// event, the utility in a netcall's command) works in that program's turn, as the program waits for it.
#pragma once

namespace vlm {

struct Board;

// Takes the board's port, before the program touches any file of it. Waits up to a minute for the program that works
// the port; after that the program ends with exit code 1 and a line that says so.
void Init_TakePort(const Board& board);

// Whether the program works in the turn of the program that runs it, and so must leave that one's semaphores and port
// status alone.
[[nodiscard]] bool Init_WorksInAnothersTurn();

}  // namespace vlm
