// The extension uflgen._core: the libraries of uflgen for the pure-Python package uflgen that
// presents them, bound a library at a time (module_bindings.h).

#include <pybind11/pybind11.h>

#include "library_errors.h"
#include "module_bindings.h"
#include "uflgen_version.h"

PYBIND11_MODULE(_core, module) {
    using namespace uflgen;
    module.attr("__version__") = Version;
    BindGeneration(module);
    BindFormats(module);
    BindSolver(module);
    BindSeries(module);
    BindFamilies(module);
    pybind11::register_exception_translator(&TranslateLibraryErrors);
}
