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

#include <string>

#include <uflgen/generation/cost_matrix.h>

namespace uflgen {

inline constexpr int OrlibDemand = 1;
inline constexpr int OrlibCapacity = OrlibDemand * ClientCount;

std::string OrlibText(const CostMatrix& matrix);

}  // namespace uflgen
