#pragma once

// The instance a reader fills in as it goes, at the decimals its costs need so far: when a cost
// needs more, everything read before is scaled up once. Memory is the instance itself; the
// line of every cost is not kept, only that of the largest, where scaling up overflows first.

#include <cstdint>
#include <string>
#include <string_view>

#include <uflgen/generation/instance.h>

#include "decimal_number.h"
#include "instance_layouts.h"

namespace uflgen {

class InstanceBuilder {
public:
    // Every pair starts unavailable, every fixed cost at 0. Before anything is sized, raises
    // InstanceReadError at `line` (0 for the file as a whole) for more pairs than MostPairs, and,
    // for a matrix larger than MatrixBytesAlwaysAllowed, for a file shorter than leastFileBytes,
    // which `why` explains ("for its numbers, two bytes each at least"); the same for sizes
    // whose facilities and clients alone are more than MostPairs or take more than a native
    // file's share (MostMatrixBytesPerNativeByte) of its bytes.
    InstanceBuilder(const ReaderInput& input, int facilityCount, int clientCount,
                    std::uint64_t leastFileBytes, std::string_view why, int line);

    // Numbers are 1-based; line 0 stands for the options rather than the file.
    void setFixedCost(int facility, const Decimal& cost, int line) {
        instance_.fixedCosts[facility - 1] = Scaled(cost, line);
    }
    void setCost(int facility, int client, const Decimal& cost, int line) {
        instance_.costs[Cell(facility, client)] = Scaled(cost, line);
    }
    bool isSet(int facility, int client) const {
        return instance_.costs[Cell(facility, client)] != UnavailablePair;
    }

    // Raises InstanceReadError for costs too large to add up exactly.
    Instance build() &&;

private:
    std::size_t Cell(int facility, int client) const {
        return static_cast<std::size_t>(facility - 1) * instance_.clientCount + (client - 1);
    }
    ScaledCost Scaled(const Decimal& cost, int line) {
        if (cost.places != instance_.decimals) [[unlikely]] {
            return ScaledToPlaces(cost, line);
        }
        return Tracked(cost.units, line);
    }
    ScaledCost ScaledToPlaces(const Decimal& cost, int line);
    // A value of UnavailablePair itself is kept one below, so that it is not taken for the mark;
    // it is far above MostSolutionCost, so build refuses it all the same.
    ScaledCost Tracked(ScaledCost value, int line) {
        value = value == UnavailablePair ? value - 1 : value;
        if (value > largest_) {
            largest_ = value;
            largestLine_ = line;
        }
        return value;
    }
    // Scales what is held to more places; raises InstanceReadError when the largest overflows.
    void Rescale(int places);
    [[noreturn]] void ThrowTooLarge(int line, int places) const;

    const ReaderInput& input_;
    Instance instance_;
    ScaledCost largest_ = 0;
    int largestLine_ = 0;
};

}  // namespace uflgen
