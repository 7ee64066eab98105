#pragma once

// The processes of a run below the launcher. The launcher is their subreaper: a process whose
// parent ends becomes the launcher's child, so every process the command started stays below
// the launcher, whatever session or process group it moves to, and can be found and killed.

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

namespace uflgen::launcher {

// How the command itself ended: its wait status and its own resource use (with that of the
// processes it waited for), as wait4 gives them.
struct CommandEnd {
    int status = 0;
    rusage usage{};
};

class ProcessTree {
public:
    explicit ProcessTree(pid_t command) : command_(command) {}

    // Collects every child that has ended, the command's end among them; returns whether any
    // child is still there.
    bool ReapEnded();

    // Kills every process below the launcher and collects them, until none is left or
    // ``patience`` has passed; returns how many were still there then.
    std::size_t KillAll(std::chrono::milliseconds patience);

    const std::optional<CommandEnd>& command_end() const { return commandEnd_; }

private:
    pid_t command_;
    std::optional<CommandEnd> commandEnd_;
};

// Every process below this one, as /proc names each process's parent at the moment it is read.
std::vector<pid_t> Descendants();

}  // namespace uflgen::launcher
