"""uflgen-benchmark merge: the folders of the parts of one campaign, as --shard K/N made them,
joined into the folder that one benchmark of the whole campaign would have made.

The parts must be of one campaign: the same solvers with the same commands, the same list of
instances cut into the same number of parts, and the same conditions. Each part must be given
once, none may be missing, no run may be in two of them and each must hold every run of its
instances. The merged folder holds the instances, the logs, the optima and bounds, the records
and the table of the whole campaign, its summary and its profiles, so that the benchmark of the
whole campaign run into it runs nothing and ends with the same table.
"""

from __future__ import annotations

import collections
import dataclasses
import shutil
from pathlib import Path

from .benchmark_run import (BOUNDS, CAMPAIGN, CONDITIONS, INSTANCES, OPTIMA, RESULTS, SOLVERS,
                            table_order, write_report)
from .campaign import Campaign, read_campaign, record_campaign
from .conditions import Conditions, difference, read_conditions, record_conditions
from .optima import OptimaCache, Optimum
from .regular_files import LOGS
from .results_file import Result, read_results
from .solver_command import Solver
from .solvers_file import read_commands, record_commands, recorded_solver


@dataclasses.dataclass(frozen=True)
class Part:
    """The folder of one part of a campaign, as its files hold it."""
    folder: Path
    campaign: Campaign
    solvers: list[Solver]
    conditions: Conditions
    #: The rows of results.csv by run.
    results: dict[tuple[str, str, int | None], Result]
    optima: dict[str, Optimum]

    @property
    def runs(self) -> list[tuple[str, str, int | None]]:
        """The runs of the part's instances, in table order."""
        return table_order(self.solvers, self.campaign.part_instances, self.conditions.repeat)


def read_part(folder: Path) -> Part:
    """The part in ``folder``; raise ValueError when it is no folder of a benchmark, or one of
    its files is broken."""
    campaign = read_campaign(folder / CAMPAIGN)
    conditions = read_conditions(folder / CONDITIONS)
    if campaign is None or conditions is None:
        missing = CAMPAIGN if campaign is None else CONDITIONS
        raise ValueError(f"'{folder}' is no folder of a uflgen-benchmark campaign: it has no "
                         f"{missing}")
    commands = read_commands(folder / SOLVERS)
    solvers = []
    for name in campaign.solvers:
        if name not in commands:
            raise ValueError(f"{folder / SOLVERS} has no command of the solver {name} of its "
                             "campaign")
        solvers.append(recorded_solver(name, commands[name]))
    return Part(folder, campaign, solvers, conditions,
                {result.run: result for result in read_results(folder / RESULTS)},
                OptimaCache(folder / OPTIMA, folder / BOUNDS).optima)


def _campaign_difference(first: Part, part: Part) -> str | None:
    """How ``part`` is of another campaign than ``first``, or None when it is of the same."""
    if part.campaign.solvers != first.campaign.solvers:
        return (f"its solvers are {', '.join(part.campaign.solvers)}, not "
                f"{', '.join(first.campaign.solvers)}")
    for mine, theirs in zip(part.solvers, first.solvers):
        if mine.words != theirs.words:
            return f"its solver {mine.name} is the command {mine.command}, not {theirs.command}"
    ours, theirs = part.campaign.instances, first.campaign.instances
    if len(ours) != len(theirs):
        return f"its list has {len(ours)} instances, not {len(theirs)}"
    for place, (mine, other) in enumerate(zip(ours, theirs), 1):
        if mine != other:
            return f"instance {place} of its list is {mine}, not {other}"
    if part.campaign.parts != first.campaign.parts:
        return f"it is {part.campaign.part_text}, not one of {first.campaign.parts} parts"
    changed = difference(part.conditions, first.conditions)
    return None if changed is None else f"its results were made with {changed}"


def _run_text(run: tuple[str, str, int | None]) -> str:
    solver, instance, seed = run
    return f"the run of {solver} on {instance}" + ("" if seed is None else f" with seed {seed}")


def _instances_text(names: list[str]) -> str:
    return f"instance {names[0]}" if len(names) == 1 else f"instances {names[0]} .. {names[-1]}"


def check_parts(parts: list[Part]) -> None:
    """Raise ValueError saying how the parts are not the whole of one campaign, each given once
    and complete: a part of another campaign, two of the same part, missing parts, a run in two
    parts or a part without all its runs."""
    first = parts[0]
    for part in parts[1:]:
        different = _campaign_difference(first, part)
        if different:
            raise ValueError(f"'{part.folder}' is not of the campaign of '{first.folder}': "
                             f"{different}; merge the parts of one campaign")
    by_number: dict[int, Part] = {}
    for part in parts:
        same = by_number.setdefault(part.campaign.part, part)
        if same is not part:
            raise ValueError(f"'{same.folder}' and '{part.folder}' are both "
                             f"{part.campaign.part_text}: the parts overlap; give each part "
                             "once")
    count = first.campaign.parts
    missing = [number for number in range(1, count + 1) if number not in by_number]
    if missing:
        lost = [dataclasses.replace(first.campaign, part=number) for number in missing]
        raise ValueError("; ".join(f"{campaign.part_text} is missing (its "
                                   f"{_instances_text(campaign.part_instances)})"
                                   for campaign in lost)
                         + f": give the folders of all {count} parts")
    holders: dict[tuple[str, str, int | None], list[Part]] = collections.defaultdict(list)
    campaign_runs = set(table_order(first.solvers, first.campaign.instances,
                                    first.conditions.repeat))
    for part in parts:
        for run in part.results:
            if run in campaign_runs:
                holders[run].append(part)
    for run, held in holders.items():
        if len(held) > 1:
            raise ValueError(f"{_run_text(run)} is in both '{held[0].folder}' and "
                             f"'{held[1].folder}': the parts overlap")
    for part in parts:
        lacking = [run for run in part.runs if run not in part.results]
        if lacking:
            raise ValueError(f"'{part.folder}' ({part.campaign.part_text}) lacks "
                             f"{len(lacking)} of its {len(part.runs)} runs, the first "
                             f"{_run_text(lacking[0])}: run its benchmark again to finish it")


def _copy_files(part: Part, folder: Path) -> None:
    """Copy the instances and the logs of the part into ``folder``: a part's folder holds those
    of its own instances and runs alone, under their file stems, which a family's canonical name
    is not."""
    for name in (INSTANCES, LOGS):
        if (part.folder / name).is_dir():
            shutil.copytree(part.folder / name, folder / name, dirs_exist_ok=True)


def merge_parts(parts: list[Part], folder: Path) -> tuple[str, str | None]:
    """Write the folder of the whole campaign of ``parts``, checked by check_parts, into
    ``folder``, which holds no results; return the summary and, when there is no plot, the note
    that says why."""
    first = parts[0]
    (folder / INSTANCES).mkdir(exist_ok=True)
    optima = OptimaCache(folder / OPTIMA, folder / BOUNDS)
    given: dict[str, object] = {}
    results: list[Result] = []
    for part in parts:
        _copy_files(part, folder)
        for name in part.campaign.part_instances:
            if name in part.optima:
                optima.add(name, part.optima[name])
            if name in part.conditions.given_optima:
                given[name] = part.conditions.given_optima[name]
        results.extend(part.results[run] for run in part.runs)
    record_commands(folder / SOLVERS, first.solvers)
    record_conditions(folder / CONDITIONS, None,
                      dataclasses.replace(first.conditions, given_optima=given),
                      set(first.campaign.instances))
    record_campaign(folder / CAMPAIGN, dataclasses.replace(first.campaign, part=1, parts=1))
    return write_report(folder, results, first.solvers, first.campaign.instances,
                        first.conditions.repeat)
