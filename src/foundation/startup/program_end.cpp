/*
 * Records the way of ending before std::exit runs the exit handlers, which can then read it
 * through Program_KeepsLine.
 */
#include "foundation/startup/program_end.h"

#include <cstdlib>

namespace vlm {
namespace {

ProgramEnd ending = ProgramEnd::Finished;

}  // namespace

void Program_End(ProgramEnd way, int exitCode) {
    ending = way;
    std::exit(exitCode);
}

bool Program_KeepsLine() { return ending == ProgramEnd::HandOver || ending == ProgramEnd::RuntimeErrorInCall; }

}  // namespace vlm
