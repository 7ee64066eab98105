#include "heuristics.h"

#include <algorithm>
#include <cstdint>

namespace uflgen::solver {
namespace {

// Ranks a facility to add: first the clients it would newly serve, then what it saves.
struct Gain {
    int newlyServed = 0;
    Cost saving = 0;
    auto operator<=>(const Gain&) const = default;
};

Gain GainOfOpening(const Problem& problem, int facility, const std::vector<Cost>& serving) {
    Gain gain{0, -problem.fixedCost(facility)};
    for (const Arc& arc : problem.facilityArcs(facility)) {
        if (serving[arc.index] == Unserved) {
            ++gain.newlyServed;
        } else if (arc.cost < serving[arc.index]) {
            gain.saving += serving[arc.index] - arc.cost;
        }
    }
    return gain;
}

// A facility and the gain of opening it, as computed at some point of the greedy opening.
struct Candidate {
    Gain gain;
    int facility = 0;
};

// Whether a ranks below b: a smaller gain, or an equal gain at a higher number.
bool RanksBelow(const Candidate& a, const Candidate& b) {
    return a.gain < b.gain || (a.gain == b.gain && a.facility > b.facility);
}

// Opens the best facility, the lowest number among equals, while one serves someone new or
// saves more than it costs. A gain only falls as facilities open (a client served is one fewer
// to serve newly, and a client served cheaper saves less), so a gain computed earlier bounds the
// gain now: a facility whose gain, computed again, still ranks above every other's earlier gain
// is the best, and only the top of the heap is computed again at each step.
std::vector<int> GreedyOpening(const Problem& problem, const std::vector<int>& start) {
    std::vector<Cost> serving(problem.clientCount(), Unserved);
    std::vector<bool> open(problem.facilityCount(), false);
    auto openFacility = [&](int facility) {
        open[facility] = true;
        for (const Arc& arc : problem.facilityArcs(facility)) {
            serving[arc.index] = std::min(serving[arc.index], arc.cost);
        }
    };
    for (int facility : start) {
        openFacility(facility - 1);
    }
    std::vector<Candidate> heap;
    for (int facility = 0; facility < problem.facilityCount(); ++facility) {
        if (!open[facility]) {
            heap.push_back({GainOfOpening(problem, facility, serving), facility});
        }
    }
    std::ranges::make_heap(heap, RanksBelow);
    while (!heap.empty()) {
        std::ranges::pop_heap(heap, RanksBelow);
        Candidate best = heap.back();
        heap.pop_back();
        best.gain = GainOfOpening(problem, best.facility, serving);
        if (!heap.empty() && RanksBelow(best, heap.front())) {
            heap.push_back(best);
            std::ranges::push_heap(heap, RanksBelow);
            continue;
        }
        if (best.gain.newlyServed == 0 && best.gain.saving <= 0) {
            break;  // every other gain is at most this one
        }
        openFacility(best.facility);
    }
    std::vector<int> result;
    for (int facility = 0; facility < problem.facilityCount(); ++facility) {
        if (open[facility]) {
            result.push_back(facility + 1);
        }
    }
    return result;
}

Cost CostOrUnserved(const Problem& problem, const std::vector<int>& openFacilities) {
    return SolutionCost(problem, openFacilities).value_or(Unserved);
}

// What an unserved client adds to a facility's weight beyond its multiplier: little beside a
// multiplier near a tenth (a facility's share of the count), but enough that clients whose
// multiplier is 0 still draw a facility.
constexpr double TieWeight = 1e-3;

}  // namespace

Solution CompleteGreedily(const Problem& problem, const std::vector<int>& openFacilities) {
    Solution solution{GreedyOpening(problem, openFacilities), 0};
    solution.cost = CostOrUnserved(problem, solution.openFacilities);
    for (std::size_t index = 0; index < solution.openFacilities.size();) {
        std::vector<int> fewer = solution.openFacilities;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(index));
        Cost cost = CostOrUnserved(problem, fewer);
        if (cost < solution.cost) {
            solution = {std::move(fewer), cost};
        } else {
            ++index;
        }
    }
    return solution;
}

Solution CoverFromMultipliers(const Problem& problem, std::span<const double> multipliers) {
    std::vector<bool> served(problem.clientCount(), false);
    std::vector<bool> open(problem.facilityCount(), false);
    std::vector<int> servedBy(problem.clientCount(), 0);
    std::vector<int> cover;
    for (;;) {
        int best = -1;
        double bestWeight = 0;
        for (int facility = 0; facility < problem.facilityCount(); ++facility) {
            if (open[facility]) {
                continue;
            }
            double weight = 0;
            for (const Arc& arc : problem.facilityArcs(facility)) {
                if (!served[arc.index]) {
                    weight += multipliers[arc.index] + TieWeight;
                }
            }
            if (weight > bestWeight) {
                best = facility;
                bestWeight = weight;
            }
        }
        if (best < 0) {
            break;  // every client is served
        }
        open[best] = true;
        cover.push_back(best);
        for (const Arc& arc : problem.facilityArcs(best)) {
            served[arc.index] = true;
            ++servedBy[arc.index];
        }
    }
    std::vector<int> kept;
    for (auto it = cover.rbegin(); it != cover.rend(); ++it) {
        auto arcs = problem.facilityArcs(*it);
        if (std::ranges::all_of(arcs, [&](const Arc& arc) { return servedBy[arc.index] > 1; })) {
            for (const Arc& arc : arcs) {
                --servedBy[arc.index];
            }
        } else {
            kept.push_back(*it + 1);
        }
    }
    std::ranges::sort(kept);
    return CompleteGreedily(problem, kept);
}

}  // namespace uflgen::solver
