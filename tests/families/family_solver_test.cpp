// Small instances of every family solved by the solver and by trying every set of open
// facilities: the families' instances are ordinary instances to the solver.

#include <gtest/gtest.h>

#include <string>

#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/family_name.h>
#include <uflgen/solver/solver.h>

#include "enumeration.h"

namespace uflgen::solver {
namespace {

// Enumeration goes through every set of open facilities, so n stays at 10 or below here: n=10
// makes 2^10 = 1024 sets. Six families at five codes each give 30 instances.
TEST(FamilyInstances, SolveToTheOptimumThatEnumerationFinds) {
    const char* familyNames[] = {
        "standard,n=8,m=12,k=3",
        "standard,n=10,m=6,k=2,cost=0..30,fixed=8",
        "uniform,n=8,m=10,cost=0..20,fixed=5..30",
        "uniform,n=7,symmetric=yes,fixed=100..200",
        "euclidean,n=9,m=15,side=100,fixed=20..60",
        "euclidean,n=8,same=yes,side=30,fixed=10..40",
    };
    for (const char* parameters : familyNames) {
        for (InstanceCode code = 1; code <= 5; ++code) {
            const FamilyParameters family = ParseFamilyParameters(parameters);
            SCOPED_TRACE(CanonicalName(family, code));
            const Instance instance = ToInstance(GenerateFamilyInstance(family, code));
            const SolveResult result = Solve(Problem(instance));
            const std::optional<Cost> optimum = EnumeratedOptimum(instance);
            // No value from the enumeration means that no set of facilities serves every client;
            // the solver has to call the same instance infeasible.
            if (!optimum) {
                EXPECT_EQ(result.status, SolveStatus::Infeasible);
                continue;
            }
            ASSERT_EQ(result.status, SolveStatus::Optimal);
            EXPECT_EQ(result.value, optimum);
            // Several sets may share the lowest cost, so the solver's set is not compared with
            // another set: its cost is worked out again and has to be the optimum.
            EXPECT_EQ(EvaluateOpenSet(instance, result.openFacilities), optimum);
        }
    }
}

}  // namespace
}  // namespace uflgen::solver
