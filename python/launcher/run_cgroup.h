#pragma once

// A cgroup (version 2) of the run's own, made below the launcher's where the system lets it:
// a process cannot leave it by any means a process below the launcher has, and writing
// cgroup.kill ends all of it at once, without the race between reading a list of processes and
// killing them. Where none can be made, the run goes without, and the subreaper alone finds
// what to kill.

#include <sys/types.h>
#include <memory>
#include <string>
#include <utility>

#include <uflgen/generation/file_descriptor.h>

namespace uflgen::launcher {

class RunCgroup {
public:
    // Makes the cgroup, or nothing when the system has no cgroup of version 2 at hand that
    // this process may make one in.
    static std::unique_ptr<RunCgroup> Make();

    RunCgroup(std::string folder, int descriptor)
        : folder_(std::move(folder)), descriptor_(descriptor) {}
    // Removes the cgroup once it is empty.
    ~RunCgroup();

    // Forks, as fork does, a child that starts in the cgroup: made there rather than moved,
    // which would cost the run tens of milliseconds of the kernel's synchronisation. Returns -1
    // with errno set when the system cannot.
    pid_t ForkInto() const;

    // Kills every process in the cgroup.
    void Kill() const;

private:
    std::string folder_;
    FileDescriptor descriptor_;
};

}  // namespace uflgen::launcher
