// How a program of the board ends. Library code never calls std::exit: it names one of these ways, and the exit
// handlers (std::atexit, or a function's static) ask here what to put in order and what to leave.
//
// | way                | exit code               | the line                               | the caller's session |
// |--------------------|-------------------------|----------------------------------------|----------------------------|
// | Finished           | what main returns       | hung up: DTR and RTS dropped           | booked before, then closed
// | | Refused            | 1, or 10 for a bad port | hung up                                | none yet | | HandOver |
// the command's (%E, %Y)  | kept up, unless the command says %DROP | closed, not booked         | | RuntimeError | 10
// | hung up                                | none: not in a call        | | RuntimeErrorInCall | 10 | kept up: DTR
// held, nothing flushed     | saved in EXECDATA.TMP      | | (a signal)         | 128 + the signal        | hung up |
// booked: the box catches it |
//
// The last row is not a way of its own: SIGTERM, SIGHUP or SIGINT end a program that does not catch them as if it had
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
