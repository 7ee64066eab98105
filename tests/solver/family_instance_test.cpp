// The solver on instances of the uniform and euclidean families: the classes of the literature
// at sizes that enumeration can check, and what a search stopped early reports on them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/family_name.h>
#include <uflgen/solver/solver.h>

#include "enumeration.h"

namespace uflgen::solver {
namespace {

uflgen::Instance Named(const std::string& name) {
    NameParts parts = ParseName(name);
    return ToInstance(GenerateFamilyInstance(parts.family, ParseInstanceCode(parts.codes)));
}

// The bound of sharing each facility's opening cost among all its clients: every client pays
// at least its cheapest pair plus its facility's share, on a dense instance a share of 1/m.
double SharedCostBound(const uflgen::Instance& instance) {
    double bound = 0;
    for (int client = 1; client <= instance.clientCount; ++client) {
        double cheapest = std::numeric_limits<double>::infinity();
        for (int facility = 1; facility <= instance.facilityCount(); ++facility) {
            cheapest = std::min(cheapest, static_cast<double>(instance.cost(facility, client)) +
                                              static_cast<double>(instance.fixedCosts[facility - 1]) /
                                                  instance.clientCount);
        }
        bound += cheapest;
    }
    return bound;
}

// A search whose time is up before it starts still bounds the root once, from multipliers that
// share each opening cost among the facility's clients, and reports that bound, not 0; given
// more time, it reports more. On class B no pair is dominated (every pair costs at most 2000,
// every other way to serve a client at least that), so the solver's problem is the instance's.
TEST(Solve, ReportsTheRootsFirstBoundWhenStoppedAtOnce) {
    const uflgen::Instance instance = Named("uniform,n=150:1");
    SolveOptions options;
    options.timeLimitSeconds = 1e-4;
    const SolveResult result = Solve(Problem(instance), options);
    ASSERT_TRUE(result.value.has_value());
    EXPECT_LE(result.lowerBound, *result.value);
    EXPECT_GE(static_cast<double>(result.lowerBound), std::floor(SharedCostBound(instance)) - 1);
}

// The literature's classes (uniform costs with cheap, dear and dearer facilities, symmetric or
// not) and the Euclidean ones whose relaxation is nearly integral, at 12 facilities and clients,
// where enumeration of every set of open facilities checks the optimum, on one thread and three.
TEST(Solve, FindsTheEnumeratedOptimumOfSmallInstancesOfEachClass) {
    const std::vector<std::string> families = {
        "uniform,n=12,fixed=100..200",
        "uniform,n=12",
        "uniform,n=12,fixed=10000..20000",
        "uniform,n=12,fixed=100..200,symmetric=yes",
        "uniform,n=12,symmetric=yes",
        "uniform,n=12,fixed=10000..20000,symmetric=yes",
        "euclidean,n=12,fixed=500..1500",
        "euclidean,n=12,fixed=500..1500,same=yes",
        "euclidean,n=12,m=20,side=100,fixed=50..150",
    };
    for (const std::string& family : families) {
        for (int code = 1; code <= 4; ++code) {
            const std::string name = family + ":" + std::to_string(code);
            SCOPED_TRACE(name);
            const uflgen::Instance instance = Named(name);
            const std::optional<std::int64_t> optimum = EnumeratedOptimum(instance);
            ASSERT_TRUE(optimum.has_value());
            for (int threads : {1, 3}) {
                SolveOptions options;
                options.threads = threads;
                const SolveResult result = Solve(Problem(instance), options);
                EXPECT_EQ(result.status, SolveStatus::Optimal);
                EXPECT_EQ(result.value, optimum);
                EXPECT_EQ(result.lowerBound, *optimum);
                EXPECT_EQ(EvaluateOpenSet(instance, result.openFacilities), optimum);
            }
        }
    }
}

}  // namespace
}  // namespace uflgen::solver
