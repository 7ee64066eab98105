/*
 * Fills a heap-allocated matrix for one code; the GIL comes back when unlocked is destroyed, also
 * when generation throws.
 */
#include "matrix_of_code.h"

#include <pybind11/pybind11.h>

#include <uflgen/generation/random_source.h>

namespace py = pybind11;

namespace uflgen {

std::unique_ptr<CostMatrix> MatrixOfCode(InstanceCode code) {
    py::gil_scoped_release unlocked;
    auto matrix = std::make_unique<CostMatrix>();
    RandomSource source;
    GenerateCostMatrix(code, *matrix, source);
    return matrix;
}

}  // namespace uflgen
