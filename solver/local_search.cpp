#include "local_search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "pair_costs.h"
#include "work_unit.h"

namespace uflgen::solver {
namespace {

// A candidate costs at least a pass over one facility's pairs, so asking this seldom costs next
// to nothing and still answers within a few milliseconds on the largest instances.
constexpr std::int64_t CandidatesPerStopCheck = 64;

// An open facility, by its position in the solution's ascending list, and what it charges.
struct Nearest {
    Cost cost = Unserved;
    int position = -1;
};

// What the clients of a solution pay: per client its three cheapest open facilities, and per
// open facility the clients it serves cheapest. Closing one or two open facilities leaves each
// client at the first of its three that stays open, or unserved.
class OpenCosts {
public:
    OpenCosts(const Problem& problem, const std::vector<int>& openFacilities)
        : nearest_(problem.clientCount()), firstServed_(openFacilities.size() + 1, 0) {
        for (std::size_t position = 0; position < openFacilities.size(); ++position) {
            for (const Arc& arc : problem.facilityArcs(openFacilities[position] - 1)) {
                insert(nearest_[arc.index], {arc.cost, static_cast<int>(position)});
            }
        }
        for (const auto& three : nearest_) {
            if (three[0].position >= 0) {
                ++firstServed_[three[0].position + 1];
            }
        }
        for (std::size_t position = 1; position < firstServed_.size(); ++position) {
            firstServed_[position] += firstServed_[position - 1];
        }
        served_.resize(firstServed_.back());
        std::vector<std::size_t> next(firstServed_.begin(), firstServed_.end() - 1);
        for (int client = 0; client < problem.clientCount(); ++client) {
            if (int position = nearest_[client][0].position; position >= 0) {
                served_[next[position]++] = client;
            }
        }
    }

    Cost cheapest(int client) const { return nearest_[client][0].cost; }

    // What the client pays once the open facilities at positions a and b close (b may be -1).
    Cost without(int client, int a, int b) const {
        for (const Nearest& open : nearest_[client]) {
            if (open.position != a && open.position != b) {
                return open.cost;
            }
        }
        return Unserved;
    }

    // The clients that the open facility at the position serves cheapest.
    std::span<const int> servedBy(int position) const {
        return std::span(served_).subspan(firstServed_[position],
                                          firstServed_[position + 1] - firstServed_[position]);
    }

private:
    // Keeps the first of equal costs first, so that the three are those of the lowest positions.
    static void insert(std::array<Nearest, 3>& three, Nearest open) {
        for (Nearest& place : three) {
            if (open.cost < place.cost) {
                std::swap(open, place);
            }
        }
    }

    std::vector<std::array<Nearest, 3>> nearest_;
    std::vector<std::size_t> firstServed_;
    std::vector<int> served_;
};

// The facilities that the solution leaves closed, ascending and 0-based.
std::vector<int> ClosedFacilities(const Problem& problem, const std::vector<int>& open) {
    std::vector<int> closed;
    for (int facility = 0; facility < problem.facilityCount(); ++facility) {
        if (!std::ranges::binary_search(open, facility + 1)) {
            closed.push_back(facility);
        }
    }
    return closed;
}

// One neighbour: the positions of the open facilities it closes (-1 for none) and the facility
// it opens (0-based, -1 for none), with its cost.
struct Neighbour {
    int first = -1;
    int second = -1;
    int added = -1;
    Cost cost = 0;
};

Solution Apply(const Solution& solution, const Neighbour& move) {
    std::vector<int> open;
    for (int position = 0; position < static_cast<int>(solution.openFacilities.size());
         ++position) {
        if (position != move.first && position != move.second) {
            open.push_back(solution.openFacilities[position]);
        }
    }
    if (move.added >= 0) {
        open.insert(std::ranges::upper_bound(open, move.added + 1), move.added + 1);
    }
    return {std::move(open), move.cost};
}

// What the moves of one local search spend together: the work budget, the candidates since the
// stop check was last asked, and whether either has ended the search.
struct SearchSpending {
    std::atomic<std::int64_t> work = 0;
    std::atomic<std::int64_t> candidates = 0;
    std::atomic<bool> stop = false;
};

// One move of the local search, on one thread or many. The threads take the first facility
// closed in turn, and of the better neighbours found the one that a scan in order meets first
// is taken, so that the search moves as it does on one thread while the budget and the stop
// check allow.
class ParallelMove {
public:
    ParallelMove(const Problem& problem, const Solution& solution, const StopCheck& stopped,
                 std::int64_t workBudget, SearchSpending& spending)
        : problem_(problem),
          solution_(solution),
          costs_(problem, solution.openFacilities),
          stopped_(stopped),
          workBudget_(workBudget),
          spending_(spending),
          closed_(ClosedFacilities(problem, solution.openFacilities)),
          found_(solution.openFacilities.size() + 1),
          earliest_(found_.size()) {}

    std::optional<Solution> run(int threads) {
        {
            std::vector<std::jthread> helpers;
            try {
                for (int i = 1; i < threads; ++i) {
                    helpers.emplace_back([this] { scan(); });
                }
            } catch (const std::system_error&) {
                // Fewer threads take the same firsts in turn; the move is the same.
            }
            scan();
        }
        if (earliest_ >= found_.size()) {
            return std::nullopt;
        }
        return Apply(solution_, *found_[earliest_]);
    }

private:
    // What each client pays once the facilities at `first` and `second` close (and no other
    // opens), in a thread's own copy of the cheapest costs: only their clients change.
    struct Closing {
        std::vector<Cost> paying;
        std::vector<int> changed;
        Cost change = 0;  // of the clients that another open facility still serves
        int unserved = 0;
    };

    void scan() {
        const int none = static_cast<int>(solution_.openFacilities.size());
        Closing closing;
        for (int client = 0; client < problem_.clientCount(); ++client) {
            closing.paying.push_back(costs_.cheapest(client));
        }
        for (std::size_t first = next_++; first < earliest_; first = next_++) {
            const int closedFirst = static_cast<int>(first) == none ? -1 : static_cast<int>(first);
            for (int second = closedFirst < 0 ? none : closedFirst + 1; second <= none; ++second) {
                Neighbour move{closedFirst, second == none ? -1 : second};
                close(closing, move);
                const bool done = someCheaper(first, closing, move);
                restore(closing);
                if (done) {
                    break;
                }
            }
        }
    }

    // Tries the neighbours that close the move's facilities, with nothing opened and then with
    // each closed facility opened, until one is cheaper; true when one is, or when the scan of
    // this first facility is to end.
    bool someCheaper(std::size_t first, const Closing& closing, Neighbour move) {
        if (move.first >= 0) {
            if (!proceed(first)) {
                return true;
            }
            if (closing.unserved == 0 && cheaper(first, move, closingCost(move) + closing.change)) {
                return true;
            }
        }
        for (int added : closed_) {
            if (!proceed(first)) {
                return true;
            }
            move.added = added;
            if (std::optional<Cost> cost = openingCost(closing, move);
                cost && cheaper(first, move, *cost)) {
                return true;
            }
        }
        return false;
    }

    // Sets what the clients pay with the move's facilities closed.
    void close(Closing& closing, const Neighbour& move) {
        closing.change = 0;
        closing.unserved = 0;
        for (int position : {move.first, move.second}) {
            if (position < 0) {
                continue;
            }
            for (int client : costs_.servedBy(position)) {
                Cost paying = costs_.without(client, move.first, move.second);
                closing.paying[client] = paying;
                closing.changed.push_back(client);
                if (paying == Unserved) {
                    ++closing.unserved;
                } else {
                    closing.change += paying - costs_.cheapest(client);
                }
            }
        }
        spending_.work += static_cast<std::int64_t>(closing.changed.size()) + 1;
    }

    void restore(Closing& closing) const {
        for (int client : closing.changed) {
            closing.paying[client] = costs_.cheapest(client);
        }
        closing.changed.clear();
    }

    // The solution's cost with the move's facilities closed, before what their clients pay.
    Cost closingCost(const Neighbour& move) const {
        Cost cost = solution_.cost;
        for (int position : {move.first, move.second}) {
            if (position >= 0) {
                cost -= problem_.fixedCost(solution_.openFacilities[position] - 1);
            }
        }
        return cost;
    }

    // The move's cost with its facility opened, or nothing when a client is left unserved.
    std::optional<Cost> openingCost(const Closing& closing, const Neighbour& move) {
        Cost change = closing.change + problem_.fixedCost(move.added);
        int served = 0;
        VisitPairs(problem_, move.added, [&](auto clients, auto costs) {
            spending_.work += static_cast<std::int64_t>(clients.size()) + 1;
            for (std::size_t i = 0; i < clients.size(); ++i) {
                Cost paying = closing.paying[clients[i]];
                if (paying == Unserved) {
                    ++served;
                    change += costs[i] - costs_.cheapest(clients[i]);
                } else if (costs[i] < paying) {
                    change += costs[i] - paying;
                }
            }
        });
        if (served < closing.unserved) {
            return std::nullopt;
        }
        return closingCost(move) + change;
    }

    // Whether the next candidate is to be costed: not once the budget or the stop check ends
    // the search, nor once another thread has found a cheaper neighbour earlier in order.
    bool proceed(std::size_t first) {
        if (spending_.stop || earliest_ < first) {
            return false;
        }
        if (spending_.work > workBudget_ ||
            (stopped_ && ++spending_.candidates % CandidatesPerStopCheck == 0 && stopped_())) {
            spending_.stop = true;
            return false;
        }
        return true;
    }

    // Whether the neighbour costs less than the solution, recording it when it does.
    bool cheaper(std::size_t first, const Neighbour& move, Cost cost) {
        if (cost >= solution_.cost) {
            return false;
        }
        found_[first] = Neighbour{move.first, move.second, move.added, cost};
        std::size_t earliest = earliest_;
        while (first < earliest && !earliest_.compare_exchange_weak(earliest, first)) {
        }
        return true;
    }

    const Problem& problem_;
    const Solution& solution_;
    const OpenCosts costs_;
    const StopCheck& stopped_;
    const std::int64_t workBudget_;
    SearchSpending& spending_;
    const std::vector<int> closed_;
    // Per first facility closed, the first better neighbour that closes it, written by the one
    // thread that scans it.
    std::vector<std::optional<Neighbour>> found_;
    std::atomic<std::size_t> next_ = 0;
    // The earliest first facility closed with a better neighbour: past it nothing is scanned.
    std::atomic<std::size_t> earliest_;
};

}  // namespace

std::int64_t LocalSearchBudget(const Problem& problem) {
    std::int64_t size = problem.facilityCount() + problem.clientCount();
    for (int facility = 0; facility < problem.facilityCount(); ++facility) {
        size += static_cast<std::int64_t>(problem.facilityArcs(facility).size());
    }
    return RootIterations * size;
}

Solution ImproveLocally(const Problem& problem, Solution solution, int threads,
                        const LocalSearchLimits& limits) {
    SearchSpending spending;
    while (!spending.stop && solution.cost > limits.enough) {
        std::optional<Solution> moved =
            ParallelMove(problem, solution, limits.stopped, limits.workBudget, spending)
                .run(threads);
        if (!moved) {
            break;
        }
        solution = *std::move(moved);
    }
    return solution;
}

}  // namespace uflgen::solver
