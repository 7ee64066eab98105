#pragma once

// The instance as a mixed-integer program in the CPLEX LP text format that cbc, glpsol and most
// other solvers read: the model of facility_location_model.h, variables named open_7 and
// assign_7_39, rows serve_39 and link_7_39. Lines end in LF and stay short.

#include <string>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/instance.h>

namespace uflgen {

std::string LpText(const CostMatrix& matrix);
// Costs with decimals are written with all of the instance's places.
std::string LpText(const Instance& instance);

}  // namespace uflgen
