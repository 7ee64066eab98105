/*
 * Builds an instance from a cost matrix, checks that its costs can be added up exactly, and writes
 * scaled costs as decimals. A scaled cost is a whole number whose last `decimals` digits stand
 * after the point. DecimalChars does the writing; DecimalText wraps it, and NearestDouble and
 * JsonNumber build on that text. CheckInstance throws at the first broken rule, and its later
 * steps rely on the earlier ones having passed.
 */
#include <uflgen/generation/instance.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace uflgen {

// Multiplies by ten `places` times and gives nullopt as soon as a step would overflow; with no
// places the value comes back unchanged.
std::optional<ScaledCost> TimesPowerOfTen(ScaledCost value, int places) {
    constexpr ScaledCost Most = std::numeric_limits<ScaledCost>::max();
    constexpr ScaledCost Least = std::numeric_limits<ScaledCost>::min();
    for (int place = 0; place < places; ++place) {
        // Division truncates toward zero, so a value equal to either quotient can still be
        // multiplied by ten without leaving the range.
        if (value > Most / 10 || value < Least / 10) {
            return std::nullopt;
        }
        value *= 10;
    }
    return value;
}

Instance InstanceOfMatrix(const CostMatrix& matrix) {
    Instance instance;
    instance.fixedCosts.assign(FacilityCount, FixedOpeningCost);
    instance.clientCount = ClientCount;
    instance.costs.reserve(matrix.cells().size());
    for (std::int32_t cost : matrix.cells()) {
        // The matrix's own mark for a missing entry is replaced here, since CheckInstance compares
        // with UnavailablePair alone.
        instance.costs.push_back(IsFinite(cost) ? cost : UnavailablePair);
    }
    return instance;
}

void CheckInstance(const Instance& instance) {
    if (instance.clientCount < 0 ||
        instance.costs.size() !=
            static_cast<std::size_t>(instance.facilityCount()) * instance.clientCount) {
        throw std::invalid_argument("the instance needs a cost for every facility and client");
    }
    if (instance.decimals < 0 || instance.decimals > MostDecimals) {
        throw std::invalid_argument("the instance's costs need 0 to " +
                                    std::to_string(MostDecimals) + " decimals");
    }
    auto negative = [](ScaledCost cost) { return cost < 0; };
    if (std::ranges::any_of(instance.fixedCosts, negative) ||
        std::ranges::any_of(instance.costs, negative)) {
        throw std::invalid_argument("costs must not be negative");
    }
    // Checked a term at a time, so that the sum itself never overflows.
    ScaledCost total = 0;
    // Costs are known not to be negative here and total never passes MostSolutionCost, so the
    // subtraction cannot overflow.
    auto add = [&](ScaledCost cost) {
        if (cost > MostSolutionCost - total) {
            throw std::overflow_error(
                "the costs are too large to add up exactly: a solution may cost more than " +
                DecimalText(MostSolutionCost, instance.decimals));
        }
        total += cost;
    };
    // Opening every facility and serving each client at its dearest pair costs at least as much as
    // any solution, so this sum bounds them all.
    std::ranges::for_each(instance.fixedCosts, add);
    // Each client's dearest available pair, found in the costs' own order, facility by facility:
    // a column at a time would read the matrix a cell per cache line.
    std::vector<ScaledCost> dearest(instance.clientCount, 0);
    for (std::size_t cell = 0; cell < instance.costs.size(); ++cell) {
        if (ScaledCost cost = instance.costs[cell]; cost != UnavailablePair) {
            // With no clients the size check above leaves no costs, so the remainder never divides
            // by zero. A client without an available pair keeps 0.
            ScaledCost& client = dearest[cell % instance.clientCount];
            client = std::max(client, cost);
        }
    }
    std::ranges::for_each(dearest, add);
}

// Clients are numbered from 1 in the result: counts 2, 0, 1, 0 give 2 and 4.
std::vector<int> ClientsServedByNone(std::span<const int> servingCounts) {
    std::vector<int> clients;
    for (std::size_t client = 0; client < servingCounts.size(); ++client) {
        if (servingCounts[client] == 0) {
            clients.push_back(static_cast<int>(client) + 1);
        }
    }
    return clients;
}

std::string DecimalText(ScaledCost value, int decimals) {
    char text[MostDecimalChars];
    return std::string(text, DecimalChars(text, value, decimals));
}

// Writes no terminating NUL and returns the end of the text. With 2 decimals, 12345 gives "123.45"
// and -5 gives "-0.05".
char* DecimalChars(char* out, ScaledCost value, int decimals) {
    // Unsigned, so that the magnitude of the lowest value fits too.
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
    char digits[WholeCharsRoom];
    char* end = WholeChars(digits, magnitude);
    const auto count = static_cast<int>(end - digits);
    if (value < 0) {
        *out++ = '-';
    }
    if (decimals == 0) {
        return std::copy(digits, digits + count, out);
    }
    // At least one digit before the point: "0.05".
    const int whole = std::max(count - decimals, 0);
    out = whole == 0 ? std::fill_n(out, 1, '0') : std::copy(digits, digits + whole, out);
    *out++ = '.';
    // Zeros fill the gap when there are fewer digits than decimals: for 5 with 2 decimals, 2 - (1
    // - 0) = 1 zero. Otherwise the count is 0.
    out = std::fill_n(out, decimals - (count - whole), '0');
    return std::copy(digits + whole, end, out);
}

double NearestDouble(ScaledCost value, int decimals) {
    // Through the text, so that the rounding is strtod's, correct to the last bit.
    return std::strtod(DecimalText(value, decimals).c_str(), nullptr);
}

// Without decimals the value stays an exact integer; a double could lose its low digits.
std::variant<ScaledCost, double> JsonNumber(ScaledCost value, int decimals) {
    if (decimals == 0) {
        return value;
    }
    return NearestDouble(value, decimals);
}

}  // namespace uflgen
