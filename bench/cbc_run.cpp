#include "cbc_run.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

extern char** environ;

namespace uflgen::bench {
namespace {

constexpr const char* Cbc = "cbc";

// The lines of the output, each handed to onLine as it completes.
template <typename OnLine>
void ReadLines(int descriptor, OnLine onLine) {
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            onLine(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
    if (!pending.empty()) {
        onLine(pending);
    }
}

}  // namespace

bool CbcInstalled() {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        const std::filesystem::path candidate =
            std::filesystem::path(folder.empty() ? "." : std::string(folder)) / Cbc;
        if (access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
        if (colon == std::string_view::npos) {
            return false;
        }
        rest.remove_prefix(colon + 1);
    }
}

CbcResult RunCbc(const std::filesystem::path& lpFile) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return {};
    }
    // cbc's output and errors both into the pipe, as "2>&1" did.
    const bool prepared = posix_spawn_file_actions_addclose(&actions, pipeEnds[0]) == 0 &&
                          posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1) == 0 &&
                          posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2) == 0 &&
                          posix_spawn_file_actions_addclose(&actions, pipeEnds[1]) == 0;
    std::string file = lpFile.string();
    std::string program = Cbc;
    std::string solve = "solve";
    char* arguments[] = {program.data(), file.data(), solve.data(), nullptr};
    pid_t child = -1;
    const int spawned =
        prepared ? posix_spawnp(&child, Cbc, &actions, nullptr, arguments, environ) : -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    CbcResult result;
    if (spawned == 0) {
        ReadLines(pipeEnds[0], [&](const std::string& line) {
            std::sscanf(line.c_str(), "Objective value: %lf", &result.value);
            std::sscanf(line.c_str(), "Enumerated nodes: %lf", &result.nodes);
        });
    }
    close(pipeEnds[0]);
    if (spawned != 0) {
        return {};
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return {};
        }
    }
    return result;
}

std::optional<CbcResult> TimeCbc(benchmark::State& state, const std::string& lpText) {
    if (!CbcInstalled()) {
        state.SkipWithError("cbc is not installed (Debian package coinor-cbc)");
        return std::nullopt;
    }
    const auto lpFile = std::filesystem::temp_directory_path() /
                        ("uflgen_cbc_bench_" + std::to_string(getpid()) + ".lp");
    std::ofstream(lpFile) << lpText;
    CbcResult result;
    for (auto _ : state) {
        result = RunCbc(lpFile);
    }
    std::filesystem::remove(lpFile);
    return result;
}

}  // namespace uflgen::bench
