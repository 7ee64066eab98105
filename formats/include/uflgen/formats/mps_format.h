#pragma once

// The instance as a mixed-integer program in free MPS, the form of MPS whose names may be longer
// than eight characters (glpsol --freemps; cbc reads it as it is, told by the NAME line): the
// model of facility_location_model.h with the same names as the lp file, the objective row named
// cost and the open variables bounded as binary (BV). Lines end in LF.

#include <string>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/instance.h>

namespace uflgen {

std::string MpsText(const CostMatrix& matrix);
std::string MpsText(const Instance& instance);

}  // namespace uflgen
