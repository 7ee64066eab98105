/*
 * Checks the instances that GenerateFamilyInstance makes for the three families. Most tests start
 * from a parameter text, which Generate or GenerateOfSize turns into an instance. The standard
 * family is compared with the matrix of GenerateCostMatrix, whose draws it has to repeat; the
 * uniform and euclidean ones are checked by their ranges, symmetry and triangle inequalities, and
 * by small examples with known numbers. The last tests cover the size cap and the conversion to
 * Instance.
 */
#include <uflgen/generation/family_instance.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/family_name.h>

#include "rounded_distance.h"

namespace uflgen {
namespace {

constexpr std::int32_t X = FamilyInstance::Unavailable;

// Goes through the parser, so keys left out of the text take their defaults, and a bad text throws
// before anything is generated.
FamilyInstance Generate(const std::string& parameters, InstanceCode code) {
    return GenerateFamilyInstance(ParseFamilyParameters(parameters), code);
}

// The instance of the parameters, refused unless it has their sizes, so that a test may walk it by
// them.
FamilyInstance GenerateOfSize(const FamilyParameters& parameters, InstanceCode code) {
    FamilyInstance instance = GenerateFamilyInstance(parameters, code);
    // The cast makes the product a std::size_t one, so a large n times m does not overflow int.
    if (instance.facilityCount() != parameters.n || instance.clientCount != parameters.m ||
        instance.costs.size() != static_cast<std::size_t>(parameters.n) * parameters.m) {
        // Throws because gtest's ASSERT macros can only be used in functions that return void, and
        // carrying on would let callers index past the end.
        throw std::logic_error("the instance is not of its parameters' sizes");
    }
    return instance;
}

// The family's first rows hold today's draws: the same available pairs, each cost moved by
// costOffset.
void ExpectTodaysDraws(const FamilyInstance& instance, const CostMatrix& today, int facilities,
                       std::int32_t costOffset) {
    // The loops below walk ClientCount columns, so another width would misplace each row after the
    // first.
    ASSERT_EQ(instance.clientCount, ClientCount);
    for (int facility = 1; facility <= facilities; ++facility) {
        for (int client = 1; client <= ClientCount; ++client) {
            const std::int32_t cost = today.cost(facility, client);
            // The offset applies to finite costs alone; an unavailable pair stays X whatever the
            // cost range.
            ASSERT_EQ(instance.cost(facility, client), IsFinite(cost) ? cost + costOffset : X)
                << "facility " << facility << " client " << client;
        }
    }
}

// The codes are given as text, so the decimal and hexadecimal spellings, zero and both 32-bit
// extremes pass through ParseInstanceCode first.
TEST(StandardFamily, AtItsDefaultsGivesTodaysInstanceForEveryCode) {
    for (const char* text : {"331", "0", "1", "-1", "$FFFFFFFF", "0x80000000", "-2147483648",
                             "2147483647", "$14B", "x7FFFFFFF", "-331", "12345"}) {
        SCOPED_TRACE(text);
        const InstanceCode code = ParseInstanceCode(text);
        CostMatrix today;
        GenerateCostMatrix(code, today);
        const FamilyInstance instance =
            GenerateFamilyInstance(DefaultFamilyParameters(Family::Standard), code);
        ASSERT_EQ(instance.facilityCount(), FacilityCount);
        ExpectTodaysDraws(instance, today, FacilityCount, 0);
        // Two ways lead to an Instance, from the family and from the matrix; they have to agree in
        // each field, the marks of unavailable pairs included.
        const Instance converted = ToInstance(instance);
        const Instance expected = InstanceOfMatrix(today);
        EXPECT_EQ(converted.fixedCosts, expected.fixedCosts);
        EXPECT_EQ(converted.clientCount, expected.clientCount);
        EXPECT_EQ(converted.costs, expected.costs);
        EXPECT_EQ(converted.decimals, expected.decimals);
    }
}

// A cost is an index over HI - LO + 1 plus LO, facility after facility, so five costs from 10
// are today's plus 10, and fewer or more facilities keep today's first rows.
TEST(StandardFamily, OtherValuesKeepTheSameDrawsInTheSameOrder) {
    // todaysRows is how many leading rows can be compared: 50 with n=50, but 100 with n=150, since
    // the matrix has no more. costOffset is the LO of a range that is still five costs wide, so
    // with cost=49995..49999 a cost of 4 today becomes 49999.
    struct Case {
        std::string parameters;
        int todaysRows;
        std::int32_t costOffset;
        std::int32_t fixed;
    };
    const std::vector<Case> cases = {
        {"standard,cost=10..14", 100, 10, 3000}, {"standard,cost=49995..49999", 100, 49995, 3000},
        {"standard,fixed=500", 100, 0, 500},     {"standard,n=50", 50, 0, 3000},
        {"standard,n=150", 100, 0, 3000},
    };
    for (InstanceCode code : {331, -1, 0}) {
        CostMatrix today;
        GenerateCostMatrix(code, today);
        for (const Case& test : cases) {
            SCOPED_TRACE(test.parameters + " code " + std::to_string(code));
            const FamilyInstance instance = Generate(test.parameters, code);
            ExpectTodaysDraws(instance, today, test.todaysRows, test.costOffset);
            EXPECT_TRUE(std::ranges::all_of(instance.fixedCosts,
                                            [&](std::int32_t cost) { return cost == test.fixed; }));
        }
    }
}

// Both ends are inclusive.
struct Bounds {
    std::int32_t lowest;
    std::int32_t highest;
};

// bothEnds also demands that the lowest and the highest value really occur, which makes sense only
// with many more draws than values. The costs must not be empty, because minmax needs at least one
// element.
void ExpectCostsIn(std::span<const std::int32_t> costs, Bounds bounds, bool bothEnds) {
    const auto [lowest, highest] = std::ranges::minmax(costs);
    EXPECT_GE(lowest, bounds.lowest);
    EXPECT_LE(highest, bounds.highest);
    if (bothEnds) {
        EXPECT_EQ(lowest, bounds.lowest);
        EXPECT_EQ(highest, bounds.highest);
    }
}

// The sizes include the edges of k: k=13 of m=13 makes each pair available, k=59 of 60 leaves out
// one client per facility, and n=3,m=1,k=1 has a single client to choose.
TEST(StandardFamily, GivesEveryFacilityExactlyKPairsAtCostsInTheRange) {
    for (const char* text :
         {"standard,n=7,m=13,k=13,cost=0..49999", "standard,n=3,m=1,k=1,cost=7",
          "standard,n=20,m=1000,k=3", "standard,n=40,m=60,k=59,cost=100..102,fixed=0"}) {
        SCOPED_TRACE(text);
        const FamilyParameters parameters = ParseFamilyParameters(text);
        const FamilyInstance instance = GenerateOfSize(parameters, 5);
        std::vector<std::int32_t> available;
        for (int facility = 1; facility <= parameters.n; ++facility) {
            std::vector<std::int32_t> row;
            // Unavailable pairs are dropped first, so that the count is the number of pairs and X
            // does not enter the range check.
            std::ranges::copy_if(instance.row(facility), std::back_inserter(row),
                                 [](std::int32_t cost) { return cost != X; });
            ASSERT_EQ(static_cast<int>(row.size()), parameters.k) << "facility " << facility;
            available.insert(available.end(), row.begin(), row.end());
        }
        // The ends are not demanded: 7 facilities with 13 costs each give 91 draws, far too few to
        // count on hitting both 0 and 49999.
        ExpectCostsIn(available, {parameters.cost.lowest, parameters.cost.highest}, false);
        // This family takes one opening cost rather than a range, so the lowest is the value each
        // facility must have.
        EXPECT_TRUE(std::ranges::all_of(instance.fixedCosts, [&](std::int32_t cost) {
            return cost == parameters.fixed.lowest;
        }));
    }
}

TEST(UniformFamily, MakesEveryPairAvailableAtUniformCostsOverTheWholeRange) {
    for (const char* text :
         {"uniform,n=30,m=50,cost=0..3,fixed=5..6", "uniform,n=40,symmetric=yes,cost=1..2,fixed=7",
          "uniform,n=1,m=1", "uniform,n=250,fixed=100..200"}) {
        SCOPED_TRACE(text);
        const FamilyParameters parameters = ParseFamilyParameters(text);
        const FamilyInstance instance = GenerateOfSize(parameters, 17);
        // A 1 x 1 instance has one cost and cannot show both ends of a range. The others have at
        // least 1500 costs, and the fixed code makes the result the same on each run, so demanding
        // both ends cannot fail by chance.
        const bool large = instance.costs.size() > 100;
        ExpectCostsIn(instance.costs, {parameters.cost.lowest, parameters.cost.highest}, large);
        ExpectCostsIn(instance.fixedCosts, {parameters.fixed.lowest, parameters.fixed.highest},
                      large);
        // Symmetry requires n = m, so swapping facility and client stays inside the matrix.
        if (parameters.symmetric) {
            for (int facility = 1; facility <= parameters.n; ++facility) {
                for (int client = 1; client <= parameters.m; ++client) {
                    ASSERT_EQ(instance.cost(facility, client), instance.cost(client, facility));
                }
            }
        }
    }
}

// The connection costs are drawn before the opening costs: the Koerkel-Ghosh classes A, B and C
// of one code and size share their connection costs.
TEST(UniformFamily, ClassesThatDifferInFixedAloneShareTheirConnectionCosts) {
    const FamilyInstance b = Generate("uniform,n=250", 3);
    for (const char* other : {"uniform,n=250,fixed=100..200", "uniform,n=250,fixed=10000..20000"}) {
        SCOPED_TRACE(other);
        const FamilyInstance instance = Generate(other, 3);
        EXPECT_EQ(instance.costs, b.costs);
        // Only the fixed range differs between the two, so equal opening costs would mean that the
        // key was ignored.
        EXPECT_NE(instance.fixedCosts, b.fixedCosts);
    }
    // Another code must change the costs, and the same request made twice must give an equal
    // instance; together they show that the comparisons above are not trivially true.
    EXPECT_NE(Generate("uniform,n=250", 4).costs, b.costs);
    EXPECT_EQ(Generate("uniform,n=250", 3), b);
}

// Written out by hand from the source's definition in docs/families.md.
TEST(UniformFamily, ReproducesTheWorkedExample) {
    const FamilyInstance instance = Generate("uniform,n=3,m=4", 1);
    EXPECT_EQ(instance.fixedCosts, (std::vector<std::int32_t>{1605, 1216, 1362}));
    EXPECT_EQ(instance.costs, (std::vector<std::int32_t>{1136, 1538, 1369, 1986,  //
                                                         1481, 1263, 1809, 1031,  //
                                                         1798, 1286, 1621, 1030}));
    // The symmetric instance uses the same draws as the one above, but only for the upper
    // triangle, row by row: 1136, 1538, 1369, then 1986, 1481, then 1263. The lower triangle
    // mirrors them. That takes six draws instead of twelve, so the next three, 1809, 1031 and
    // 1798, become the opening costs.
    const FamilyInstance symmetric = Generate("uniform,n=3,symmetric=yes", 1);
    EXPECT_EQ(symmetric.costs, (std::vector<std::int32_t>{1136, 1538, 1369,  //
                                                          1538, 1986, 1481,  //
                                                          1369, 1481, 1263}));
    EXPECT_EQ(symmetric.fixedCosts, (std::vector<std::int32_t>{1809, 1031, 1798}));
}

TEST(EuclideanFamily, GivesDistancesOfPointsInTheSquare) {
    for (const char* text :
         {"euclidean,n=30,m=20,side=10", "euclidean,n=25,same=yes,side=1000000",
          "euclidean,n=10,m=12,side=1,fixed=0", "euclidean,n=20,same=yes,fixed=3..4"}) {
        SCOPED_TRACE(text);
        const FamilyParameters parameters = ParseFamilyParameters(text);
        const FamilyInstance instance = GenerateOfSize(parameters, -9);
        const double side = parameters.side;
        // No two points of the square are further apart than its diagonal: side=10 gives the root
        // of 200, 14.14, so at most 14. The side is held as a double because 2 * side * side
        // reaches 2000000000000 at side=1000000, beyond a 32-bit integer.
        ExpectCostsIn(instance.costs, {0, NearestRoot(2 * side * side)}, false);
        ExpectCostsIn(instance.fixedCosts, {parameters.fixed.lowest, parameters.fixed.highest},
                      false);
        // Each cost is within 1/2 of a distance, so a path of three pairs is at most 2 shorter
        // than the pair it goes around; with one set of points, one of two pairs at most 1.
        const auto c = [&](int facility, int client) { return instance.cost(facility, client); };
        for (int i = 1; i <= parameters.n; ++i) {
            for (int j = 1; j <= parameters.m; ++j) {
                // With one set of points, facility i and client i are the same point, so the
                // matrix is symmetric with a zero diagonal. Going around by one point involves
                // three rounded costs, off by up to 3/2 together, which whole numbers cut down to
                // 1.
                if (parameters.same) {
                    ASSERT_EQ(c(i, j), c(j, i));
                    ASSERT_EQ(c(i, i), 0);
                    for (int via = 1; via <= parameters.n; ++via) {
                        ASSERT_LE(c(i, j), c(i, via) + c(via, j) + 1);
                    }
                    continue;
                }
                // With two sets of points there is no cost between two facilities, so the shortest
                // way around goes from i to j2, back to i2 and on to j. Four rounded costs are off
                // by up to 4/2 = 2 together.
                for (int i2 = 1; i2 <= parameters.n; ++i2) {
                    for (int j2 = 1; j2 <= parameters.m; ++j2) {
                        ASSERT_LE(c(i, j), c(i, j2) + c(i2, j2) + c(i2, j) + 2);
                    }
                }
            }
        }
    }
}

TEST(EuclideanFamily, ReproducesTheWorkedExample) {
    const FamilyInstance instance = Generate("euclidean,n=3,m=2,side=10", 1);
    // The costs go facility by facility, two clients each: 11 and 6, then 11 and 6, then 10 and 9.
    EXPECT_EQ(instance.costs, (std::vector<std::int32_t>{11, 6, 11, 6, 10, 9}));
    EXPECT_EQ(instance.fixedCosts, (std::vector<std::int32_t>{1296, 1557, 1473}));
    // Changing the range of the opening costs must leave the distances alone.
    EXPECT_EQ(Generate("euclidean,n=3,m=2,side=10,fixed=100..200", 1).costs, instance.costs);
}

// The nearest whole number steps from r to r + 1 between r * r + r and r * r + r + 1. The
// rounding is monotone (a correctly rounded root, an addition and a truncation), so both sides of
// every step up to the longest distance of the widest square pin it everywhere in between.
TEST(EuclideanFamily, RoundsEveryRootToTheNearestWholeNumber) {
    const std::int32_t longest = NearestRoot(MostSquaredDistance);
    ASSERT_EQ(longest, 1414214);  // 1414213.56
    // The step lies there because (r + 1/2) squared is r * r + r + 1/4. For root 1 the two sides
    // are 2, whose root 1.414 gives 1, and 3, whose root 1.732 gives 2. The squares reach about
    // 2000000000000, so they need 64 bits, and a double still holds them exactly.
    for (std::int64_t root = 0; root <= longest; ++root) {
        const std::int64_t square = root * root;
        ASSERT_EQ(NearestRoot(static_cast<double>(square + root)), root);
        ASSERT_EQ(NearestRoot(static_cast<double>(square + root + 1)), root + 1);
    }
    EXPECT_EQ(NearestRoot(0), 0);
    EXPECT_EQ(NearestRoot(25), 5);
    EXPECT_EQ(NearestRoot(2), 1);  // 1.414
    EXPECT_EQ(NearestRoot(8), 3);  // 2.828
}

TEST(FamilyInstance, RefusesParametersAboveTheCapBeforeAllocatingThem) {
    // Set in code, the sizes do not pass through the parser, so the generator has to check them
    // itself. A million by a million is 1000000000000 pairs, against a cap of 100000000; the error
    // must be EFamilyError and not a failed allocation.
    FamilyParameters parameters = DefaultFamilyParameters(Family::Uniform);
    parameters.n = 1'000'000;
    parameters.m = 1'000'000;
    EXPECT_THROW(GenerateFamilyInstance(parameters, 1), EFamilyError);
}

TEST(FamilyInstance, ConvertsUnavailablePairsAndKeepsEveryOtherCost) {
    // Two facilities by three clients, with both edges of the available costs, 0 and MostCost,
    // next to unavailable pairs. Neither edge may be taken for the unavailable mark, which has a
    // different name in each type.
    const FamilyInstance instance{{7, 0}, 3, {0, X, 5, X, MostCost, 1}};
    const Instance converted = ToInstance(instance);
    EXPECT_EQ(converted.fixedCosts, (std::vector<ScaledCost>{7, 0}));
    EXPECT_EQ(converted.clientCount, 3);
    EXPECT_EQ(converted.costs,
              (std::vector<ScaledCost>{0, UnavailablePair, 5, UnavailablePair, MostCost, 1}));
    EXPECT_EQ(converted.decimals, 0);
    EXPECT_NO_THROW(CheckInstance(converted));
}

}  // namespace
}  // namespace uflgen
