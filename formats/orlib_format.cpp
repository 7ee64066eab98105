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

// Puts the costs of a line, each with the space after it. The text of an unavailable pair, which
// takes a pass over the instance, is made when the first such pair comes: most instances of the
// families have none.
template <typename AnyInstance>
class CostPut {
public:
    explicit CostPut(const AnyInstance& instance)
        : instance_(instance), decimals_(DecimalsOf(instance)) {
        UnitOf(decimals_);
    }

    // The room that one cost may take.
    static constexpr std::size_t Room = MostDecimalChars + 1;

    // The `count` costs from `cell` on, `stride` apart. A whole cost below 10000 (every cost of
    // most instances) takes one copy from the table; any other goes out of line, so that the loop
    // keeps what it reads in registers, where the text's stores (of char, which may alias
    // anything) would else have it read again.
    template <typename Cost>
    char* PutLine(char* out, const Cost* cell, std::size_t stride, int count) {
        const Cost* const end = cell + static_cast<std::size_t>(count) * stride;
        if (decimals_ != 0) {
            for (; cell != end; cell += stride) {
                out = PutOther(out, *cell);
            }
            return out;
        }
        for (; cell != end; cell += stride) {
            const Cost cost = *cell;
            // No unavailable mark is below 10000, so the table's numbers need no other test.
            out = HasSpacedText(cost) ? PutSpaced(out, cost) : PutOther(out, cost);
        }
        return out;
    }

private:
    template <typename Cost>
    [[gnu::noinline]] char* PutOther(char* out, Cost cost) {
        if (!IsAvailable(instance_, cost)) {
            if (unavailable_.empty()) {
                unavailable_ = DecimalText(UnavailableCost(instance_), decimals_) + " ";
            }
            return std::copy(unavailable_.begin(), unavailable_.end(), out);
        }
        out = DecimalChars(out, cost, decimals_);
        *out++ = ' ';
        return out;
    }

    const AnyInstance& instance_;
    int decimals_;
    std::string unavailable_;
};

// The room of a line of costs, and how many lines the sink's buffer has room for at once.
template <typename AnyInstance>
constexpr std::size_t LineRoom = CostsPerLine* CostPut<AnyInstance>::Room;
template <typename AnyInstance>
constexpr int LinesAtOnce = static_cast<int>(TextSink::BufferSize / LineRoom<AnyInstance>);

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
        // The client's costs from every facility, a column of the facility-major matrix; as many
        // lines at a time as the sink has room for, each number put in place without a check of
        // the room left, a line's last space becoming its line end.
        const auto* column = instance.costs.data() + (client - 1);
        for (int start = 1; start <= facilities;) {
            const int lines =
                std::min(LinesAtOnce<AnyInstance>, (facilities - start) / CostsPerLine + 1);
            char* at = out.Room(static_cast<std::size_t>(lines) * LineRoom<AnyInstance>);
            for (int line = 0; line < lines; ++line, start += CostsPerLine) {
                const int count = std::min(CostsPerLine, facilities - start + 1);
                at = put.PutLine(at, column + (start - 1) * stride, stride, count);
                at[-1] = '\n';
            }
            out.Commit(at);
        }
    }
}

template void WriteOrlib(const Instance&, TextSink&);
template void WriteOrlib(const FamilyInstance&, TextSink&);

std::string OrlibText(const CostMatrix& matrix) { return OrlibText(InstanceOfMatrix(matrix)); }

std::string OrlibText(const Instance& instance) { return TextOf(WriteOrlib, instance); }

}  // namespace uflgen
