#pragma once

// Runs the built uflgen-cli in a child process, the way a user's shell would, and collects what
// it printed and its exit code.

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace uflgen {

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

struct CliSetup {
    std::filesystem::path folder{};  // the working folder; empty keeps the test's own
    // Permission checks do not apply to root, so a run that must meet them runs as nobody.
    bool dropRoot = false;
    std::optional<rlim_t> fileSizeLimit{};  // bytes; SIGXFSZ is ignored, so writes fail instead
    bool errorIsTerminal = false;           // standard error on a pseudo-terminal
    std::optional<std::filesystem::path> outputFile{};  // standard output into this file
};

CliRun RunCli(const std::vector<std::string>& arguments, const CliSetup& setup = {});

// Starts uflgen-cli without waiting for it, its output thrown away, for a test that stops it
// part-way; the caller waits for the child. Ignores errorIsTerminal.
pid_t StartCliInBackground(const std::vector<std::string>& arguments, const CliSetup& setup = {});

// The user a run with dropRoot becomes; a folder given to it is writable by its mode alone.
void GiveToNobody(const std::filesystem::path& path);

}  // namespace uflgen
