#pragma once

// The series core as the package uses it: code lists, the files of a series and the whole-file
// writer, and the checks of options that the module shares with uflgen-cli.

#include <pybind11/pybind11.h>

namespace uflgen {

void BindSeries(pybind11::module_& module);

}  // namespace uflgen
