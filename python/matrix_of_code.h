#pragma once

// The instance of a code as the bindings generate it.

#include <memory>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/instance_code.h>

namespace uflgen {

// Generates from a RandomSource and a CostMatrix of its own, never the process-wide ones, so
// that it runs without the GIL: Python threads may generate at once and still get the very
// instances the program makes. Call it with the GIL held; it releases it while it works.
std::unique_ptr<CostMatrix> MatrixOfCode(InstanceCode code);

}  // namespace uflgen
