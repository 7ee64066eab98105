#pragma once

// The state of one search node: which facilities are fixed open or closed, what each client
// pays at the open facilities, and how many undecided facilities could still serve it. Changes
// are recorded on a trail so that a depth-first search can take them back.

#include <cstdint>
#include <vector>

#include <uflgen/solver/problem.h>

namespace uflgen::solver {

enum class FacilityStatus : std::uint8_t { Free, Open, Closed };

class NodeState {
public:
    explicit NodeState(const Problem& problem);

    const Problem& problem() const { return problem_; }

    FacilityStatus status(int facility) const { return status_[facility]; }
    const std::vector<FacilityStatus>& statuses() const { return status_; }
    // The cheapest open facility's cost for the client, or Unserved.
    Cost serving(int client) const { return serving_[client]; }
    int freeOptions(int client) const { return freeOptions_[client]; }
    int unservedCount() const { return unservedCount_; }
    Cost openFixedCost() const { return openFixedCost_; }
    int openCount() const { return openCount_; }
    // True when some unserved client has no free facility left, so the node holds no solution.
    bool deadEnd() const { return deadEnds_ > 0; }

    void open(int facility);
    void close(int facility);
    void apply(const std::vector<FacilityStatus>& statuses);

    std::size_t mark() const { return trail_.size(); }
    void undo(std::size_t mark);

    // The open facilities, 1-based.
    std::vector<int> openFacilities() const;

private:
    enum class Change : std::uint8_t { Opened, Closed, Served };
    struct TrailEntry {
        Change change;
        int index;
        Cost previous;
    };

    void loseOption(int client);
    void regainOption(int client);
    void setServing(int client, Cost cost);

    const Problem& problem_;
    std::vector<FacilityStatus> status_;
    std::vector<Cost> serving_;
    std::vector<int> freeOptions_;
    int unservedCount_;
    int deadEnds_ = 0;
    Cost openFixedCost_ = 0;
    int openCount_ = 0;
    std::vector<TrailEntry> trail_;
};

}  // namespace uflgen::solver
