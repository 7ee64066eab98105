"""Dolan–Moré performance profiles of the solvers over the instances of a benchmark.

A solver's curve at x is the share of the instances on which its measure is at most x. For time
the measure is log2 of the run's seconds over the best seconds of any solver on that instance;
for the gap it is the gap % itself. A run without a feasible open set is at infinity, and so is
a gap of inf (a value above an optimum of 0), so a curve that stays below 1 shows the failures.
"""

from __future__ import annotations

import collections
import math

from .judging import SOLVED
from .results_file import PLACES, Result

#: A run shown as 0.0000 s took less than the file's resolution; this keeps its ratio finite.
SHORTEST_SECONDS = 10.0 ** -PLACES

Curve = list[tuple[float, float]]


def _steps(measures: list[float], instance_count: int) -> Curve:
    """Where the share of instances at most x rises, and to what."""
    counts = collections.Counter(measures)
    steps: Curve = []
    reached = 0
    for measure in sorted(counts):
        reached += counts[measure]
        steps.append((measure, reached / instance_count))
    return steps


def _solved_runs(results: list[Result], solvers: list[str],
                 instances: list[str]) -> dict[str, dict[str, Result]]:
    chosen = {solver: {} for solver in solvers}
    names = set(instances)
    for result in results:
        if result.solver in chosen and result.instance in names and result.status in SOLVED:
            chosen[result.solver][result.instance] = result
    return chosen


def time_profiles(results: list[Result], solvers: list[str],
                  instances: list[str]) -> dict[str, Curve]:
    """The time curve of each solver: log2 of its seconds over the best on each instance."""
    solved = _solved_runs(results, solvers, instances)
    best: dict[str, float] = {}
    for runs in solved.values():
        for name, result in runs.items():
            seconds = max(result.seconds, SHORTEST_SECONDS)
            best[name] = min(best.get(name, math.inf), seconds)
    return {solver: _steps([math.log2(max(result.seconds, SHORTEST_SECONDS) / best[name])
                            for name, result in runs.items()], len(instances))
            for solver, runs in solved.items()}


def gap_profiles(results: list[Result], solvers: list[str],
                 instances: list[str]) -> dict[str, Curve]:
    """The gap curve of each solver: its gap % on each instance, where it is finite."""
    return {solver: _steps([result.gap_percent for result in runs.values()
                            if not math.isinf(result.gap_percent)], len(instances))
            for solver, runs in _solved_runs(results, solvers, instances).items()}
