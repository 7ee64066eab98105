"""DIR/conditions.json: the conditions that the results in a benchmark folder were made under.

They are every condition that changes a result besides the solvers' commands, which
solvers.csv keeps: the format the instances are written in, the time limit of a run, the time
limit of a proof, the number of seeds, uflgen's version, and the optimum that --optima gives
each instance; not the number of runs at once, nor the machine. A rerun skips the runs that
results.csv holds, which is right only under the same conditions: so a folder that holds results
takes no others, and --optima must give each instance with results there what it gave before.
A folder from before this file, or one without results, takes the conditions given now.
"""

from __future__ import annotations

import dataclasses
from pathlib import Path

from .json_record import read_record, write_record
from .optima import Value
from .results_file import number_text, seconds_text

#: The keys of the file, and their meaning as options.
_FIELDS = {
    "format_name": "format",
    "time_limit": "time_limit",
    "proof_time_limit": "proof_time_limit",
    "repeat": "repeat",
    "version": "uflgen_version",
}
_GIVEN_OPTIMA = "given_optima"


@dataclasses.dataclass(frozen=True)
class Conditions:
    format_name: str
    time_limit: float | None
    proof_time_limit: float
    repeat: int
    version: str
    #: The optimum --optima gives each instance, None for an infeasible one; an instance it
    #: does not name is not there.
    given_optima: dict[str, Value]

    def described(self, field: str) -> str:
        """The condition ``field`` as the command line gives it."""
        value = getattr(self, field)
        if field == "time_limit":
            return "no --time-limit" if value is None else f"--time-limit {seconds_text(value)}"
        if field == "version":
            return f"uflgen {value}"
        option = "--" + _FIELDS[field].replace("_", "-")
        return f"{option} {seconds_text(value) if isinstance(value, float) else value}"


def _is_seconds(value: object) -> bool:
    return isinstance(value, (int, float)) and not isinstance(value, bool) and value > 0


def _is_optimum(value: object) -> bool:
    return value is None or (isinstance(value, (int, float)) and not isinstance(value, bool)
                             and 0 <= value < float("inf"))


def _conditions(facts) -> Conditions:
    fields = {field: facts[key] for field, key in _FIELDS.items()}
    given = facts[_GIVEN_OPTIMA]
    if not (isinstance(fields["format_name"], str) and isinstance(fields["version"], str)
            and (fields["time_limit"] is None or _is_seconds(fields["time_limit"]))
            and _is_seconds(fields["proof_time_limit"])
            and type(fields["repeat"]) is int and fields["repeat"] >= 1
            and isinstance(given, dict) and all(map(_is_optimum, given.values()))):
        raise ValueError
    return Conditions(**fields, given_optima=given)


def read_conditions(path: Path) -> Conditions | None:
    """The conditions ``path`` records, None when it does not exist; raise ValueError for a
    foreign or broken file."""
    return read_record(path, "conditions", _conditions)


def _given_text(optima: dict[str, Value], name: str) -> str:
    if name not in optima:
        return "no optimum"
    return "infeasible" if optima[name] is None else f"the optimum {number_text(optima[name])}"


def difference(recorded: Conditions, current: Conditions) -> str | None:
    """The first condition besides the given optima in which ``current`` differs from
    ``recorded``, as "--time-limit 10, not --time-limit 5"; None when there is none."""
    for field in _FIELDS:
        if getattr(recorded, field) != getattr(current, field):
            return f"{recorded.described(field)}, not {current.described(field)}"
    return None


def check_conditions(recorded: Conditions | None, current: Conditions, folder: Path,
                     instances_with_results: set[str], instances: set[str]) -> None:
    """Raise ValueError naming the first condition in which ``current``, the conditions of a
    benchmark of ``instances``, differs from those of the results in ``folder``, which
    ``recorded`` holds; the given optima count for the instances with results there."""
    if recorded is None or not instances_with_results:
        return
    changed = difference(recorded, current)
    if changed:
        raise ValueError(f"the results in '{folder}' were made with {changed}: give the same, "
                         "or use a new folder")
    for name in sorted(instances_with_results & instances):
        before, now = (_given_text(conditions.given_optima, name)
                       for conditions in (recorded, current))
        if before != now:
            raise ValueError(f"--optima: the results of instance {name} in '{folder}' were "
                             f"made with {before} given for it, not {now}: give the same, or use "
                             "a new folder")


def record_conditions(path: Path, recorded: Conditions | None, current: Conditions,
                      instances: set[str]) -> None:
    """Record ``current`` in ``path``, keeping the optima given before for instances other
    than ``instances``, whose results may be in the folder."""
    kept = {} if recorded is None else {name: value for name, value
                                         in recorded.given_optima.items()
                                         if name not in instances}
    facts = {key: getattr(current, field) for field, key in _FIELDS.items()}
    facts[_GIVEN_OPTIMA] = {**kept, **{name: value for name, value
                                       in current.given_optima.items() if name in instances}}
    write_record(path, facts)
