#pragma once

// An uncapacitated facility location problem: facilities with fixed opening costs, clients, and
// the transportation cost of every available facility-client pair, all whole numbers (an
// Instance's scaled costs). Built from a generated instance, from any Instance, or from any
// small matrix, so that the solver can be checked against enumeration.
//
// The pairs are held once per facility, ascending by client, with their costs in 32 bits where
// every cost of the problem fits (in 64 otherwise), and once per client as the facilities alone:
// 12 bytes a pair, or 16 with 64-bit costs.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/instance.h>

namespace uflgen::solver {

using Cost = ScaledCost;

// What a client pays while no open facility serves it.
inline constexpr Cost Unserved = std::numeric_limits<Cost>::max();

// One available pair seen from its facility: the client (0-based) and its cost.
struct Arc {
    int index;
    Cost cost;
};

// A facility's pairs, ascending by client, read as Arcs.
class ArcRange {
public:
    class Iterator {
    public:
        using value_type = Arc;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(const ArcRange* range, std::size_t at) : range_(range), at_(at) {}
        Arc operator*() const { return (*range_)[at_]; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

    private:
        const ArcRange* range_ = nullptr;
        std::size_t at_ = 0;
    };

    ArcRange(std::span<const std::int32_t> clients, const std::int32_t* narrowCosts,
             const Cost* wideCosts)
        : clients_(clients), narrow_(narrowCosts), wide_(wideCosts) {}

    std::size_t size() const { return clients_.size(); }
    bool empty() const { return clients_.empty(); }
    Arc operator[](std::size_t at) const {
        return {clients_[at], narrow_ != nullptr ? Cost{narrow_[at]} : wide_[at]};
    }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

private:
    std::span<const std::int32_t> clients_;
    const std::int32_t* narrow_;
    const Cost* wide_;
};

class Problem {
public:
    // The instance with every facility at FixedOpeningCost.
    explicit Problem(const CostMatrix& matrix);

    // Any size; UnavailablePair marks the pairs that are not available. Raises what
    // CheckInstance raises for a malformed instance or one whose costs may overflow.
    explicit Problem(const Instance& instance);

    // fixedCosts[i] opens facility i; costs[i][j] serves client j from facility i, and a cost of
    // InfiniteCost or more marks the pair unavailable. Every row needs as many entries as the
    // first; costs must not be negative. Raises std::invalid_argument otherwise.
    Problem(std::vector<Cost> fixedCosts, const std::vector<std::vector<std::int32_t>>& costs);

    // The same problem with only the pairs for which keep(facility, arc) holds.
    Problem keeping(const std::function<bool(int facility, const Arc& arc)>& keep) const;

    int facilityCount() const { return static_cast<int>(fixedCosts_.size()); }
    int clientCount() const { return static_cast<int>(firstFacility_.size()) - 1; }
    std::int64_t pairCount() const { return static_cast<std::int64_t>(clients_.size()); }

    // Indices here are 0-based.
    Cost fixedCost(int facility) const { return fixedCosts_[facility]; }
    ArcRange facilityArcs(int facility) const {
        std::size_t first = firstArc_[facility];
        return {facilityClients(facility), narrow_ ? narrowCosts_.data() + first : nullptr,
                narrow_ ? nullptr : wideCosts_.data() + first};
    }
    // The facilities that serve the client, ascending.
    std::span<const std::int32_t> clientFacilities(int client) const {
        return std::span(facilities_).subspan(firstFacility_[client],
                                              firstFacility_[client + 1] - firstFacility_[client]);
    }

    // For the inner loops: a facility's clients, and its costs in the width they are held in,
    // which costsAreNarrow() tells.
    std::span<const std::int32_t> facilityClients(int facility) const {
        return std::span(clients_).subspan(firstArc_[facility],
                                           firstArc_[facility + 1] - firstArc_[facility]);
    }
    bool costsAreNarrow() const { return narrow_; }
    std::span<const std::int32_t> narrowCosts(int facility) const {
        return std::span(narrowCosts_).subspan(firstArc_[facility],
                                               firstArc_[facility + 1] - firstArc_[facility]);
    }
    std::span<const Cost> wideCosts(int facility) const {
        return std::span(wideCosts_).subspan(firstArc_[facility],
                                             firstArc_[facility + 1] - firstArc_[facility]);
    }

private:
    Problem() = default;
    // Sizes the pairs from the count per facility and per client, then fills them in a second
    // pass of the same pairs: the callers hand them facility by facility, ascending by client.
    template <typename ForEachPair>
    void build(std::vector<Cost> fixedCosts, int clientCount, ForEachPair forEachPair);

    std::vector<Cost> fixedCosts_;
    bool narrow_ = true;
    std::vector<std::size_t> firstArc_;        // per facility, and one past the last
    std::vector<std::int32_t> clients_;        // facility-major
    std::vector<std::int32_t> narrowCosts_;    // beside clients_, when every cost fits
    std::vector<Cost> wideCosts_;              // beside clients_, otherwise
    std::vector<std::size_t> firstFacility_;   // per client, and one past the last
    std::vector<std::int32_t> facilities_;     // client-major
};

// The clients (1-based) that no facility can serve; any of them makes the problem infeasible.
std::vector<int> UnservedClients(const Problem& problem);

// The cost of opening exactly the given facilities (1-based) and serving every client from the
// cheapest of them, or nothing when some client is left without an open facility: Evaluate's
// value, raising as it does for a facility outside 1 .. facilityCount or one listed twice.
std::optional<Cost> SolutionCost(const Problem& problem, std::span<const int> openFacilities);

}  // namespace uflgen::solver
