#include <pybind11/stl.h>

#include <atomic>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <uflgen/series/option_checks.h>
#include <uflgen/solver/evaluation.h>
#include <uflgen/solver/result_json.h>
#include <uflgen/solver/solver.h>

#include "arguments.h"
#include "matrix_of_code.h"
#include "module_bindings.h"
#include "family_bindings.h"
#include "named_instance.h"

namespace py = pybind11;

namespace uflgen {
namespace {

// A code, an Instance or the path of an instance file, as the solving functions take them.
class Subject {
public:
    explicit Subject(const py::object& subject) {
        if (py::isinstance<NamedInstance>(subject)) {
            given_ = &subject.cast<const NamedInstance&>();
        } else if (IsPathArgument(subject)) {
            read_ = ReadNamedInstance(subject);
            given_ = &*read_;
        } else {
            code_ = CodeArgument(subject);
            read_.emplace().instance = InstanceOfMatrix(*MatrixOfCode(*code_));
        }
    }

    const Instance& instance() const { return (given_ ? *given_ : *read_).instance; }

    // The name of the JSON line: the code's, a generated instance's, or a file's that the line
    // leaves empty, for Facts to fill in as Python names it.
    InstanceName name() const {
        if (code_) {
            return *code_;
        }
        return GeneratedInstanceName(named()).value_or(InstanceName(""));
    }

    // The JSON line as json.loads reads it, an instance's "file" its path as given or None.
    py::object Facts(const std::string& line) const {
        py::object facts = py::module_::import("json").attr("loads")(line);
        if (!code_ && !named().generated) {
            facts["file"] = PathOfInstance(named());
        }
        return facts;
    }

private:
    const NamedInstance& named() const { return given_ ? *given_ : *read_; }

    std::optional<InstanceCode> code_;
    std::optional<NamedInstance> read_;     // from the file or the code
    const NamedInstance* given_ = nullptr;  // an Instance of the caller's, or read_
};

// The open facilities of evaluate: ints (numpy's too) and nothing else, bool included, which
// Python counts among the ints, as uflgen-benchmark refuses true in a solver's answer.
std::vector<int> OpenFacilities(const py::iterable& facilities) {
    std::vector<int> numbers;
    for (const py::handle facility : facilities) {
        if (IsBoolArgument(facility) || !PyIndex_Check(facility.ptr())) {
            throw py::type_error("open_facilities must hold facility numbers, not " +
                                 py::repr(facility).cast<std::string>());
        }
        const auto number = py::reinterpret_steal<py::object>(PyNumber_Index(facility.ptr()));
        int overflow = 0;
        const long long value = PyLong_AsLongLongAndOverflow(number.ptr(), &overflow);
        if (overflow != 0 || value < std::numeric_limits<int>::min() ||
            value > std::numeric_limits<int>::max()) {
            throw py::value_error("facility " + py::str(number).cast<std::string>() +
                                  " is beyond the facilities of any instance");
        }
        numbers.push_back(static_cast<int>(value));
    }
    return numbers;
}

// How often a solve lets Python's signal handlers run: Ctrl-C stops it within about this long,
// and taking the GIL ten times a second costs the search nothing measurable.
constexpr double SignalCheckSeconds = 0.1;

py::object Solve(const py::object& codeOrInstance, std::optional<double> timeLimit, int jobs) {
    if (timeLimit) {
        CheckTimeLimit(*timeLimit);
    }
    CheckJobs(jobs);
    const Subject subject(codeOrInstance);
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
            solver::Solve(solver::Problem(subject.instance()), options);
        line = solver::SolveResultJson(subject.name(), result, subject.instance().decimals);
    }
    if (interrupted) {
        throw py::error_already_set();
    }
    return subject.Facts(line);
}

py::object Evaluate(const py::object& codeOrInstance, const py::iterable& openFacilities) {
    std::vector<int> open = OpenFacilities(openFacilities);
    const Subject subject(codeOrInstance);
    std::string line;
    {
        py::gil_scoped_release unlocked;
        const solver::Evaluation evaluation =
            solver::Evaluate(solver::Problem(subject.instance()), std::move(open));
        line = solver::EvaluationJson(subject.name(), evaluation, subject.instance().decimals);
    }
    return subject.Facts(line);
}

}  // namespace

void BindSolver(py::module_& module) {
    module.def("solve", &Solve, py::arg("code_or_instance"), py::arg("time_limit") = py::none(),
               py::arg("jobs") = 1,
               R"(Prove the optimum of an instance, as uflgen-cli solve --json does.

``code_or_instance`` is an instance code, an Instance, or the path of an instance file, which
is read as read_instance reads it (a str is a path, never a code). Returns the line of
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

``code_or_instance`` is taken as solve takes it. Returns ``code`` (or ``file``), ``value``
(their fixed costs plus each client's cheapest open facility; None when some client is left
unserved), ``open_facilities`` (ascending), ``unserved_clients`` and ``assignment``: per
client, the open facility that serves it cheapest, the lowest number among equals, or None.
``open_facilities`` is any iterable of ints, numbered from 1; anything else in it, a bool
included, raises TypeError, and a number outside the instance or one listed twice ValueError.
The GIL is released while it runs.)");
}

}  // namespace uflgen
