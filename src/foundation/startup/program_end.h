// How a program of the board ends. Library code never calls std::exit: it names one of these ways, and the exit
// handlers (std::atexit, or a function's static) ask here what to put in order and what to leave.
//
//   Finished            exit code: what main returns. The line is hung up (DTR and RTS dropped); the caller's session
//                       was booked before, and is closed.
//   Refused             exit code 1, or 10 for a bad port. The line is hung up; there is no session yet.
//   HandOver            exit code: the command's (%E, %Y). The line is kept up unless the command says %DROP; the
//                       session is closed, not booked.
//   RuntimeError        exit code 10. The line is hung up; not in a call, so there is no session.
//   RuntimeErrorInCall  exit code 10. The line is kept up (DTR held, nothing flushed); the session is saved in
//                       EXECDATA.TMP, once a transfer program on the line has ended.
//   (a signal)          exit code 128 + the signal. The line is hung up; the box books its caller first.
//
// A signal is not a way of its own: SIGTERM, SIGHUP or SIGINT end a program that does not catch them as if it had
// finished. The box logs its caller off first; the mailer lets a call whose transfer is complete be booked first.
// Whatever the way, the databases are closed, the runner's temporary file is deleted, and a netcall puts back what
// it has not sent. A line that is kept up is left for the next program on the port: the mailer after a hand-over,
// the box with /EXECDATA after a run-time error in a call, which takes the caller over.
#pragma once

namespace vlm {

enum class ProgramEnd {
    Finished,
    Refused,
    HandOver,
    RuntimeError,
    RuntimeErrorInCall,  // the box, from the opening of a session to its close
};

// Ends the program that way. Finished is what returning from main means.
[[noreturn]] void Program_End(ProgramEnd way, int exitCode);

// Whether the exit handlers must leave the line as it is.
[[nodiscard]] bool Program_KeepsLine();

}  // namespace vlm
