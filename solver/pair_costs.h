#pragma once

// The inner loops' access to a facility's pairs: its clients and its costs in the width that the
// problem holds them in, so that each loop is compiled once for 32-bit and once for 64-bit costs
// and reads no more bytes than the problem holds.

#include <uflgen/solver/problem.h>

namespace uflgen::solver {

// Calls visit(clients, costs), two spans of the facility's pairs, and returns what it returns.
template <typename Visit>
decltype(auto) VisitPairs(const Problem& problem, int facility, Visit&& visit) {
    if (problem.costsAreNarrow()) {
        return visit(problem.facilityClients(facility), problem.narrowCosts(facility));
    }
    return visit(problem.facilityClients(facility), problem.wideCosts(facility));
}

}  // namespace uflgen::solver
