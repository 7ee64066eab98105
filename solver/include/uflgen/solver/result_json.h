#pragma once

// The facts of a solve or an evaluation as one line of JSON, the same for uflgen-cli's --json
// and the Python module. Values are in the instance's units: whole numbers as JSON integers,
// values with decimals as JSON numbers that read back as the nearest double.

#include <string>

#include <uflgen/generation/instance_code.h>
#include <uflgen/solver/evaluation.h>
#include <uflgen/solver/solver.h>

namespace uflgen::solver {

// The name is the first member: "code": 331, or "file": "cap71.txt", null for an instance made in
// memory, or for a family's instance "name": "uniform,n=50:1", its canonical name, followed by
// "code": 1.

// {"code", "status", "value", "lower_bound", "gap_percent", "open_facilities",
// "unserved_clients", "nodes", "seconds"}; an infeasible result has null for the value, the
// bound and the gap. The gap is GapPercent's, to four decimals: 0 for a proven optimum.
std::string SolveResultJson(const InstanceName& name, const SolveResult& result, int decimals);

// {"code", "value", "open_facilities", "unserved_clients", "assignment"}: the value is null when
// a client is unserved; assignment lists per client its facility, null for an unserved one.
std::string EvaluationJson(const InstanceName& name, const Evaluation& evaluation, int decimals);

}  // namespace uflgen::solver
