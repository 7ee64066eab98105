#pragma once

// Runs the built uflgen-cli in a child process (see RunProgram).

#include "support/program_run.h"

namespace uflgen {

inline ProgramRun RunCli(const std::vector<std::string>& arguments, const RunSetup& setup = {}) {
    return RunProgram(UFLGEN_CLI, arguments, setup);
}

}  // namespace uflgen
