#include "run_cgroup.h"

#include <fcntl.h>
#include <linux/sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace uflgen::launcher {

namespace {

// How long the removal waits for the last killed processes to leave the cgroup.
constexpr int RemovalTries = 1000;
constexpr std::chrono::milliseconds RemovalPause{1};

// The folder of this process's cgroup of version 2, from the mount of the cgroup2 file system
// and the path /proc/self/cgroup gives below it; nothing when either is missing.
std::optional<std::string> OwnCgroupFolder() {
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    std::string mountRoot;
    std::string mountPoint;
    while (std::getline(mounts, line)) {
        // "ID PARENT MAJOR:MINOR ROOT POINT OPTIONS ... - TYPE SOURCE ..."
        std::istringstream words(line);
        std::string id, parent, device, root, point;
        words >> id >> parent >> device >> root >> point;
        // A folder name with a space or the like is written escaped; such a mount is left.
        if (line.find(" - cgroup2 ") != std::string::npos &&
            point.find('\\') == std::string::npos) {
            mountRoot = root;
            mountPoint = point;
            break;
        }
    }
    if (mountPoint.empty()) {
        return std::nullopt;
    }
    std::ifstream groups("/proc/self/cgroup");
    while (std::getline(groups, line)) {
        if (!line.starts_with("0::")) {
            continue;
        }
        std::string path = line.substr(3);
        if (mountRoot != "/") {
            if (!path.starts_with(mountRoot)) {
                return std::nullopt;
            }
            path.erase(0, mountRoot.size());
        }
        return mountPoint + (path == "/" ? "" : path);
    }
    return std::nullopt;
}

}  // namespace

std::unique_ptr<RunCgroup> RunCgroup::Make() {
    const std::optional<std::string> own = OwnCgroupFolder();
    if (!own) {
        return nullptr;
    }
    std::string folder = *own + "/uflgen-run-" + std::to_string(::getpid());
    if (::mkdir(folder.c_str(), 0755) != 0) {
        return nullptr;
    }
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        ::rmdir(folder.c_str());
        return nullptr;
    }
    return std::make_unique<RunCgroup>(std::move(folder), descriptor);
}

RunCgroup::~RunCgroup() {
    for (int tries = 0; tries < RemovalTries; ++tries) {
        if (::rmdir(folder_.c_str()) == 0 || errno != EBUSY) {
            return;
        }
        std::this_thread::sleep_for(RemovalPause);
    }
}

pid_t RunCgroup::ForkInto() const {
    clone_args arguments{};
    arguments.flags = CLONE_INTO_CGROUP;
    arguments.exit_signal = SIGCHLD;
    arguments.cgroup = static_cast<std::uint64_t>(descriptor_.get());
    // Without a stack of its own the child goes on from here on a copy of this one, as after
    // fork; glibc has no wrapper of clone3.
    return static_cast<pid_t>(::syscall(SYS_clone3, &arguments, sizeof arguments));
}

void RunCgroup::Kill() const {
    std::ofstream killFile(folder_ + "/cgroup.kill");
    if (killFile << "1" << std::flush) {
        return;
    }
    // A kernel before cgroup.kill: each process listed is killed, the rest is the subreaper's.
    std::ifstream listed(folder_ + "/cgroup.procs");
    for (pid_t pid = 0; listed >> pid;) {
        ::kill(pid, SIGKILL);
    }
}

}  // namespace uflgen::launcher
