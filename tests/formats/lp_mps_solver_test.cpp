// The lp and mps files read by two real solvers, cbc and glpsol, which must agree on the optimum
// of the linear relaxation in both formats. The instances are hard for integer optimisation, so
// only the relaxation is solved.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <regex>
#include <utility>
#include <vector>

#include <uflgen/formats/instance_format.h>
#include <uflgen/formats/instance_reader.h>

#include "support/temporary_folder.h"

namespace uflgen {
namespace {

namespace fs = std::filesystem;

struct Relaxation {
    bool infeasible = false;
    std::optional<double> optimum;
    std::string log;
};

std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        throw std::runtime_error("cannot run " + command);
    }
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
        output.append(chunk, n);
    }
    ::pclose(pipe);
    return output;
}

std::optional<double> FindNumber(const std::string& log, const std::regex& pattern) {
    std::smatch match;
    if (!std::regex_search(log, match, pattern)) {
        return std::nullopt;
    }
    return std::stod(match[1].str());
}

Relaxation SolveWithCbc(const fs::path& file) {
    Relaxation result;
    result.log = RunCommand(std::string(UFLGEN_CBC) + " " + file.string() + " initialSolve");
    result.infeasible =
        result.log.find("Result - Linear relaxation infeasible") != std::string::npos;
    result.optimum =
        FindNumber(result.log, std::regex(R"(Optimal - objective value ([-0-9.e+]+))"));
    return result;
}

Relaxation SolveWithGlpsol(const fs::path& file, InstanceFormat format) {
    const fs::path report = file.string() + ".glpsol";
    const std::string kind = format == InstanceFormat::Lp ? "--lp" : "--freemps";
    Relaxation result;
    result.log = RunCommand(std::string(UFLGEN_GLPSOL) + " " + kind + " " + file.string() +
                            " --nomip -o " + report.string());
    result.infeasible =
        result.log.find("PROBLEM HAS NO PRIMAL FEASIBLE SOLUTION") != std::string::npos;
    // The report is written in every case, but holds an optimum only with this status.
    const std::string written = ReadFile(report);
    // Where the presolver finds the rows unmet with no column at all, it says so in other words;
    // the report's status is the same.
    result.infeasible = result.infeasible ||
                        std::regex_search(written, std::regex(R"(Status:\s+INFEASIBLE \(FINAL\))"));
    if (std::regex_search(written, std::regex(R"(Status:\s+OPTIMAL)"))) {
        result.optimum = FindNumber(written, std::regex(R"(Objective:\s+cost = ([-0-9.e+]+))"));
    }
    return result;
}

// The relaxation of the instance's lp and mps files by both solvers, each run named; cbc lp
// first.
std::vector<std::pair<std::string, Relaxation>> SolveEveryWay(const Instance& instance,
                                                              const fs::path& folder) {
    const fs::path lp = folder / "instance.lp";
    const fs::path mps = folder / "instance.mps";
    std::ofstream(lp, std::ios::binary) << InstanceText(InstanceFormat::Lp, instance);
    std::ofstream(mps, std::ios::binary) << InstanceText(InstanceFormat::Mps, instance);
    return {
        {"cbc lp", SolveWithCbc(lp)},
        {"cbc mps", SolveWithCbc(mps)},
        {"glpsol lp", SolveWithGlpsol(lp, InstanceFormat::Lp)},
        {"glpsol mps", SolveWithGlpsol(mps, InstanceFormat::Mps)},
    };
}

CostMatrix Generated(InstanceCode code) {
    CostMatrix matrix;
    GenerateCostMatrix(code, matrix);
    return matrix;
}

CostMatrix EmptyMatrix() {
    CostMatrix matrix;
    std::fill(matrix.cells().begin(), matrix.cells().end(), InfiniteCost);
    return matrix;
}

// Facility 1 alone serves every client, at cost 1. The strong form forces open_1 = 1, so the
// relaxation is 3000 + 100; the weak form (one capacity row per facility) would let open_1 be
// 1/100 and give 130.
CostMatrix OneFacilityForAll() {
    CostMatrix matrix = EmptyMatrix();
    for (int client = 1; client <= ClientCount; ++client) {
        matrix.cost(1, client) = 1;
    }
    return matrix;
}

// Facility 1 serves clients 1 .. 99 at cost 0; client 100 is served by nobody.
CostMatrix LastClientUnserved() {
    CostMatrix matrix = EmptyMatrix();
    for (int client = 1; client < ClientCount; ++client) {
        matrix.cost(1, client) = 0;
    }
    return matrix;
}

bool HasUnservedClient(const CostMatrix& matrix) {
    for (int client = 1; client <= ClientCount; ++client) {
        bool served = false;
        for (int facility = 1; facility <= FacilityCount; ++facility) {
            served = served || IsFinite(matrix.cost(facility, client));
        }
        if (!served) {
            return true;
        }
    }
    return false;
}

TEST(LpMpsSolvers, SolversAreInstalled) {
    ASSERT_TRUE(fs::exists(UFLGEN_CBC)) << "cbc not found; install coinor-cbc";
    ASSERT_TRUE(fs::exists(UFLGEN_GLPSOL)) << "glpsol not found; install glpk-utils";
}

TEST(LpMpsSolvers, BothSolversAgreeOnTheRelaxationInBothFormats) {
    struct Case {
        std::string name;
        CostMatrix matrix;
        std::optional<double> knownOptimum;  // nothing where it is only known to agree
        bool infeasible;
    };
    const Case cases[] = {
        // The optimum cbc and glpsol reported when the lp and mps writers were first checked
        // against each other; it pins the model, which both formats could otherwise share a
        // fault in.
        {"code 331", Generated(331), 36385.865, false},
        {"code -1", Generated(-1), std::nullopt, false},
        {"code 32, client 90 unserved", Generated(32), std::nullopt, true},
        {"one facility for all", OneFacilityForAll(), 3100.0, false},
        {"last client unserved", LastClientUnserved(), std::nullopt, true},
    };
    TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(HasUnservedClient(c.matrix), c.infeasible);
        const auto runs = SolveEveryWay(InstanceOfMatrix(c.matrix), folder.path());
        const std::optional<double> first = runs[0].second.optimum;
        for (const auto& [solver, run] : runs) {
            SCOPED_TRACE(solver + "\n" + run.log);
            EXPECT_EQ(run.infeasible, c.infeasible);
            EXPECT_EQ(run.optimum.has_value(), !c.infeasible);
            if (run.optimum && first) {
                // cbc prints eight significant digits.
                EXPECT_NEAR(*run.optimum, *first, 1e-3);
            }
            if (run.optimum && c.knownOptimum) {
                EXPECT_NEAR(*run.optimum, *c.knownOptimum, 1e-3);
            }
        }
    }
}

// Instances with nothing to open or nothing to serve, and a single pair: every writer must give
// a file both solvers read, with the optimum worked out by hand (0 where nothing needs serving).
TEST(LpMpsSolvers, ReadTheModelsOfDegenerateInstances) {
    constexpr ScaledCost X = UnavailablePair;
    struct Case {
        std::string name;
        Instance instance;
        std::optional<double> optimum;  // nothing for infeasible
    };
    const Case cases[] = {
        {"no facility and no client", {{}, 0, {}, 0}, 0.0},
        {"no facility, two clients", {{}, 2, {}, 0}, std::nullopt},
        {"two facilities, no client", {{5, 7}, 0, {}, 0}, 0.0},
        {"1 x 1", {{5}, 1, {3}, 0}, 8.0},
        {"1 x 1 unavailable", {{5}, 1, {X}, 0}, std::nullopt},
        {"one pair, 2 x 1", {{10, 20}, 1, {X, 4}, 0}, 24.0},
    };
    TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto runs = SolveEveryWay(c.instance, folder.path());
        for (const auto& [solver, run] : runs) {
            SCOPED_TRACE(solver + "\n" + run.log);
            EXPECT_EQ(run.infeasible, !c.optimum);
            ASSERT_EQ(run.optimum.has_value(), c.optimum.has_value());
            if (c.optimum) {
                EXPECT_NEAR(*run.optimum, *c.optimum, 1e-6);
            }
        }
    }
}

// OR-Library's files have decimals and unequal fixed costs; the integer program of their lp
// and mps texts must have the published optimum, which cbc reaches at the root.
TEST(LpMpsSolvers, TheModelOfAnOrLibraryFileHasItsPublishedOptimum) {
    const std::pair<std::string, double> cases[] = {{"cap71", 932615.750}, {"cap131", 793439.563}};
    TemporaryFolder folder;
    for (const auto& [name, optimum] : cases) {
        SCOPED_TRACE(name);
        const Instance instance =
            ReadInstanceFile(std::string(UFLGEN_TEST_DATA) + "/orlib/" + name + ".txt");
        for (InstanceFormat format : {InstanceFormat::Lp, InstanceFormat::Mps}) {
            const fs::path file = folder.path() / ("instance" + std::string(FileExtension(format)));
            std::ofstream(file, std::ios::binary) << InstanceText(format, instance);
            const std::string log =
                RunCommand(std::string(UFLGEN_CBC) + " " + file.string() + " solve");
            SCOPED_TRACE(log);
            const std::optional<double> value =
                FindNumber(log, std::regex(R"(Objective value:\s+([-0-9.e+]+))"));
            ASSERT_TRUE(value.has_value());
            EXPECT_NEAR(*value, optimum, 1e-3);
        }
    }
}

}  // namespace
}  // namespace uflgen
