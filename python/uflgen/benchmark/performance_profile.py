"""Dolan–Moré performance profiles of the solvers over the instances of a benchmark.

A solver's curve at x is the share of its runs whose measure is at most x: one run per
instance, or one per instance and seed for a command with {seed}, so that each instance weighs
the same in every curve. For time the measure is log2 of the run's seconds over the best seconds
of any run on that instance; for the gap it is the gap % itself (to the best bound, where the
optimum's proof stopped at its time limit). A run without a feasible open set is at infinity,
and so is a gap of inf (a value above an optimum of 0), so a curve that stays below 1 shows the
failures.
"""

from __future__ import annotations

import collections
import math

from .statuses import SOLVED
from .results_file import PLACES, Result

#: A run shown as 0.0000 s took less than the file's resolution; this keeps its ratio finite.
SHORTEST_SECONDS = 10.0 ** -PLACES

Curve = list[tuple[float, float]]


def _steps(measures: list[float], run_count: int) -> Curve:
    """Where the share of runs at most x rises, and to what."""
    counts = collections.Counter(measures)
    steps: Curve = []
    reached = 0
    for measure in sorted(counts):
        reached += counts[measure]
        steps.append((measure, reached / run_count))
    return steps


def _runs(results: list[Result], solvers: list[str],
          instances: list[str]) -> dict[str, list[Result]]:
    """The runs of each solver on the instances, each seed's once."""
    chosen: dict[str, dict[tuple, Result]] = {solver: {} for solver in solvers}
    names = set(instances)
    for result in results:
        if result.solver in chosen and result.instance in names:
            chosen[result.solver][result.run] = result
    return {solver: list(runs.values()) for solver, runs in chosen.items()}


def _run_count(runs: list[Result], instances: list[str]) -> int:
    """The runs a solver makes: one per instance and seed it ran with."""
    return len(instances) * max(1, len({result.seed for result in runs}))


def solved_counts(results: list[Result], solvers: list[str],
                  instances: list[str]) -> dict[str, tuple[int, int]]:
    """For each solver, its runs that ended with a feasible open set, and all its runs."""
    return {solver: (sum(result.status in SOLVED for result in runs),
                     _run_count(runs, instances))
            for solver, runs in _runs(results, solvers, instances).items()}


def time_profiles(results: list[Result], solvers: list[str],
                  instances: list[str]) -> dict[str, Curve]:
    """The time curve of each solver: log2 of its seconds over the best on each instance."""
    runs = _runs(results, solvers, instances)
    best: dict[str, float] = {}
    for result in (result for solver_runs in runs.values() for result in solver_runs):
        if result.status in SOLVED:
            seconds = max(result.seconds, SHORTEST_SECONDS)
            best[result.instance] = min(best.get(result.instance, math.inf), seconds)
    return {solver: _steps([math.log2(max(result.seconds, SHORTEST_SECONDS) /
                                      best[result.instance])
                            for result in solver_runs if result.status in SOLVED],
                           _run_count(solver_runs, instances))
            for solver, solver_runs in runs.items()}


def gap_profiles(results: list[Result], solvers: list[str],
                 instances: list[str]) -> dict[str, Curve]:
    """The gap curve of each solver: its gap % on each run, where it is finite."""
    return {solver: _steps([result.gap_percent for result in solver_runs
                            if result.status in SOLVED and not math.isinf(result.gap_percent)],
                           _run_count(solver_runs, instances))
            for solver, solver_runs in _runs(results, solvers, instances).items()}
