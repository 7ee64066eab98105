// The extension uflgen._core: the generation library's line from code to matrix and file, and
// the formats and statistics of uflgen-cli, for the pure-Python package uflgen that presents them.
//
// Every call generates from a RandomSource and a CostMatrix of its own and never touches the
// process-wide ones, so the GIL is released while generating and writing: Python threads may
// generate at once and still get the very instances the program makes.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include <uflgen/formats/instance_stats.h>
#include <uflgen/formats/lp_format.h>
#include <uflgen/formats/mps_format.h>
#include <uflgen/formats/orlib_format.h>
#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/instance_code.h>
#include <uflgen/generation/instance_file.h>
#include <uflgen/generation/random_source.h>

namespace py = pybind11;

namespace uflgen {
namespace {

// A Python int has no width: any integer (numpy's included) is taken, and one outside the signed
// 32-bit range gets this OverflowError rather than a bare argument mismatch.
InstanceCode CodeArgument(const py::object& value) {
    const auto number = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!number) {
        throw py::error_already_set();
    }
    using Limits = std::numeric_limits<InstanceCode>;
    int overflow = 0;
    const long long code = PyLong_AsLongLongAndOverflow(number.ptr(), &overflow);
    if (overflow != 0 || code < Limits::min() || code > Limits::max()) {
        throw std::overflow_error("instance code " + py::str(number).cast<std::string>() +
                                  " is outside the signed 32-bit range " +
                                  std::to_string(Limits::min()) + " .. " +
                                  std::to_string(Limits::max()));
    }
    return static_cast<InstanceCode>(code);
}

// A text is a str, as typed; bytes are refused by the binding. One that UTF-8 cannot encode (a
// lone surrogate) is converted with the escape Python shows it by, so that it is refused with
// the message like any other text that is not a code.
InstanceCode ParseCode(const py::str& text) {
    const auto bytes = py::reinterpret_steal<py::object>(
        PyUnicode_AsEncodedString(text.ptr(), "utf-8", "backslashreplace"));
    if (!bytes) {
        throw py::error_already_set();
    }
    return ParseInstanceCode(bytes.cast<std::string>());
}

// Runs without the GIL: nothing here is shared with another call.
std::unique_ptr<CostMatrix> Generate(InstanceCode code) {
    py::gil_scoped_release unlocked;
    auto matrix = std::make_unique<CostMatrix>();
    RandomSource source;
    GenerateCostMatrix(code, *matrix, source);
    return matrix;
}

// The array takes the matrix over instead of copying it.
py::array_t<std::int32_t> CostMatrixArray(const py::object& code) {
    std::unique_ptr<CostMatrix> matrix = Generate(CodeArgument(code));
    std::int32_t* cells = matrix->cells().data();
    py::capsule owner(matrix.get(), [](void* held) { delete static_cast<CostMatrix*>(held); });
    matrix.release();
    return py::array_t<std::int32_t>({FacilityCount, ClientCount}, cells, owner);
}

// The instance in one of the file formats; Render is the library's writer of that format.
template <std::string (*Render)(const CostMatrix&)>
std::string TextOf(const py::object& code) {
    std::unique_ptr<CostMatrix> matrix = Generate(CodeArgument(code));
    py::gil_scoped_release unlocked;
    return Render(*matrix);
}

py::tuple ServiceTuple(const ClientService& service) {
    return py::make_tuple(service.client, service.facilities);
}

// Named as the fields of the package's InstanceStats, which are those of uflgen-cli stats --json.
py::dict StatsFields(const py::object& code) {
    const InstanceStats stats = ComputeInstanceStats(*Generate(CodeArgument(code)));
    return py::dict(py::arg("finite_entries") = stats.finiteEntries,
                    py::arg("cost_histogram") = py::tuple(py::cast(stats.costHistogram)),
                    py::arg("unserved_clients") = py::tuple(py::cast(stats.unservedClients)),
                    py::arg("least_served") = ServiceTuple(stats.leastServed),
                    py::arg("most_served") = ServiceTuple(stats.mostServed),
                    py::arg("feasible") = stats.feasible());
}

// The package makes the exception, an InOutError that is also the built-in OSError subclass of
// the system's error; it is looked up when needed, by which time the package has been imported.
[[noreturn]] void RaiseInOutError(const EInOutError& error, const py::object& filename) {
    py::object systemError = py::none();
    if (error.systemError() != 0) {
        systemError = py::int_(error.systemError());
    }
    const py::object exception = py::module_::import("uflgen").attr("_in_out_error")(
        error.errorCode(), error.what(), systemError, filename);
    PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exception.ptr())), exception.ptr());
    throw py::error_already_set();
}

// The path as Python's own file functions take it: str, bytes or os.PathLike, named in the error
// as os.fspath gives it.
void WriteInstance(const py::object& path, const py::object& code) {
    const py::object filename = py::module_::import("os").attr("fspath")(path);
    const auto file = filename.cast<std::filesystem::path>();
    std::unique_ptr<CostMatrix> matrix = Generate(CodeArgument(code));
    try {
        py::gil_scoped_release unlocked;
        WriteInstanceFile(file, *matrix);
    } catch (const EInOutError& error) {
        RaiseInOutError(error, filename);
    }
}

void TranslateConvertError(std::exception_ptr thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const EConvertError& error) {
        PyErr_SetString(PyExc_ValueError, error.what());
    }
}

}  // namespace
}  // namespace uflgen

PYBIND11_MODULE(_core, module) {
    using namespace uflgen;
    module.attr("FACILITY_COUNT") = FacilityCount;
    module.attr("CLIENT_COUNT") = ClientCount;
    module.attr("FINITE_ENTRIES_PER_ROW") = FiniteEntriesPerRow;
    module.attr("LOWEST_COST") = LowestCost;
    module.attr("HIGHEST_COST") = HighestCost;
    module.attr("INFINITE_COST") = InfiniteCost;
    module.attr("FIXED_COST") = FixedOpeningCost;

    module.def("parse_code", &ParseCode, py::arg("text"));
    module.def("cost_matrix", &CostMatrixArray, py::arg("code"));
    module.def("instance_text", &TextOf<InstanceFileText>, py::arg("code"));
    module.def("orlib_text", &TextOf<OrlibText>, py::arg("code"));
    module.def("lp_text", &TextOf<LpText>, py::arg("code"));
    module.def("mps_text", &TextOf<MpsText>, py::arg("code"));
    module.def("stats", &StatsFields, py::arg("code"));
    module.def("write_instance", &WriteInstance, py::arg("path"), py::arg("code"));
    py::register_exception_translator(&TranslateConvertError);
}
