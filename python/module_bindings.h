#pragma once

// The extension uflgen._core a library at a time: each function adds the names of one library
// to the module, with their docstrings.

#include <pybind11/pybind11.h>

namespace uflgen {

// The codes, the cost matrix and the instance file of the generation library.
void BindGeneration(pybind11::module_& module);
// Any instance (Instance, read_instance), the texts of the format table and the statistics.
void BindFormats(pybind11::module_& module);
// The exact solver and the cost of a set of open facilities.
void BindSolver(pybind11::module_& module);
// The series core: code lists, the files of a series and the whole-file writer, and the checks
// of options that the module shares with uflgen-cli.
void BindSeries(pybind11::module_& module);

}  // namespace uflgen
