// The solver at the frontier: the hard random classes of the literature, the Euclidean
// instances whose relaxation is integral, dense 1000 x 1000 instances, OR-Library's files and
// the standard panel (frontier_instances.h), one row per instance and thread count, with cbc
// on the same LP where it finishes within its limit. A whole run takes hours; choose a part:
//
//     build/bench/frontier_bench --list
//     build/bench/frontier_bench --filter 'kg250/' --threads 1 --time-limit 60 --cbc-limit 0
//     build/bench/frontier_bench --filter 'kg500/(B|C)/' --time-limit 600
//     build/bench/frontier_bench --filter 'panel/|kg250/' --threads 1,all --cbc-limit 0
//     build/bench/frontier_bench 'uniform,n=300,fixed=100..200:7'
//
// Each solve runs in a child process of its own (solve_in_child.h), so that its peak memory is
// its own. The columns:
//   time        wall clock of building the solver's Problem from the instance and solving it
//   gap         (value - bound) / bound where the solve stopped at the time limit; 0 if proven
//   root bound  the optimum of the LP relaxation, from cbc's initialSolve on the same LP within
//               --root-limit: the bound that the solver's Lagrangian relaxation at the root
//               tends to. The solver's own root bound is not in its public result, and no
//               solve with a node limit gives it: a search stopped before the top of its tree
//               is split reports the bound it started from (0, or the covers' count bound)
//   root gap    (value - root bound) / root bound, value the best this run found
//   peak        the solving process's peak resident memory (wait4's ru_maxrss), the instance
//               it was handed included
//   B/pair      the peak less what the process held before it built the Problem, a pair
//   cbc         cbc (default settings, one thread) on the instance's LpText, stopped at the cbc
//               limit; "<" marks a ratio where cbc stopped, ">" one where this solver did

#include <unistd.h>

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <uflgen/formats/lp_format.h>
#include <uflgen/solver/solver.h>

#include "all_cores.h"
#include "cbc_run.h"
#include "frontier_instances.h"
#include "solve_in_child.h"

namespace {

using namespace uflgen;
using bench::ChildSolve;
using bench::FrontierInstance;

struct Settings {
    std::vector<std::string> names;
    std::string filter;
    std::vector<std::string> threads;
    double timeLimit = 600;
    double cbcLimit = 300;
    double rootLimit = 600;
    bool noRoot = false;  // leave out the LP relaxation
    bool list = false;
};

// What one instance gave, for the table and the totals.
struct Measured {
    std::vector<std::pair<int, ChildSolve>> solves;  // by thread count, in the order run
    std::optional<double> relaxation;                // in the instance's units
    std::optional<bench::CbcResult> cbc;
    std::string cbcNote;  // why cbc has no figure
};

bool Proven(const ChildSolve& solve) {
    return solve.error.empty() && solve.status == solver::SolveStatus::Optimal;
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A cost in the instance's own units: 6739.725 for 6739725 at three decimals.
double InUnits(solver::Cost cost, int decimals) {
    return static_cast<double>(cost) / std::pow(10.0, decimals);
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Units(solver::Cost cost, int decimals) {
    return Fixed(InUnits(cost, decimals), decimals);
}

std::string Percent(double share) {
    return share == 0 ? "0" : Format(share < 0.001 ? "%.4f %%" : "%.2f %%", 100 * share);
}

// The gap in the one way that the solver's records and uflgen-benchmark take it
// (solver::GapPercent): the value above the bound in percent of the bound, infinite above a
// bound of 0. For the bounds in the instance's units, the LP relaxation's and cbc's.
std::string Gap(double value, double bound) {
    if (value <= bound) {
        return "0";
    }
    return bound <= 0 ? "inf" : Percent((value - bound) / bound);
}

std::string Seconds(double seconds) {
    return Format(seconds < 10 ? "%.3f" : seconds < 100 ? "%.2f" : "%.1f", seconds);
}

std::string Megabytes(std::int64_t bytes) { return Format("%.1f", bytes / 1e6); }

// A thread count: a whole number from 1, or "all" for every core; nothing for other text.
std::optional<int> ThreadCount(const std::string& word) {
    if (word == "all") {
        return bench::AllCores();
    }
    int count = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), count);
    if (error != std::errc() || end != word.data() + word.size() || count < 1) {
        return std::nullopt;
    }
    return count;
}

// Empty where none were asked for: then each instance has its own.
std::vector<int> ThreadCounts(const std::vector<std::string>& words) {
    std::vector<int> counts;
    for (const std::string& word : words) {
        counts.push_back(*ThreadCount(word));
    }
    return counts;
}

std::int64_t AvailablePairs(const Instance& instance) {
    return std::ranges::count_if(instance.costs,
                                 [](ScaledCost cost) { return cost != UnavailablePair; });
}

std::optional<solver::Cost> BestValue(const Measured& measured) {
    std::optional<solver::Cost> best;
    for (const auto& [threads, solve] : measured.solves) {
        if (solve.value && (!best || *solve.value < *best)) {
            best = solve.value;
        }
    }
    return best;
}

Measured Measure(const FrontierInstance& entry, const Instance& instance,
                 const std::vector<int>& threadCounts, const Settings& settings) {
    Measured measured;
    solver::SolveOptions options;
    options.timeLimitSeconds = settings.timeLimit;
    for (const int threads : threadCounts) {
        std::fprintf(stderr, "%s: solving on %d thread(s)\n", entry.key().c_str(), threads);
        options.threads = threads;
        measured.solves.emplace_back(threads, bench::SolveInChild(instance, options));
    }
    measured.cbcNote = "left out";
    if (settings.noRoot && settings.cbcLimit <= 0) {
        return measured;
    }
    if (!bench::CbcInstalled()) {
        measured.cbcNote = "not installed";
        return measured;
    }
    const auto lpFile = std::filesystem::temp_directory_path() /
                        ("uflgen_frontier_bench_" + std::to_string(getpid()) + ".lp");
    if (!(std::ofstream(lpFile) << LpText(instance))) {
        std::filesystem::remove(lpFile);
        measured.cbcNote = "cannot write " + lpFile.string();
        return measured;
    }
    if (!settings.noRoot) {
        std::fprintf(stderr, "%s: the LP relaxation\n", entry.key().c_str());
        measured.relaxation = bench::CbcRelaxation(lpFile, settings.rootLimit);
    }
    if (settings.cbcLimit > 0) {
        std::fprintf(stderr, "%s: cbc\n", entry.key().c_str());
        measured.cbc = bench::RunCbc(lpFile, settings.cbcLimit);
        if (measured.cbc->value < 0 && !measured.cbc->proven) {
            measured.cbcNote = "found nothing in " + Seconds(measured.cbc->seconds) + " s";
        } else {
            measured.cbcNote.clear();
        }
    }
    std::filesystem::remove(lpFile);
    return measured;
}

// This solver's time over cbc's, marked where either stopped short of a proof.
std::string CbcRatio(const ChildSolve& solve, const bench::CbcResult& cbc) {
    const bool proven = Proven(solve);
    if (!proven && !cbc.proven) {
        return "-";
    }
    const std::string mark = !cbc.proven ? "< " : !proven ? "> " : "";
    return mark + Percent(solve.seconds / cbc.seconds);
}

std::string CbcCells(const Measured& measured, int decimals, const ChildSolve& solve) {
    if (!measured.cbc || !measured.cbcNote.empty()) {
        return measured.cbcNote + " | | |";
    }
    const bench::CbcResult& cbc = *measured.cbc;
    std::string status = cbc.proven ? "proven" : "stopped";
    if (!cbc.proven && cbc.value > 0 && cbc.bound >= 0) {
        status += ", gap " + Gap(cbc.value, cbc.bound);
    }
    if (cbc.proven && Proven(solve) &&
        std::abs(cbc.value - InUnits(*solve.value, decimals)) > 1e-6 * std::abs(cbc.value)) {
        status += ", value " + Format("%.6g", cbc.value) + " differs!";
    }
    return Seconds(cbc.seconds) + " | " + status + " | " + Megabytes(cbc.peakBytes) + " | " +
           CbcRatio(solve, cbc);
}

void PrintRow(const FrontierInstance& entry, const Instance& instance, const Measured& measured,
              int threads, const ChildSolve& solve) {
    const int decimals = instance.decimals;
    std::string row = "| " + entry.key() + " | " + std::to_string(threads) + " | ";
    if (!solve.error.empty()) {
        std::printf("%sfailed: %s | | | | | | | | | | | | | |\n", row.c_str(), solve.error.c_str());
        return;
    }
    const bool proven = Proven(solve);
    const bool infeasible = solve.status == solver::SolveStatus::Infeasible;
    row += Seconds(solve.seconds) + " | " +
           (proven       ? "yes"
            : infeasible ? "infeasible"
                         : "no") +
           " | " + std::to_string(solve.nodes) + " | " +
           (solve.value ? Units(*solve.value, decimals) : "") + " | " +
           Units(solve.lowerBound, decimals) + " | ";
    const std::optional<double> gap = solver::GapPercent(solve.value, solve.lowerBound);
    row += !solve.value ? "" : gap ? Percent(*gap / 100) : "inf";
    row += " | ";
    const std::optional<solver::Cost> best = BestValue(measured);
    if (measured.relaxation && best) {
        const double value = InUnits(*best, decimals);
        row += Fixed(*measured.relaxation, decimals) + " | " + Gap(value, *measured.relaxation);
    } else {
        row += " | ";
    }
    row += " | " + Megabytes(solve.peakBytes) + " | " +
           Format("%.1f", static_cast<double>(solve.solverBytes) / AvailablePairs(instance)) +
           " | " + CbcCells(measured, decimals, solve) + " |";
    std::printf("%s\n", row.c_str());
    std::fflush(stdout);
}

// Per group and thread count: the time of the instances proven at every count, and the nodes
// and time of all of them, for the rate of nodes where a proof takes longer than the limit.
struct Totals {
    std::map<int, double> provenSeconds;
    std::map<int, double> nodes;
    std::map<int, double> seconds;
    int proven = 0;
    int instances = 0;
};

void AddToTotals(Totals& totals, const Measured& measured) {
    ++totals.instances;
    bool provenAtAll = true;
    for (const auto& [threads, solve] : measured.solves) {
        totals.nodes[threads] += static_cast<double>(solve.nodes);
        totals.seconds[threads] += solve.seconds;
        provenAtAll = provenAtAll && Proven(solve);
    }
    if (provenAtAll) {
        ++totals.proven;
        for (const auto& [threads, solve] : measured.solves) {
            totals.provenSeconds[threads] += solve.seconds;
        }
    }
}

double Ratio(double over, double under) { return under > 0 ? over / under : 0; }

void PrintTotals(const std::map<std::string, Totals>& groups, const std::vector<int>& counts) {
    if (counts.size() < 2) {
        return;
    }
    std::printf(
        "\nOn %d cores. Time: of the instances proven at every thread count; speed-up: their "
        "time on %d thread(s) over the time on more; node rate: nodes a second on more over "
        "nodes a second on %d, over all the instances.\n\n| group | proven |",
        bench::AllCores(), counts.front(), counts.front());
    std::string rule = "|---|---|";
    for (const int threads : counts) {
        std::printf(" time on %d |", threads);
        rule += "---|";
    }
    for (std::size_t i = 1; i < counts.size(); ++i) {
        std::printf(" speed-up on %d | node rate on %d |", counts[i], counts[i]);
        rule += "---|---|";
    }
    std::printf("\n%s\n", rule.c_str());
    for (auto [group, totals] : groups) {
        std::printf("| %s | %d of %d |", group.c_str(), totals.proven, totals.instances);
        const int first = counts.front();
        for (const int threads : counts) {
            std::printf(" %s s |", Seconds(totals.provenSeconds[threads]).c_str());
        }
        for (std::size_t i = 1; i < counts.size(); ++i) {
            const int threads = counts[i];
            std::printf(
                " %s | %s |",
                Format("%.2f", Ratio(totals.provenSeconds[first], totals.provenSeconds[threads]))
                    .c_str(),
                Format("%.2f", Ratio(Ratio(totals.nodes[threads], totals.seconds[threads]),
                                     Ratio(totals.nodes[first], totals.seconds[first])))
                    .c_str());
        }
        std::printf("\n");
    }
}

std::string CpuModel() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);) {
        if (line.starts_with("model name")) {
            return line.substr(line.find(':') + 2);
        }
    }
    return "unknown processor";
}

std::string LoadAverage() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) != 3) {
        return "unknown";
    }
    return Format("%.1f", load[0]) + Format(" %.1f", load[1]) + Format(" %.1f", load[2]);
}

// The command as a shell would take it back: every word quoted that holds more than the safe
// characters.
std::string Command(int argc, char** argv) {
    std::string command;
    for (int i = 0; i < argc; ++i) {
        std::string word = argv[i];
        const bool plain = !word.empty() && word.find_first_not_of(
                                                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTU"
                                                "VWXYZ0123456789-_=./,:") == std::string::npos;
        if (!plain) {
            std::string quoted = "'";
            for (const char c : word) {
                quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
            }
            word = quoted + "'";
        }
        command += (i > 0 ? " " : "") + word;
    }
    return command;
}

void PrintHeading(int argc, char** argv, const Settings& settings) {
    const std::time_t now = std::time(nullptr);
    char date[64];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    std::printf("date: %s\nmachine: %s, %d cores, %.1f GiB\nload average at the start: %s\n", date,
                CpuModel().c_str(), bench::AllCores(),
                static_cast<double>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE) /
                    (1024.0 * 1024 * 1024),
                LoadAverage().c_str());
    std::printf("command: %s\ntime limit: %g s a solve; cbc limit: %g s; LP relaxation: %g s\n\n",
                Command(argc, argv).c_str(), settings.timeLimit, settings.cbcLimit,
                settings.rootLimit);
    std::printf(
        "| instance | threads | time s | proven | nodes | value | bound | gap | root bound | "
        "root gap | peak MB | B/pair | cbc s | cbc | cbc MB | / cbc |\n"
        "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
}

std::vector<FrontierInstance> Chosen(const Settings& settings) {
    if (!settings.names.empty()) {
        std::vector<FrontierInstance> named;
        for (const std::string& name : settings.names) {
            named.push_back(bench::NamedInstance(name));
        }
        return named;
    }
    std::vector<FrontierInstance> chosen;
    const std::regex filter(settings.filter);
    for (FrontierInstance& entry : bench::FrontierInstances(UFLGEN_ORLIB_DATA)) {
        if (std::regex_search(entry.key(), filter)) {
            chosen.push_back(std::move(entry));
        }
    }
    return chosen;
}

int Run(int argc, char** argv, const Settings& settings) {
    const std::vector<FrontierInstance> chosen = Chosen(settings);
    const std::vector<int> asked = ThreadCounts(settings.threads);
    if (settings.list) {
        for (const FrontierInstance& entry : chosen) {
            std::printf("%s%s\n", entry.key().c_str(), entry.allCores ? " (every core)" : "");
        }
        return 0;
    }
    PrintHeading(argc, argv, settings);
    std::map<std::string, Totals> totals;
    for (const FrontierInstance& entry : chosen) {
        const Instance instance = entry.make();
        const std::vector<int> counts =
            !asked.empty() ? asked : std::vector<int>{entry.allCores ? bench::AllCores() : 1};
        const Measured measured = Measure(entry, instance, counts, settings);
        for (const auto& [threads, solve] : measured.solves) {
            PrintRow(entry, instance, measured, threads, solve);
        }
        AddToTotals(totals[entry.group], measured);
    }
    PrintTotals(totals, asked);
    std::printf("\nload average at the end: %s\n", LoadAverage().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "The solver at the frontier: one row per instance and thread count, with cbc on the same "
        "LP. See the head of bench/frontier_bench.cpp for the columns."};
    Settings settings;
    app.add_option("names", settings.names,
                   "Family names of one code each to run instead of the list, "
                   "e.g. 'uniform,n=250,fixed=100..200:1'");
    app.add_option("--filter", settings.filter,
                   "Run the instances whose group/kind/name this regular expression finds in, "
                   "e.g. 'kg250/A' or 'kg500/(B|C)/'");
    app.add_option("--threads", settings.threads,
                   "Thread counts to solve each instance with, e.g. 1,all (default: one, or every "
                   "core for the 500 and 750 classes)")
        ->delimiter(',')
        ->check(CLI::Validator(
            [](const std::string& word) {
                return ThreadCount(word) ? ""
                                         : "'" + word + "' is no thread count: 1 or more, or all";
            },
            "COUNT|all"));
    app.add_option("--time-limit", settings.timeLimit, "Seconds a solve may take")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--cbc-limit", settings.cbcLimit, "Seconds cbc may take; 0 leaves cbc out")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    app.add_option("--root-limit", settings.rootLimit,
                   "Seconds cbc may take on the LP relaxation, for the root bound")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_flag("--no-root", settings.noRoot, "Leave out the LP relaxation");
    app.add_flag("--list", settings.list, "List the chosen instances and stop");
    try {
        app.parse(argc, argv);
        return Run(argc, argv, settings);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "frontier_bench: %s\n", error.what());
        return 1;
    }
}
