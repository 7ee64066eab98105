/*
 * Binds the functions that work on a bare instance code: parsing its text, returning its cost
 * matrix as a numpy array and writing its instance file. The last two convert the code with
 * CodeArgument and get a heap matrix from MatrixOfCode, which is then either handed to Python or
 * written out and freed.
 */
#include <pybind11/numpy.h>

#include <cstdint>
#include <memory>

#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/instance_code.h>
#include <uflgen/generation/instance_file.h>

#include "arguments.h"
#include "library_errors.h"
#include "matrix_of_code.h"
#include "module_bindings.h"

namespace py = pybind11;

namespace uflgen {
namespace {

InstanceCode ParseCode(const py::str& text) { return ParseInstanceCode(TextArgument(text)); }

// The array takes the matrix over instead of copying it.
py::array_t<std::int32_t> CostMatrixArray(const py::object& code) {
    std::unique_ptr<CostMatrix> matrix = MatrixOfCode(CodeArgument(code));
    std::int32_t* cells = matrix->cells().data();
    // The capsule is made while the unique_ptr still owns the matrix, so a failure to create it
    // frees the matrix. Only then does release() give up ownership, and the capsule deletes the
    // matrix when the last array using it is gone.
    py::capsule owner(matrix.get(), [](void* held) { delete static_cast<CostMatrix*>(held); });
    matrix.release();
    // Passing an owner makes the array a view of the cells, row by row: entry [i, j] is cells[i *
    // ClientCount + j].
    return py::array_t<std::int32_t>({FacilityCount, ClientCount}, cells, owner);
}

// The file named in the error as os.fspath gives it.
void WriteInstance(const py::object& path, const py::object& code) {
    // The path and the code are both converted before the file is opened, so a bad argument leaves
    // an existing file as it was.
    const PathArgument file = PathOf(path);
    std::unique_ptr<CostMatrix> matrix = MatrixOfCode(CodeArgument(code));
    try {
        // The lock is released inside the try block, so unwinding takes it back before the handler
        // runs, which needs it to raise a Python error.
        py::gil_scoped_release unlocked;
        WriteInstanceFile(file.path, *matrix);
    } catch (const EInOutError& error) {
        RaiseInOutError(error, file.given);
    }
}

}  // namespace

void BindGeneration(py::module_& module) {
    module.attr("FACILITY_COUNT") = FacilityCount;
    module.attr("CLIENT_COUNT") = ClientCount;
    module.attr("FINITE_ENTRIES_PER_ROW") = FiniteEntriesPerRow;
    module.attr("LOWEST_COST") = LowestCost;
    module.attr("HIGHEST_COST") = HighestCost;
    module.attr("INFINITE_COST") = InfiniteCost;
    module.attr("FIXED_COST") = FixedOpeningCost;
    module.def("parse_code", &ParseCode, py::arg("text"),
               R"(Return the instance code that ``text`` names, by the program's rules.

Accepts, after leading spaces, decimal with an optional sign (-2147483648 .. 2147483647)
and hexadecimal after ``$``, ``x`` or ``0x``, read as a 32-bit pattern, so ``"$FFFFFFFF"``
names the same instance as ``"-1"``. Anything else, a trailing space included, raises
ValueError with the message ``'<text>' is not a valid integer value``, its control characters
shown escaped (``'33\x001'``). Only a str is a text; bytes raise TypeError.)");
    module.def("cost_matrix", &CostMatrixArray, py::arg("code"),
               R"(Return the transportation costs of the instance ``code`` as a new array.

The array has shape (FACILITY_COUNT, CLIENT_COUNT) and dtype int32; entry ``[i, j]`` is the
cost of serving client j + 1 from facility i + 1, or INFINITE_COST where that pair is
unavailable. A code outside the signed 32-bit range raises OverflowError.)");
    module.def("write_instance", &WriteInstance, py::arg("path"), py::arg("code"),
               R"(Write the instance file of ``code`` to ``path``, creating or replacing the file.

Raises InOutError when the file cannot be created, written or closed, which is also the
built-in subclass of OSError for its errno (FileNotFoundError, PermissionError...), with
``errno``, ``strerror`` and ``filename`` (``path`` as os.fspath gives it) set; a code outside
the signed 32-bit range raises OverflowError before anything is touched.)");
}

}  // namespace uflgen
