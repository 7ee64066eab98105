#include <uflgen/formats/orlib_format.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "range_texts.h"

#include "instance_writers.h"

namespace uflgen {

namespace {

constexpr int CostsPerLine = 10;

// The cheapest and the dearest available pair; 0 and 0 where there is none.
struct PairCosts {
    ScaledCost cheapest = 0;
    ScaledCost dearest = 0;
};

template <typename AnyInstance>
PairCosts PairCostsOf(const AnyInstance& instance) {
    using Cost = std::remove_cvref_t<decltype(instance.costs.front())>;
    // In the costs' own type and without a branch, so that the compiler compares many at once.
    // The marks of unavailable pairs are the greatest of their type: they lower no minimum.
    Cost cheapest = std::numeric_limits<Cost>::max();
    Cost dearest = 0;
    for (const Cost cost : instance.costs) {
        cheapest = std::min(cheapest, cost);
        dearest = std::max(dearest, IsAvailable(instance, cost) ? cost : Cost{0});
    }
    return {std::min<ScaledCost>(cheapest, dearest), dearest};
}

// Dearer than opening any facility and serving from it, so that no optimum of a client with an
// available pair takes it: InfiniteCost for the codes' instances, more for dearer ones. Where
// InfiniteCost does not fit at the instance's decimals, the whole number above the dearest
// facility and pair alone, which is dear enough all the same: the floor of InfiniteCost is there
// only to keep the codes' files as they are, and refusing would turn away an instance that
// CheckInstance accepts.
template <typename AnyInstance>
ScaledCost UnavailableCost(const AnyInstance& instance, ScaledCost dearest) {
    const int decimals = DecimalsOf(instance);
    const std::optional<ScaledCost> unit = TimesPowerOfTen(1, decimals);
    if (!unit) {
        throw std::invalid_argument("the instance's costs need 0 to " +
                                    std::to_string(MostDecimals) + " decimals");
    }
    const ScaledCost dearestFixed =
        instance.fixedCosts.empty() ? 0 : std::ranges::max(instance.fixedCosts);
    // A whole number, so that it needs no more decimals than the instance.
    const ScaledCost above = (dearestFixed + dearest) / *unit * *unit + *unit;
    const std::optional<ScaledCost> infinite = TimesPowerOfTen(InfiniteCost, decimals);
    return infinite ? std::max(*infinite, above) : above;
}

// Puts one cost and the space after it. It holds only what the loop keeps in registers; the
// texts it points to are the writer's.
template <typename AnyInstance>
class CostPut {
public:
    CostPut(const AnyInstance& instance, std::string_view unavailable,
            const std::optional<RangeTexts>& texts)
        : instance_(&instance),
          decimals_(DecimalsOf(instance)),
          unavailable_(unavailable),
          texts_(texts ? texts->view() : RangeTexts::View{}) {}

    // The room that one cost may take.
    std::size_t Room() const { return std::max(MostDecimalChars, unavailable_.size()) + 1; }

    template <typename Cost>
    char* operator()(char* out, Cost cost) const {
        if (!IsAvailable(*instance_, cost)) {
            return std::copy(unavailable_.begin(), unavailable_.end(), out);
        }
        if (texts_.texts != nullptr) {
            return texts_.Put(out, cost);
        }
        out = DecimalChars(out, cost, decimals_);
        *out++ = ' ';
        return out;
    }

private:
    const AnyInstance* instance_;
    int decimals_;
    std::string_view unavailable_;
    RangeTexts::View texts_;
};

}  // namespace

template <typename AnyInstance>
void WriteOrlib(const AnyInstance& instance, TextSink& out) {
    const PairCosts pairCosts = PairCostsOf(instance);
    const int decimals = DecimalsOf(instance);
    const std::string unavailable =
        DecimalText(UnavailableCost(instance, pairCosts.dearest), decimals) + " ";
    const std::optional<RangeTexts> texts =
        decimals == 0 ? RangeTexts::Of(pairCosts.cheapest, pairCosts.dearest) : std::nullopt;
    const CostPut put(instance, unavailable, texts);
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
    for (int client = 1; client <= instance.clientCount; ++client) {
        out.AppendWhole(OrlibDemand);
        out.Append('\n');
        // A line of costs at a time, each number put in place without a check of the room left;
        // the line's last space becomes its line end.
        const auto* column = instance.costs.data() + (client - 1);
        const auto stride = static_cast<std::size_t>(instance.clientCount);
        for (int start = 1; start <= facilities; start += CostsPerLine) {
            const int end = std::min(facilities, start + CostsPerLine - 1);
            char* at = out.Room(CostsPerLine * put.Room());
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
