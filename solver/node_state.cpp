/*
 * Tracks a search node by updating running totals on each open or close, so that reading any of
 * them needs no pass over the problem. Both changes push entries on one trail, and undo pops them
 * newest first down to a mark, reversing each entry's effect on the totals. A client counts as a
 * dead end exactly while it is unserved and has no free facility, so whatever alters either
 * condition must also adjust that count.
 */
#include "node_state.h"

#include "pair_costs.h"

namespace uflgen::solver {

NodeState::NodeState(const Problem& problem)
    : problem_(problem),
      status_(problem.facilityCount(), FacilityStatus::Free),
      serving_(problem.clientCount(), Unserved),
      freeOptions_(problem.clientCount()),
      unservedCount_(problem.clientCount()) {
    // A client without any pair is a dead end from the start, before anything is closed.
    for (int client = 0; client < problem.clientCount(); ++client) {
        freeOptions_[client] = static_cast<int>(problem.clientFacilities(client).size());
        if (freeOptions_[client] == 0) {
            ++deadEnds_;
        }
    }
}

// The facility must be free: opening it twice would take its clients' options twice.
void NodeState::open(int facility) {
    // Served first and the options taken after, so that no client passes through a dead end;
    // the trail entry for the facility goes last, so that undo restores the options first.
    VisitPairs(problem_, facility, [&](auto clients, auto costs) {
        for (std::size_t i = 0; i < clients.size(); ++i) {
            // An equal cost changes nothing, so it leaves no trail entry.
            if (costs[i] < serving_[clients[i]]) {
                setServing(clients[i], costs[i]);
            }
        }
    });
    // No dead-end check is needed here, since the loop above left each of these clients paying at
    // most this facility's cost.
    for (std::int32_t client : problem_.facilityClients(facility)) {
        --freeOptions_[client];
    }
    status_[facility] = FacilityStatus::Open;
    openFixedCost_ += problem_.fixedCost(facility);
    ++openCount_;
    trail_.push_back({Change::Opened, facility, 0});
}

// What clients pay does not change, so one trail entry is enough: undo finds the affected clients
// again from the facility's pairs.
void NodeState::close(int facility) {
    status_[facility] = FacilityStatus::Closed;
    trail_.push_back({Change::Closed, facility, 0});
    for (std::int32_t client : problem_.facilityClients(facility)) {
        loseOption(client);
    }
}

// Free entries are skipped, and the rest go through open and close, so a mark taken before lets
// undo take them all back.
void NodeState::apply(const std::vector<FacilityStatus>& statuses) {
    for (int facility = 0; facility < problem_.facilityCount(); ++facility) {
        if (statuses[facility] == FacilityStatus::Open) {
            open(facility);
        } else if (statuses[facility] == FacilityStatus::Closed) {
            close(facility);
        }
    }
}

void NodeState::undo(std::size_t mark) {
    while (trail_.size() > mark) {
        TrailEntry entry = trail_.back();
        trail_.pop_back();
        switch (entry.change) {
            case Change::Served:
                // The client had no open facility before, so it is unserved again, and a dead end
                // if no option is left. For a client whose only option was opened, the Opened
                // entry has already raised its options from 0 to 1, so none is counted.
                if (entry.previous == Unserved) {
                    ++unservedCount_;
                    if (freeOptions_[entry.index] == 0) {
                        ++deadEnds_;
                    }
                }
                serving_[entry.index] = entry.previous;
                break;
            case Change::Opened:
                openFixedCost_ -= problem_.fixedCost(entry.index);
                --openCount_;
                // These clients are still served at this point, because the Served entries of the
                // same opening lie deeper in the trail.
                for (std::int32_t client : problem_.facilityClients(entry.index)) {
                    ++freeOptions_[client];
                }
                status_[entry.index] = FacilityStatus::Free;
                break;
            case Change::Closed:
                for (std::int32_t client : problem_.facilityClients(entry.index)) {
                    regainOption(client);
                }
                status_[entry.index] = FacilityStatus::Free;
                break;
        }
    }
}

std::vector<int> NodeState::openFacilities() const {
    std::vector<int> result;
    for (int facility = 0; facility < problem_.facilityCount(); ++facility) {
        if (status_[facility] == FacilityStatus::Open) {
            result.push_back(facility + 1);
        }
    }
    return result;
}

// Going from 1 option to 0 makes an unserved client a dead end; a served one only loses the
// option.
void NodeState::loseOption(int client) {
    if (--freeOptions_[client] == 0 && serving_[client] == Unserved) {
        ++deadEnds_;
    }
}

void NodeState::regainOption(int client) {
    if (freeOptions_[client]++ == 0 && serving_[client] == Unserved) {
        --deadEnds_;
    }
}

// The old cost goes on the trail before it is overwritten, and the counters move opposite to the
// Served case of undo.
void NodeState::setServing(int client, Cost cost) {
    trail_.push_back({Change::Served, client, serving_[client]});
    if (serving_[client] == Unserved) {
        --unservedCount_;
        if (freeOptions_[client] == 0) {
            --deadEnds_;
        }
    }
    serving_[client] = cost;
}

}  // namespace uflgen::solver
