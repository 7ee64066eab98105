"""The status of a run, found from what the command did and never from what it claims.

A run is ``timeout`` when it was killed at the time limit, ``failed`` when it exited non-zero or
printed no answer line, ``invalid`` when the answer names no facilities of the instance (or its
line is longer than the log keeps of the output's end), and ``infeasible`` when some client has
no finite cost to any facility it opens. Otherwise uflgen costs the open set itself, and the run
is ``optimal`` at the proven optimum, else ``feasible``. Where the proof of the optimum stopped
at its time limit, its best bound takes the optimum's place: a run that reaches it is optimal,
and the gap of any other is taken to it, which is at least the gap to the unknown optimum.
"""

from __future__ import annotations

import dataclasses

from .answer import InvalidAnswer, last_answer_line, open_facilities
from .instances import Instance
from .optima import Optimum
from .results_file import BOUND, gap_percent
from .process_run import RunOutcome
from .statuses import FAILED, FEASIBLE, INFEASIBLE, INVALID, OPTIMAL, TIMEOUT



class OptimumBeaten(Exception):
    """A solver's open set costs less than the optimum held for the instance, which is wrong."""


@dataclasses.dataclass(frozen=True)
class Verdict:
    status: str
    value: int | float | None = None
    gap_percent: float | None = None
    #: The facilities the answer opens, ascending, where it names a set of them.
    open_facilities: tuple[int, ...] | None = None


def judge(outcome: RunOutcome, instance: Instance, optimum: Optimum) -> Verdict:
    """The verdict on a run on ``instance``, whose runs are judged against ``optimum``.

    Raises OptimumBeaten when the open set costs less than the optimum or bound, or has a cost
    at all where the instance is held to be infeasible.
    """
    if outcome.timed_out:
        return Verdict(TIMEOUT)
    line = last_answer_line(outcome.output)
    if outcome.exit_code != 0:
        return Verdict(FAILED)
    if line is None:
        # Where the output was cut, the answer line may have been too long to keep.
        return Verdict(INVALID if outcome.output_cut else FAILED)
    try:
        facilities = tuple(sorted(open_facilities(line, instance.facility_count)))
    except InvalidAnswer:
        return Verdict(INVALID)
    value = instance.cost(frozenset(facilities))
    if value is None:
        return Verdict(INFEASIBLE, open_facilities=facilities)
    held = optimum.value
    if held is None or value < held:
        claim = ("to be infeasible" if held is None
                 else f"to cost at least {held}, the bound of its proof" if optimum.kind == BOUND
                 else f"to have the optimum {held}")
        raise OptimumBeaten(f"instance {instance.name} is held {claim}, but the open facilities "
                            f"{' '.join(map(str, facilities))} cost {value}")
    return Verdict(OPTIMAL if value == held else FEASIBLE, value, gap_percent(value, held),
                   facilities)
