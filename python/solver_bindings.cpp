#include <pybind11/stl.h>

#include <atomic>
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
#include "named_instance.h"

namespace py = pybind11;

namespace uflgen {
namespace {

// A code or an Instance, as the solving functions take them, with the name of the JSON line.
struct Subject {
    InstanceName name;
    Instance instance;
};

Subject SubjectOf(const py::object& codeOrInstance) {
    if (py::isinstance<NamedInstance>(codeOrInstance)) {
        const auto& named = codeOrInstance.cast<const NamedInstance&>();
        return {named.file, named.instance};
    }
    const InstanceCode code = CodeArgument(codeOrInstance);
    return {code, InstanceOfMatrix(*MatrixOfCode(code))};
}

py::object JsonObject(const std::string& line) {
    return py::module_::import("json").attr("loads")(line);
}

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

}  // namespace

void BindSolver(py::module_& module) {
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
}

}  // namespace uflgen
