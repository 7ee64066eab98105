"""The status of a run, found from what the command did and never from what it claims.

A run is ``timeout`` when it was killed at the time limit, ``failed`` when it exited non-zero or
printed no answer line, ``invalid`` when the answer names no facilities of the instance, and
``infeasible`` when some client has no finite cost to any facility it opens. Otherwise uflgen
costs the open set itself, and the run is ``optimal`` at the proven optimum, else ``feasible``.
"""

from __future__ import annotations

import dataclasses
import math

from .answer import InvalidAnswer, last_answer_line, open_facilities
from .instances import Instance
from .process_run import RunOutcome

OPTIMAL = "optimal"
FEASIBLE = "feasible"
INFEASIBLE = "infeasible"
INVALID = "invalid"
FAILED = "failed"
TIMEOUT = "timeout"
#: The statuses in the order the summary counts them.
STATUSES = (OPTIMAL, FEASIBLE, INFEASIBLE, INVALID, FAILED, TIMEOUT)
#: The runs that end with a feasible open set, whose cost and gap are known.
SOLVED = (OPTIMAL, FEASIBLE)


class OptimumBeaten(Exception):
    """A solver's open set costs less than the optimum held for the instance, which is wrong."""


@dataclasses.dataclass(frozen=True)
class Verdict:
    status: str
    value: int | float | None = None
    gap_percent: float | None = None


def gap_percent(value: int | float, optimum: int | float) -> float:
    """How far ``value`` is above ``optimum``, in percent of the optimum.

    Fixed costs of 0 are allowed, so the optimum may be 0: there the optimum's own gap is 0 and
    any value above it is infinitely far, math.inf.
    """
    if value == optimum:
        return 0.0
    if optimum == 0:
        return math.inf
    return 100.0 * (value - optimum) / optimum


def judge(outcome: RunOutcome, output: str, instance: Instance,
          optimum: int | float | None) -> Verdict:
    """The verdict on a run that printed ``output`` on ``instance`` of the given optimum.

    Raises OptimumBeaten when the open set costs less than ``optimum``, or has a cost at all
    where ``optimum`` is None (infeasible).
    """
    if outcome.timed_out:
        return Verdict(TIMEOUT)
    line = last_answer_line(output)
    if outcome.exit_code != 0 or line is None:
        return Verdict(FAILED)
    try:
        facilities = open_facilities(line, instance.facility_count)
    except InvalidAnswer:
        return Verdict(INVALID)
    value = instance.cost(facilities)
    if value is None:
        return Verdict(INFEASIBLE)
    if optimum is None or value < optimum:
        held = "to be infeasible" if optimum is None else f"to have the optimum {optimum}"
        raise OptimumBeaten(f"instance {instance.name} is held {held}, but the open facilities "
                            f"{' '.join(map(str, sorted(facilities)))} cost {value}")
    return Verdict(OPTIMAL if value == optimum else FEASIBLE, value, gap_percent(value, optimum))
