#pragma once

// Any instance of the uncapacitated facility location problem, of any size: a fixed cost per
// facility and a cost per facility-client pair, some pairs unavailable. Costs are held exactly,
// as whole numbers of units of 10^-decimals: at three decimals, 6739.725 is held as 6739725.
// Facility and client numbers are 1-based, as they are shown and written.

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/decimal_chars.h>
#include <uflgen/generation/family_parameters.h>
#include <uflgen/generation/instance_code.h>

namespace uflgen {

using ScaledCost = std::int64_t;

// Marks an unavailable pair; every real cost is below it.
inline constexpr ScaledCost UnavailablePair = std::numeric_limits<ScaledCost>::max();

// The most that the costliest solution (every facility open, every client at its dearest pair)
// may cost, so that every sum of costs stays clear of 64-bit overflow.
inline constexpr ScaledCost MostSolutionCost = std::numeric_limits<ScaledCost>::max() / 4;

// The most decimals a cost may have; 10^18 is the largest power of ten in 64 bits.
inline constexpr int MostDecimals = 18;

// value times 10^places (places >= 0), or nothing when that leaves 64 bits: the one power of ten
// of the formats, the reader's scaling and the writers' whole units alike.
std::optional<ScaledCost> TimesPowerOfTen(ScaledCost value, int places);

struct Instance {
    std::vector<ScaledCost> fixedCosts;  // index facility - 1
    int clientCount = 0;
    // Facility-major: costs[(facility - 1) * clientCount + client - 1]; UnavailablePair or >= 0.
    std::vector<ScaledCost> costs;
    int decimals = 0;

    int facilityCount() const { return static_cast<int>(fixedCosts.size()); }
    ScaledCost cost(int facility, int client) const {
        return costs[static_cast<std::size_t>(facility - 1) * clientCount + (client - 1)];
    }
};

// What a line of results is about: the instance of a code, one read from a file (its path as
// given; empty for an instance made in memory), or one of a family named with other keys than
// the standard family's defaults (whose instances are those of the codes; see NameOfInstance in
// family_name.h).
using InstanceName = std::variant<InstanceCode, std::string, FamilyCode>;

// The instance of a generated matrix: every facility at FixedOpeningCost, InfiniteCost pairs
// unavailable, whole numbers.
Instance InstanceOfMatrix(const CostMatrix& matrix);

// Raises std::invalid_argument when the sizes do not match, a cost is negative or decimals is
// outside 0 .. MostDecimals, and std::overflow_error when the costliest solution exceeds
// MostSolutionCost.
void CheckInstance(const Instance& instance);

// The clients that no facility serves, ascending, from the number of facilities that serve each
// (index client - 1): any of them makes an instance infeasible. The one rule for the statistics,
// the solver and the warnings of uflgen-cli.
std::vector<int> ClientsServedByNone(std::span<const int> servingCounts);

// The value in decimal with exactly `decimals` places: 932615750 at 3 is "932615.750".
std::string DecimalText(ScaledCost value, int decimals);

// Room that DecimalChars needs: a sign, the point, the zeros before the digits of a value below
// one unit at MostDecimals, and what WholeChars needs for the digits.
inline constexpr std::size_t MostDecimalChars = 1 + 1 + MostDecimals + WholeCharsRoom;

// Writes DecimalText(value, decimals) at `out`, which has room for MostDecimalChars, and returns
// its end: for writers that make no string of each number.
char* DecimalChars(char* out, ScaledCost value, int decimals);

// The double nearest the exact value, whose shortest form, which JSON writers print, is the
// decimal text without trailing zeros (for values of up to 15 digits).
double NearestDouble(ScaledCost value, int decimals);

// The number that stands for the value in JSON: the whole number itself at 0 decimals, else
// NearestDouble. The one rule of the statistics' and the solver's JSON lines.
std::variant<ScaledCost, double> JsonNumber(ScaledCost value, int decimals);

}  // namespace uflgen
