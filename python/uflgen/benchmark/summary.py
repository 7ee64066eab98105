"""The summary of a benchmark: one line per solver, over the runs of results.csv, and notes
that say what the figures are taken over.

Gaps are those of the runs that ended with a feasible open set. The time is the shifted
geometric mean of the seconds of every run, failures and timeouts included, with a shift of 1 s,
so that runs of a few milliseconds do not weigh like runs of seconds.
"""

from __future__ import annotations

import statistics

from .statuses import FAILED, FEASIBLE, INFEASIBLE, INVALID, OPTIMAL, SOLVED, TIMEOUT
from .results_file import Result, gaps_to_a_bound

SHIFT_SECONDS = 1.0
HEADER = ("solver", "runs", "optimal", "feasible", "infeasible/invalid", "failed", "timeout",
          "mean gap %", "max gap %", "shifted geo. mean s")


def shifted_geometric_mean(values: list[float], shift: float = SHIFT_SECONDS) -> float:
    return statistics.geometric_mean(value + shift for value in values) - shift


def _solver_line(solver: str, results: list[Result]) -> list[str]:
    def count(*statuses: str) -> str:
        return str(sum(result.status in statuses for result in results))

    gaps = [result.gap_percent for result in results if result.status in SOLVED]
    seconds = [result.seconds for result in results]
    return [solver, str(len(results)), count(OPTIMAL), count(FEASIBLE),
            count(INFEASIBLE, INVALID), count(FAILED), count(TIMEOUT),
            f"{statistics.fmean(gaps):.2f}" if gaps else "-",
            f"{max(gaps):.2f}" if gaps else "-",
            f"{shifted_geometric_mean(seconds):.3f}" if seconds else "-"]


def _notes(results: list[Result]) -> list[str]:
    notes = ["mean and max gap %: over each solver's optimal and feasible runs alone, the runs "
             "with a gap; a value above an optimum of 0 is inf away."]
    bounded = gaps_to_a_bound(results)
    if bounded:
        notes.append(f"runs of those with their gap to the best bound of a proof that stopped at "
                     f"--proof-time-limit, not to a proven optimum: {bounded} (optimum_kind bound "
                     "in results.csv); such a gap is at least the true one.")
    if any(result.seed is not None for result in results):
        notes.append("runs: each seed of a command with {seed} is a run of its own.")
    return notes


def summary_text(results: list[Result], solvers: list[str]) -> str:
    """The table of the solvers in the order given, with the solver names left-aligned, then
    after an empty line the notes, one a line."""
    lines = [list(HEADER)] + [
        _solver_line(solver, [result for result in results if result.solver == solver])
        for solver in solvers]
    widths = [max(len(line[column]) for line in lines) for column in range(len(HEADER))]
    table = "".join(
        "  ".join([line[0].ljust(widths[0])] +
                  [cell.rjust(width) for cell, width in zip(line[1:], widths[1:])]).rstrip()
        + "\n" for line in lines)
    return table + "\n" + "".join(note + "\n" for note in _notes(results))
