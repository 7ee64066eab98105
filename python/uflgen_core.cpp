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

#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <uflgen/formats/instance_format.h>
#include <uflgen/formats/instance_reader.h>
#include <uflgen/formats/instance_stats.h>
#include <uflgen/generation/cost_matrix.h>
#include <uflgen/generation/family_error.h>
#include <uflgen/generation/family_name.h>
#include <uflgen/generation/instance_code.h>
#include <uflgen/generation/instance_file.h>
#include <uflgen/generation/random_source.h>
#include <uflgen/series/option_checks.h>
#include <uflgen/series/series_error.h>
#include <uflgen/series/whole_file.h>
#include <uflgen/solver/evaluation.h>
#include <uflgen/solver/result_json.h>
#include <uflgen/solver/solver.h>

#include "arguments.h"
#include "family_bindings.h"
#include "named_instance.h"
#include "series_bindings.h"
#include "uflgen_version.h"

namespace py = pybind11;

namespace uflgen {
namespace {

InstanceCode ParseCode(const py::str& text) { return ParseInstanceCode(TextArgument(text)); }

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

// Integers only: a float array would lose the exactness that decimals keep.
py::array_t<std::int64_t> IntegerArray(const py::object& values, const char* name, int dimensions) {
    py::array array = py::array::ensure(values);
    if (!array || (array.dtype().kind() != 'i' && array.dtype().kind() != 'u')) {
        throw py::type_error(std::string(name) + " must be an array of integers");
    }
    if (array.ndim() != dimensions) {
        throw py::value_error(std::string(name) + " must have " + std::to_string(dimensions) +
                              (dimensions == 1 ? " dimension" : " dimensions"));
    }
    return py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>::ensure(array);
}

NamedInstance InstanceOfArrays(const py::object& fixedCosts, const py::object& costs,
                               int decimals) {
    const auto fixed = IntegerArray(fixedCosts, "fixed_costs", 1);
    const auto pairs = IntegerArray(costs, "costs", 2);
    if (pairs.shape(0) != fixed.shape(0)) {
        throw py::value_error("costs needs a row per facility: " + std::to_string(fixed.shape(0)) +
                              " fixed costs but " + std::to_string(pairs.shape(0)) + " rows");
    }
    Instance instance{{fixed.data(), fixed.data() + fixed.size()},
                      static_cast<int>(pairs.shape(1)),
                      {pairs.data(), pairs.data() + pairs.size()},
                      decimals};
    CheckInstance(instance);
    return {std::move(instance)};
}

py::array_t<std::int64_t> FixedCostsArray(const NamedInstance& named) {
    return py::array_t<std::int64_t>(named.instance.fixedCosts.size(),
                                     named.instance.fixedCosts.data());
}

py::array_t<std::int64_t> CostsArray(const NamedInstance& named) {
    const Instance& instance = named.instance;
    return py::array_t<std::int64_t>({instance.facilityCount(), instance.clientCount},
                                     instance.costs.data());
}

NamedInstance ReadInstance(const std::filesystem::path& path, std::optional<std::string> format,
                           const py::object& fixedCost) {
    ReadOptions options;
    if (format) {
        try {
            options.format = ParseInputFormat(*format);
        } catch (const std::invalid_argument& error) {
            throw py::value_error("format must be 'native', 'orlib', 'table' or None: " +
                                  std::string(error.what()));
        }
    }
    if (!fixedCost.is_none()) {
        options.fixedCost = py::str(fixedCost).cast<std::string>();
    }
    // Collected while the GIL is released, raised as Python warnings once it is taken again.
    std::vector<std::string> warnings;
    options.warn = [&warnings](const std::string& message) { warnings.push_back(message); };
    NamedInstance named;
    {
        py::gil_scoped_release unlocked;
        named = {ReadInstanceFile(path, options), path.string()};
    }
    for (const std::string& message : warnings) {
        if (PyErr_WarnEx(PyExc_UserWarning, message.c_str(), 1) != 0) {
            throw py::error_already_set();
        }
    }
    return named;
}

// The file of an instance read from one, empty for any other.
std::string FileOf(const NamedInstance& named) {
    const auto* file = std::get_if<std::string>(&named.name);
    return file != nullptr ? *file : std::string();
}

// A code or an Instance, as the solving functions take them, with the name of the JSON line.
struct Subject {
    InstanceName name;
    Instance instance;
};

Subject SubjectOf(const py::object& codeOrInstance) {
    if (py::isinstance<NamedInstance>(codeOrInstance)) {
        const auto& named = codeOrInstance.cast<const NamedInstance&>();
        return {named.name, named.instance};
    }
    const InstanceCode code = CodeArgument(codeOrInstance);
    return {code, InstanceOfMatrix(*Generate(code))};
}

py::object JsonObject(const std::string& line) {
    return py::module_::import("json").attr("loads")(line);
}

py::dict ServiceFields(const ClientService& service) {
    py::dict fields;
    fields[stats_field::Client] = service.client;
    fields[stats_field::Facilities] = service.facilities;
    return fields;
}

// Named as the fields of the package's InstanceStats, with the names of uflgen-cli stats --json.
py::dict StatsFields(const py::object& code) {
    const InstanceStats stats = ComputeInstanceStats(*Generate(CodeArgument(code)));
    py::dict fields;
    fields[stats_field::FiniteEntries] = stats.finiteEntries;
    fields[stats_field::CostHistogram] = py::tuple(py::cast(stats.costHistogram));
    fields[stats_field::UnservedClients] = py::tuple(py::cast(stats.unservedClients));
    fields[stats_field::LeastServed] = ServiceFields(stats.leastServed);
    fields[stats_field::MostServed] = ServiceFields(stats.mostServed);
    fields[stats_field::Feasible] = stats.feasible();
    return fields;
}

// The texts of the format table, each under its Python name.
struct TextBinding {
    InstanceFormat format;
    const char* name;
    const char* doc;
};

constexpr TextBinding TextBindings[] = {
    {InstanceFormat::Native, "instance_text",
     R"(Return the instance file of ``code`` as the text write_instance would write.

A header, one line per finite entry ordered by facility and then client, and an empty line,
every line ending in CR LF. ``code`` may also be an Instance (of read_instance, generate or
arrays): an instance of other sizes or opening costs than a code's states them after the
header, so that the file reads back as the same instance.)"},
    {InstanceFormat::Orlib, "orlib_text",
     R"(Return the instance ``code`` in the OR-Library layout for uncapacitated warehouse location.

Every client's demand is 1 and every capacity the total demand, unavailable pairs cost
INFINITE_COST; lines end in LF. The text of ``uflgen-cli show CODE --format orlib``. ``code``
may also be an Instance (of read_instance, generate or arrays).)"},
    {InstanceFormat::Lp, "lp_text",
     R"(Return the instance ``code`` as a mixed-integer program in the CPLEX LP format.

Variables open_7 and assign_7_39, rows serve_39 and link_7_39; lines end in LF. The text of
``uflgen-cli show CODE --format lp``, which cbc, glpsol and most other solvers read. ``code``
may also be an Instance (of read_instance, generate or arrays).)"},
    {InstanceFormat::Mps, "mps_text",
     R"(Return the instance ``code`` as a mixed-integer program in free MPS.

The same model and names as lp_text; lines end in LF. The text of
``uflgen-cli show CODE --format mps``. ``code`` may also be an Instance (of read_instance,
generate or arrays).)"},
};

// How often a solve lets Python's signal handlers run: Ctrl-C stops it within about this long,
// and taking the GIL ten times a second costs the search nothing measurable.
constexpr double SignalCheckSeconds = 0.1;

py::object Solve(const py::object& codeOrInstance, std::optional<double> timeLimit, int jobs) {
    if (timeLimit) {
        CheckTimeLimit(*timeLimit);
    }
    CheckJobs(jobs);
    Subject subject = SubjectOf(codeOrInstance);
    std::string line;
    // Set when a signal handler raised (Ctrl-C's KeyboardInterrupt, say): the search stops and
    // the exception, left pending, is raised once Solve has returned.
    std::atomic<bool> interrupted = false;
    {
        py::gil_scoped_release unlocked;
        solver::SolveOptions options;
        options.timeLimitSeconds = timeLimit;
        options.threads = jobs;
        options.interrupt = &interrupted;
        options.progress = [&interrupted](const solver::SolveProgress&) {
            py::gil_scoped_acquire locked;
            if (PyErr_CheckSignals() != 0) {
                interrupted = true;
            }
        };
        options.progressIntervalSeconds = SignalCheckSeconds;
        const solver::SolveResult result =
            solver::Solve(solver::Problem(subject.instance), options);
        line = solver::SolveResultJson(subject.name, result, subject.instance.decimals);
    }
    if (interrupted) {
        throw py::error_already_set();
    }
    return JsonObject(line);
}

py::object Evaluate(const py::object& codeOrInstance, std::vector<int> openFacilities) {
    Subject subject = SubjectOf(codeOrInstance);
    std::string line;
    {
        py::gil_scoped_release unlocked;
        const solver::Evaluation evaluation =
            solver::Evaluate(solver::Problem(subject.instance), std::move(openFacilities));
        line = solver::EvaluationJson(subject.name, evaluation, subject.instance.decimals);
    }
    return JsonObject(line);
}

// The errors of the libraries as Python's own; a failed write of an instance file is raised by
// WriteInstance, which knows the file as Python named it.
void TranslateLibraryErrors(std::exception_ptr thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const EConvertError& error) {
        PyErr_SetString(PyExc_ValueError, error.what());
    } catch (const InstanceReadError& error) {
        PyErr_SetString(PyExc_ValueError, error.what());
    } catch (const SeriesError& error) {
        PyErr_SetString(PyExc_ValueError, error.what());
    } catch (const EFamilyError& error) {
        PyErr_SetString(PyExc_ValueError, error.what());
    } catch (const FileWriteError& error) {
        // As Python's own file functions raise it, with the file as filename.
        PyErr_SetObject(
            PyExc_OSError,
            py::make_tuple(error.code().value(), error.reason(), error.path().string()).ptr());
    } catch (const std::system_error& error) {
        // OSError picks the subclass of the number, FileNotFoundError for ENOENT.
        PyErr_SetObject(PyExc_OSError, py::make_tuple(error.code().value(), error.what()).ptr());
    }
}

}  // namespace
}  // namespace uflgen

PYBIND11_MODULE(_core, module) {
    using namespace uflgen;
    module.attr("__version__") = Version;
    module.attr("FACILITY_COUNT") = FacilityCount;
    module.attr("CLIENT_COUNT") = ClientCount;
    module.attr("FINITE_ENTRIES_PER_ROW") = FiniteEntriesPerRow;
    module.attr("LOWEST_COST") = LowestCost;
    module.attr("HIGHEST_COST") = HighestCost;
    module.attr("INFINITE_COST") = InfiniteCost;
    module.attr("FIXED_COST") = FixedOpeningCost;
    module.attr("MAX_JOBS") = MaxJobs;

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
    // Every format by its name, with its file extension and the function of its text.
    py::dict formats;
    for (const TextBinding& binding : TextBindings) {
        module.def(
            binding.name,
            [format = binding.format](const py::object& code) {
                if (py::isinstance<NamedInstance>(code)) {
                    const auto& named = code.cast<const NamedInstance&>();
                    py::gil_scoped_release unlocked;
                    return InstanceText(format, named.instance);
                }
                std::unique_ptr<CostMatrix> matrix = Generate(CodeArgument(code));
                py::gil_scoped_release unlocked;
                return InstanceText(format, *matrix);
            },
            py::arg("code"), binding.doc);
        formats[py::str(std::string(FormatName(binding.format)))] =
            py::make_tuple(std::string(FileExtension(binding.format)), module.attr(binding.name));
    }
    module.attr("FORMATS") = formats;
    module.def("stats", &StatsFields, py::arg("code"),
               "Return the facts of the instance ``code``, as ``uflgen-cli stats`` reports them.");
    module.def("write_instance", &WriteInstance, py::arg("path"), py::arg("code"),
               R"(Write the instance file of ``code`` to ``path``, creating or replacing the file.

Raises InOutError when the file cannot be created, written or closed, which is also the
built-in subclass of OSError for its errno (FileNotFoundError, PermissionError...), with
``errno``, ``strerror`` and ``filename`` set; a code outside the signed 32-bit range raises
OverflowError before anything is touched.)");
    module.attr("UNAVAILABLE") = UnavailablePair;

    py::class_<NamedInstance>(module, "Instance",
                              R"(Any instance of the uncapacitated facility location problem.

Costs are exact: whole numbers in units of ``10 ** -decimals``, so that at three decimals
6739.725 is held as 6739725. ``costs[i, j]`` serves client j + 1 from facility i + 1, and
UNAVAILABLE (the largest int64) marks a pair that is not available. Made by read_instance or
from arrays of integers: ``Instance(fixed_costs, costs, decimals=0)`` raises ValueError for
shapes that do not match or a negative cost, and OverflowError when a solution could cost
more than 64 bits hold.)")
        .def(py::init(&InstanceOfArrays), py::arg("fixed_costs"), py::arg("costs"),
             py::arg("decimals") = 0)
        .def_property_readonly(
            "facility_count",
            [](const NamedInstance& named) { return named.instance.facilityCount(); })
        .def_property_readonly(
            "client_count", [](const NamedInstance& named) { return named.instance.clientCount; })
        .def_property_readonly(
            "decimals", [](const NamedInstance& named) { return named.instance.decimals; },
            "The places of the costs' unit: a cost c stands for c / 10 ** decimals.")
        .def_property_readonly("fixed_costs", &FixedCostsArray,
                               "A new int64 array of shape (facility_count,).")
        .def_property_readonly("costs", &CostsArray,
                               "A new int64 array of shape (facility_count, client_count).")
        .def_property_readonly(
            "path",
            [](const NamedInstance& named) {
                const std::string file = FileOf(named);
                return file.empty() ? py::object(py::none()) : py::object(py::str(file));
            },
            "The file the instance was read from, as given; None for any other.")
        .def_property_readonly(
            "name", &GeneratedName,
            R"(The canonical name of a generated instance, "uniform,n=50:1" or "standard:331"; None
for one read from a file or made from arrays.)")
        // Pickled as its arrays, so that it travels to worker processes (Dask, multiprocessing).
        .def(py::pickle(
            [](const NamedInstance& named) {
                return py::make_tuple(FixedCostsArray(named), CostsArray(named),
                                      named.instance.decimals, FileOf(named), GeneratedName(named));
            },
            [](const py::tuple& state) {
                NamedInstance named = InstanceOfArrays(state[0], state[1], state[2].cast<int>());
                named.name = state[3].cast<std::string>();
                if (!state[4].is_none()) {
                    const FamilyCode generated = ParseInstanceName(state[4].cast<std::string>());
                    named.name = NameOfInstance(generated.family, generated.code);
                }
                return named;
            }));

    module.def("read_instance", &ReadInstance, py::arg("path"), py::arg("format") = py::none(),
               py::arg("fixed_cost") = py::none(), R"(Read an instance file into an Instance.

A native instance file, one in OR-Library's uncapacitated layout, or a table file
(``FILE: name``, ``n m 0``, a line per facility); ``format`` "native", "orlib" or "table", in
any case, says which, None tells them apart by the first line. The Instance's ``decimals``
are the most the file's costs need, its ``path`` is ``path`` as given. A native file's pairs
not listed are UNAVAILABLE, and its facilities open at the costs its header states, or else
at ``fixed_cost`` (an int or a decimal text such as "2500.5"; 3000 when None). A native file
read as 100 x 100 without saying so in its header gives a UserWarning. Only a regular file is
read: a named pipe or a device raises ValueError at once. Raises OSError when the file cannot
be read, ValueError naming the file, the line and what was expected there, and for a fixed
cost given with a file that holds its own. The GIL is released while it reads.)");
    module.def("solve", &Solve, py::arg("code_or_instance"), py::arg("time_limit") = py::none(),
               py::arg("jobs") = 1,
               R"(Prove the optimum of an instance, as uflgen-cli solve --json does.

``code_or_instance`` is an instance code or an Instance. Returns the line of
``uflgen-cli solve --json`` as json.loads reads it: ``code`` (or ``file``, the Instance's
path), ``status`` ("optimal", "time_limit" or "infeasible"), ``value``, ``lower_bound``,
``open_facilities`` and ``unserved_clients`` (1-based), ``nodes`` and ``seconds``. Values are
ints for codes and instances without decimals, else floats (the nearest to the exact
decimal); an infeasible instance has None for both, at once. ``time_limit`` in seconds stops
the search with the best solution and bound found; ``jobs`` threads share the search. The GIL
is released while it runs, but taken about every 0.1 s for Python's signal handlers: an
exception that one raises (Ctrl-C's KeyboardInterrupt) stops the search and is raised.)");
    module.def("evaluate", &Evaluate, py::arg("code_or_instance"), py::arg("open_facilities"),
               R"(Cost one set of open facilities, as uflgen-cli evaluate --json does.

Returns ``code`` (or ``file``), ``value`` (their fixed costs plus each client's cheapest open
facility; None when some client is left unserved), ``open_facilities`` (ascending),
``unserved_clients`` and ``assignment``: per client, the open facility that serves it
cheapest, the lowest number among equals, or None. Facility numbers are 1-based; one outside
the instance or listed twice raises ValueError. The GIL is released while it runs.)");
    BindSeries(module);
    BindFamilies(module);
    py::register_exception_translator(&TranslateLibraryErrors);
}
