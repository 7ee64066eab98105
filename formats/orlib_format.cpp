#include <uflgen/formats/orlib_format.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "instance_writers.h"
#include "spaced_numbers.h"

namespace uflgen {

namespace {

constexpr int CostsPerLine = 10;

// The dearest available pair; 0 where there is none.
template <typename AnyInstance>
ScaledCost DearestPair(const AnyInstance& instance) {
    using Cost = std::remove_cvref_t<decltype(instance.costs.front())>;
    Cost dearest = 0;
    for (const Cost cost : instance.costs) {
        dearest = std::max(dearest, IsAvailable(instance, cost) ? cost : Cost{0});
    }
    return dearest;
}

// The unit of the instance's costs; raises std::invalid_argument where the decimals leave 64 bits.
ScaledCost UnitOf(int decimals) {
    const std::optional<ScaledCost> unit = TimesPowerOfTen(1, decimals);
    if (!unit) {
        throw std::invalid_argument("the instance's costs need 0 to " +
                                    std::to_string(MostDecimals) + " decimals");
    }
    return *unit;
}

// Dearer than opening any facility and serving from it, so that no optimum of a client with an
// available pair takes it: InfiniteCost for the codes' instances, more for dearer ones. Where
// InfiniteCost does not fit at the instance's decimals, the whole number above the dearest
// facility and pair alone, which is dear enough all the same: the floor of InfiniteCost is there
// only to keep the codes' files as they are, and refusing would turn away an instance that
// CheckInstance accepts.
template <typename AnyInstance>
ScaledCost UnavailableCost(const AnyInstance& instance) {
    const int decimals = DecimalsOf(instance);
    const ScaledCost unit = UnitOf(decimals);
    const ScaledCost dearestFixed =
        instance.fixedCosts.empty() ? 0 : std::ranges::max(instance.fixedCosts);
    // A whole number, so that it needs no more decimals than the instance.
    const ScaledCost above = (dearestFixed + DearestPair(instance)) / unit * unit + unit;
    const std::optional<ScaledCost> infinite = TimesPowerOfTen(InfiniteCost, decimals);
    return infinite ? std::max(*infinite, above) : above;
}

// Puts one cost and the space after it. The text of an unavailable pair, which takes a pass over
// the instance, is made when the first such pair comes: most instances of the families have none.
template <typename AnyInstance>
class CostPut {
public:
    explicit CostPut(const AnyInstance& instance)
        : instance_(instance), decimals_(DecimalsOf(instance)) {
        UnitOf(decimals_);
    }

    // The room that one cost may take.
    static constexpr std::size_t Room = MostDecimalChars + 1;

    template <typename Cost>
    char* operator()(char* out, Cost cost) {
        if (!IsAvailable(instance_, cost)) {
            if (unavailable_.empty()) {
                unavailable_ = DecimalText(UnavailableCost(instance_), decimals_) + " ";
            }
            return std::copy(unavailable_.begin(), unavailable_.end(), out);
        }
        if (decimals_ == 0 && HasSpacedText(cost)) {
            return PutSpaced(out, cost);
        }
        out = DecimalChars(out, cost, decimals_);
        *out++ = ' ';
        return out;
    }

private:
    const AnyInstance& instance_;
    int decimals_;
    std::string unavailable_;
};

}  // namespace

template <typename AnyInstance>
void WriteOrlib(const AnyInstance& instance, TextSink& out) {
    CostPut put(instance);
    const int decimals = DecimalsOf(instance);
    const int facilities = instance.facilityCount();
    out.AppendWhole(facilities);
    out.Append(' ');
    out.AppendWhole(instance.clientCount);
    out.Append('\n');
    for (const ScaledCost fixedCost : instance.fixedCosts) {
        out.AppendWhole(OrlibDemand * std::int64_t{instance.clientCount});
        out.Append(' ');
        out.AppendDecimal(fixedCost, decimals);
        out.Append('\n');
    }
    const auto stride = static_cast<std::size_t>(instance.clientCount);
    for (int client = 1; client <= instance.clientCount; ++client) {
        out.AppendWhole(OrlibDemand);
        out.Append('\n');
        // The client's costs from every facility, a column of the facility-major matrix; a line
        // of them at a time, each number put in place without a check of the room left, the
        // line's last space becoming its line end.
        const auto* column = instance.costs.data() + (client - 1);
        for (int start = 1; start <= facilities; start += CostsPerLine) {
            const int end = std::min(facilities, start + CostsPerLine - 1);
            char* at = out.Room(CostsPerLine * CostPut<AnyInstance>::Room);
            for (int facility = start; facility <= end; ++facility) {
                at = put(at, column[(facility - 1) * stride]);
            }
            at[-1] = '\n';
            out.Commit(at);
        }
    }
}

template void WriteOrlib(const Instance&, TextSink&);
template void WriteOrlib(const FamilyInstance&, TextSink&);

std::string OrlibText(const CostMatrix& matrix) { return OrlibText(InstanceOfMatrix(matrix)); }

std::string OrlibText(const Instance& instance) { return TextOf(WriteOrlib, instance); }

}  // namespace uflgen
