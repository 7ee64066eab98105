#pragma once

// The instance in the OR-Library layout for uncapacitated warehouse location, for programs
// written against that collection. Whitespace-separated integers, lines ending in LF:
//
//     facilities clients
//     capacity fixed-cost                 one line per facility
//     demand                              per client: its demand on one line,
//     cost-from-facility-1 ... -100       then its cost to every facility, ten to a line
//
// Every client's demand is OrlibDemand and every capacity is OrlibCapacity, the total demand,
// so that a reader which honours capacities still solves the uncapacitated problem. With a
// demand of 1 a cost "of serving all of the client's demand" is g[ij] itself. Unavailable pairs
// are written as InfiniteCost, like any other cost.
//
// Any Instance is written the same way, m facilities by n clients, with its decimals, every
// capacity the total demand n, and its unavailable pairs at a whole cost dearer than opening and
// serving from any facility (at least InfiniteCost where that fits in 64 bits at its decimals),
// which no optimum uses: the layout has no mark for them. A client with no available pair
// therefore reads back as served at that cost, and an infeasible instance as a feasible one: the
// layout cannot say otherwise (uflgen-cli warns of such codes as it writes them). More than
// MostDecimals decimals raise std::invalid_argument.

#include <string>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/instance.h>

namespace uflgen {

inline constexpr int OrlibDemand = 1;
inline constexpr int OrlibCapacity = OrlibDemand * ClientCount;

std::string OrlibText(const CostMatrix& matrix);
std::string OrlibText(const Instance& instance);

}  // namespace uflgen
