#include "instance_builder.h"

#include <stdexcept>

namespace uflgen {

namespace {

// The number of facilities, once the pairs are known to fit in memory and in the file.
int CheckedSize(const ReaderInput& input, int facilityCount, int clientCount,
                std::uint64_t leastFileBytes, std::string_view why, int line) {
    const std::uint64_t pairs = static_cast<std::uint64_t>(facilityCount) * clientCount;
    const std::string sizes = Counted(facilityCount, "facility", "facilities") + " by " +
                              Counted(clientCount, "client", "clients");
    if (pairs > static_cast<std::uint64_t>(MostPairs)) {
        throw InstanceReadError(input.file, line,
                                sizes + " are more than the " + std::to_string(MostPairs) +
                                    " pairs an instance may hold");
    }
    const std::uint64_t matrixBytes = pairs * sizeof(ScaledCost);
    if (matrixBytes > MatrixBytesAlwaysAllowed && input.text.size() < leastFileBytes) {
        throw InstanceReadError(
            input.file, line,
            sizes + " take " + std::to_string(matrixBytes) + " bytes as a matrix, and a file of " +
                std::to_string(leastFileBytes) + " bytes at least " + std::string(why) +
                "; this one has " + std::to_string(input.text.size()));
    }
    // Sizes take memory without any pair too: an opening cost a facility, and as much a client
    // in what callers keep of each (the service counts of stats, the solver's assignment). A
    // file that lists neither, such as "0 facilities, 999999999 clients", is held to them as
    // to its pairs: no more of them than of pairs, and the file's size beyond a native file's
    // share of matrix.
    const std::uint64_t sizeCount = static_cast<std::uint64_t>(facilityCount) + clientCount;
    if (sizeCount > static_cast<std::uint64_t>(MostPairs)) {
        throw InstanceReadError(input.file, line,
                                sizes + " are more than the " + std::to_string(MostPairs) +
                                    " facilities and clients an instance may hold");
    }
    const std::uint64_t sizeBytes = sizeCount * sizeof(ScaledCost);
    const std::uint64_t leastSizeFileBytes = sizeBytes / MostMatrixBytesPerNativeByte;
    if (sizeBytes > MatrixBytesAlwaysAllowed && input.text.size() < leastSizeFileBytes) {
        throw InstanceReadError(
            input.file, line,
            sizes + " take " + std::to_string(sizeBytes) +
                " bytes for their opening costs and clients alone, and a file of " +
                std::to_string(leastSizeFileBytes) + " bytes at least (one for every " +
                std::to_string(MostMatrixBytesPerNativeByte) + " of them); this one has " +
                std::to_string(input.text.size()));
    }
    return facilityCount;
}

}  // namespace

InstanceBuilder::InstanceBuilder(const ReaderInput& input, int facilityCount, int clientCount,
                                 std::uint64_t leastFileBytes, std::string_view why, int line)
    : input_(input),
      instance_{std::vector<ScaledCost>(
                    CheckedSize(input, facilityCount, clientCount, leastFileBytes, why, line), 0),
                clientCount,
                std::vector<ScaledCost>(static_cast<std::size_t>(facilityCount) * clientCount,
                                        UnavailablePair),
                0} {}

ScaledCost InstanceBuilder::ScaledToPlaces(const Decimal& cost, int line) {
    if (cost.places > instance_.decimals) {
        Rescale(cost.places);
        return Tracked(cost.units, line);
    }
    const std::optional<ScaledCost> value = ScaledTo(cost, instance_.decimals);
    if (!value) {
        ThrowTooLarge(line, instance_.decimals);
    }
    return Tracked(*value, line);
}

void InstanceBuilder::Rescale(int places) {
    if (places > MostDecimals) {
        throw InstanceReadError(input_.file, 0,
                                "costs with more than " + std::to_string(MostDecimals) +
                                    " decimals cannot be held exactly");
    }
    const int more = places - instance_.decimals;
    const std::optional<ScaledCost> largest = TimesPowerOfTen(largest_, more);
    if (!largest) {
        ThrowTooLarge(largestLine_, places);
    }
    // No value overflows where the largest does not.
    const ScaledCost factor = *TimesPowerOfTen(1, more);
    for (ScaledCost& cost : instance_.fixedCosts) {
        cost *= factor;
    }
    for (ScaledCost& cost : instance_.costs) {
        cost = cost == UnavailablePair ? cost : cost * factor;
    }
    largest_ = *largest;
    instance_.decimals = places;
}

void InstanceBuilder::ThrowTooLarge(int line, int places) const {
    throw InstanceReadError(input_.file, line,
                            "a cost too large to hold exactly in 64 bits at the " +
                                std::to_string(places) + " decimals the file's costs need");
}

Instance InstanceBuilder::build() && {
    // No solution costs more than (facilities + clients) times the largest cost, and a reader's
    // instance has its sizes, decimals and signs right by construction: CheckInstance, which
    // looks at every pair, is needed only where that bound leaves overflow possible.
    ScaledCost bound = 0;
    const ScaledCost terms = instance_.facilityCount() + ScaledCost{instance_.clientCount};
    if (!__builtin_mul_overflow(largest_, terms, &bound) && bound <= MostSolutionCost) {
        return std::move(instance_);
    }
    try {
        CheckInstance(instance_);
    } catch (const std::overflow_error& error) {
        throw InstanceReadError(input_.file, 0, error.what());
    }
    return std::move(instance_);
}

}  // namespace uflgen
