#include "process_tree.h"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

namespace uflgen::launcher {

namespace {

// Between rounds of killing: long enough for the killed to die, short beside any run.
constexpr std::chrono::milliseconds KillRoundPause{1};

// The parent named in the text of /proc/PID/stat, or nothing once the process is gone.
std::optional<pid_t> ParentOf(const std::string& pid) {
    std::ifstream file("/proc/" + pid + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // "PID (NAME) STATE PARENT ...": the name may hold spaces and parentheses, the last ')'
    // ends it.
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 4 >= stat.size()) {
        return std::nullopt;
    }
    const char* parent = stat.data() + nameEnd + 4;
    pid_t value = 0;
    if (std::from_chars(parent, stat.data() + stat.size(), value).ec != std::errc()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::vector<pid_t> Descendants() {
    std::unordered_multimap<pid_t, pid_t> children;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir("/proc"), &::closedir);
    if (!folder) {
        return {};
    }
    while (const dirent* entry = ::readdir(folder.get())) {
        pid_t pid = 0;
        const std::string_view name(entry->d_name);
        if (std::from_chars(name.data(), name.data() + name.size(), pid).ptr !=
            name.data() + name.size()) {
            continue;
        }
        if (const auto parent = ParentOf(entry->d_name)) {
            children.emplace(*parent, pid);
        }
    }
    std::vector<pid_t> found{::getpid()};
    for (std::size_t next = 0; next < found.size(); ++next) {
        const auto [first, last] = children.equal_range(found[next]);
        for (auto child = first; child != last; ++child) {
            found.push_back(child->second);
        }
    }
    found.erase(found.begin());
    return found;
}

bool ProcessTree::ReapEnded() {
    for (;;) {
        int status = 0;
        rusage usage{};
        const pid_t pid = ::wait4(-1, &status, WNOHANG, &usage);
        if (pid > 0) {
            if (pid == command_) {
                commandEnd_ = CommandEnd{status, usage};
            }
            continue;
        }
        if (pid == 0) {
            return true;
        }
        if (errno != EINTR) {
            return false;  // ECHILD: no child at all
        }
    }
}

std::size_t ProcessTree::KillAll(std::chrono::milliseconds patience) {
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (ReapEnded()) {
        // A process may start another between the reading of /proc and its kill; that one
        // loses its parent, becomes the launcher's child and is found in the next round.
        const std::vector<pid_t> left = Descendants();
        for (const pid_t pid : left) {
            ::kill(pid, SIGKILL);
        }
        if (std::chrono::steady_clock::now() > giveUp) {
            return left.size();
        }
        std::this_thread::sleep_for(KillRoundPause);
    }
    return 0;
}

}  // namespace uflgen::launcher
