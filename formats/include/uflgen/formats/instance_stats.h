#pragma once

// The facts about an instance that a benchmark user checks before running a solver on it.

#include <array>
#include <string>
#include <vector>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/family_instance.h>
#include <uflgen/generation/instance.h>

namespace uflgen {

struct ClientService {
    int client;      // 1-based
    int facilities;  // how many facilities can serve it
};

// What the statistics of codes and of files share.
struct ServiceStats {
    int finiteEntries = 0;
    // Clients that no facility serves, ascending; any of them makes the instance infeasible.
    std::vector<int> unservedClients;
    // Ties go to the lowest client number.
    ClientService leastServed{};
    ClientService mostServed{};

    bool feasible() const { return unservedClients.empty(); }
};

struct InstanceStats : ServiceStats {
    // costHistogram[c - LowestCost] counts the finite entries of cost c. A hand-made matrix may
    // hold finite costs outside LowestCost .. HighestCost; they count as finite and in no bin.
    std::array<int, HighestCost - LowestCost + 1> costHistogram{};
};

// In units of 10^-decimals of the instance.
struct CostRange {
    ScaledCost lowest = 0;
    ScaledCost highest = 0;
};

// An instance of any size has costs of its own instead of the codes' 0 .. 4; the ranges are 0 to
// 0 where there are no costs.
struct FileInstanceStats : ServiceStats {
    CostRange costs;
    CostRange fixedCosts;
};

// The names of the fields of the statistics in the JSON lines of uflgen-cli stats and in the
// Python module's InstanceStats and SizedInstanceStats, written once.
namespace stats_field {
inline constexpr const char* FiniteEntries = "finite_entries";
inline constexpr const char* CostHistogram = "cost_histogram";
inline constexpr const char* UnservedClients = "unserved_clients";
inline constexpr const char* LeastServed = "least_served";
inline constexpr const char* MostServed = "most_served";
inline constexpr const char* Feasible = "feasible";
inline constexpr const char* Client = "client";          // of a ClientService
inline constexpr const char* Facilities = "facilities";  // of a ClientService
// Of the statistics of an instance of any size, FileInstanceStats, named first by "name" and
// "code" for a family's instance, or by "file".
inline constexpr const char* Name = "name";
inline constexpr const char* Code = "code";
inline constexpr const char* File = "file";
inline constexpr const char* FacilityCount = "facilities";
inline constexpr const char* ClientCount = "clients";
inline constexpr const char* LowestCost = "lowest_cost";
inline constexpr const char* HighestCost = "highest_cost";
inline constexpr const char* LowestFixedCost = "lowest_fixed_cost";
inline constexpr const char* HighestFixedCost = "highest_fixed_cost";
}  // namespace stats_field

InstanceStats ComputeInstanceStats(const CostMatrix& matrix);
FileInstanceStats ComputeInstanceStats(const Instance& instance);
// A family's instance, read in place: no copy of its matrix is made.
FileInstanceStats ComputeInstanceStats(const FamilyInstance& instance);

// The clients that no facility serves, ascending: the part of the statistics that decides
// feasibility, at a fraction of their cost.
std::vector<int> UnservedClients(const CostMatrix& matrix);
// The same for an instance of any size and a family's, which stop reading once every client is
// found served: after one row where every pair is available.
std::vector<int> UnservedClients(const Instance& instance);
std::vector<int> UnservedClients(const FamilyInstance& instance);

// "client 90 is served by no facility", "clients 3, 5 are served by no facility": how the
// model files and the warnings of uflgen-cli name them.
std::string ServedByNoFacilityText(const std::vector<int>& clients);

}  // namespace uflgen
