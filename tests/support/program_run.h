#pragma once

// Runs a built program in a child process, the way a user's shell would, and collects what it
// printed and its exit code.

#include <sys/resource.h>
#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace uflgen {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

struct RunSetup {
    std::filesystem::path folder{};         // the working folder; empty keeps the test's own
    bool dropRoot = false;                  // run as nobody (see DropRoot)
    std::optional<rlim_t> fileSizeLimit{};  // bytes; SIGXFSZ is ignored, so writes fail instead
    // Processes and threads nobody may have; only with dropRoot, since root has no such limit.
    std::optional<rlim_t> processLimit{};
    bool errorIsTerminal = false;                       // standard error on a pseudo-terminal
    std::optional<std::filesystem::path> outputFile{};  // standard output into this file
    std::vector<int> closedDescriptors{};               // of 0, 1 and 2, closed at the start
    std::vector<std::string> environment{};  // "NAME=value", each in place of NAME's own value
    std::optional<int> cpus{};  // the program may use only the first this many of the test's CPUs
};

// A program started in a child process; the child is killed if it was not waited for.
class RunningProgram {
public:
    RunningProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const RunSetup& setup = {});
    ~RunningProgram();

    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    pid_t pid() const { return child_; }
    void Signal(int signal) const;
    // Whether the program has not exited yet; leaves its exit for Wait to collect.
    bool Running() const;
    // Waits for the program to exit; raises std::runtime_error when it did not run or was killed.
    ProgramRun Wait();

private:
    pid_t child_ = -1;
    FILE* out_;
    FILE* err_;
    int terminal_ = -1;  // the master side, when standard error is a terminal
    int terminalSlave_ = -1;
};

// The CPUs the test itself may run on.
int TestCpus();

ProgramRun RunProgram(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments, const RunSetup& setup = {});

}  // namespace uflgen
