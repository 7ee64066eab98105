#pragma once

// The families of instances and the values of their keys: everything a name says before its
// codes. One vocabulary serves every family: n facilities, m clients, cost for the connection
// costs, fixed for the opening costs, and k, side, symmetric and same where a family takes them.
//
//   standard   today's generator with its parameters open: k available pairs a facility, drawn
//              from the instance code's 32-bit generator exactly as the 100 x 100 instances are.
//   uniform    every pair available, connection and opening costs uniform whole numbers.
//   euclidean  facilities and clients at whole points of a square, a pair's cost the whole
//              number nearest to their distance.
//
// docs/families.md gives each family's algorithm draw by draw; a family's instances never change.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/instance_code.h>

namespace uflgen {

enum class Family { Standard, Uniform, Euclidean };

// The whole costs lowest .. highest, both included; one cost is a range of one.
struct WholeRange {
    std::int32_t lowest = 0;
    std::int32_t highest = 0;

    friend bool operator==(const WholeRange&, const WholeRange&) = default;
};

// The most facility-client pairs an instance may have: 400 MB of matrix at 4 bytes a pair, and
// the count of draws the random source of the families is chosen for.
inline constexpr std::int64_t MostPairs = 100'000'000;
// The most any cost may be: well inside 32 bits, so that the matrix holds every cost and its
// sums stay exact.
inline constexpr std::int32_t MostCost = 1'000'000'000;
// The widest square of the euclidean family: its longest distance, 1414214, stays far inside
// 32 bits and its squares inside the 53 bits that a double holds exactly.
inline constexpr int MostSide = 1'000'000;

// Every key of every family. A family reads the keys it takes; the others must keep the values
// of DefaultFamilyParameters(family), so that one instance has one FamilyParameters.
struct FamilyParameters {
    Family family = Family::Standard;
    int n = FacilityCount;                     // facilities
    int m = ClientCount;                       // clients
    int k = FiniteEntriesPerRow;               // standard: the available pairs of each facility
    int side = 1000;                           // euclidean: points in [0, side] x [0, side]
    WholeRange cost{LowestCost, HighestCost};  // connection costs
    WholeRange fixed{FixedOpeningCost, FixedOpeningCost};  // opening costs
    bool symmetric = false;  // uniform: n = m and the cost of i to j is that of j to i
    bool same = false;       // euclidean: n = m and one set of points serves as both

    friend bool operator==(const FamilyParameters&, const FamilyParameters&) = default;
};

// One instance of a family: what a name with a single code names.
struct FamilyCode {
    FamilyParameters family;
    InstanceCode code = 0;

    friend bool operator==(const FamilyCode&, const FamilyCode&) = default;
};

// The family with all of its defaults. Uniform and euclidean take m = n where a name gives no
// m, standard takes m = 100; at the default n of 100 both are 100.
FamilyParameters DefaultFamilyParameters(Family family);

// The name that a family is written by: "standard", "uniform", "euclidean".
std::string_view FamilyName(Family family);

// Raises EFamilyError (family_error.h) for parameters that name no instance: a value out of its
// key's range, a range whose lowest is above its highest, k above m, symmetric or same with
// n != m, a key the family does not take away from its default, or more than MostPairs pairs.
// Nothing is allocated before this check passes.
void CheckFamilyParameters(const FamilyParameters& parameters);

// Each family with its keys, for a listing of them ("uflgen-cli families").
struct KeyDescription {
    std::string name;          // "cost"
    std::string meaning;       // "connection costs"
    std::string values;        // "a whole number or a range LO..HI of whole numbers from 0 to ..."
    std::string defaultValue;  // "1000..2000", or "n" for m where m follows n
};
struct FamilyDescription {
    Family family;
    std::string name;
    std::string summary;
    std::vector<KeyDescription> keys;  // in the order of the canonical spelling
};
std::vector<FamilyDescription> DescribeFamilies();

// Whether the parameters are those of the standard family at all of its defaults: those of every
// bare code, whose instances are the 100 x 100 ones of CostMatrix.
bool IsStandardDefaults(const FamilyParameters& parameters);

// For sets of names, as the records of a resumed solve are kept.
std::size_t HashOf(const FamilyCode& instance);

}  // namespace uflgen

template <>
struct std::hash<uflgen::FamilyCode> {
    std::size_t operator()(const uflgen::FamilyCode& instance) const {
        return uflgen::HashOf(instance);
    }
};
