"""One run of a solver on an instance, judged: the same on this machine and on a worker of a
cluster, where only the folders differ."""

from __future__ import annotations

from pathlib import Path

from .instances import Instance
from .judging import judge
from .optima import Optimum
from .process_run import TAIL_BYTES, Launchers, RunBroken, run_command
from .regular_files import LOGS
from .results_file import Result, number_text, seconds_text
from .solver_command import Solver

# The bytes of the output's end kept per facility of the instance, beyond TAIL_BYTES: enough for
# an answer line that opens every facility, as JSON with a space after each comma.
ANSWER_BYTES_PER_FACILITY = 12


def log_folder(folder: Path, solver: str, seed: int | None) -> Path:
    """The folder of the logs of ``solver``'s runs with ``seed`` in the benchmark folder."""
    logs = folder / LOGS / solver
    return logs if seed is None else logs / f"seed-{seed}"


def log_paths(logs: Path, instance: Instance) -> tuple[Path, Path]:
    """The logs of standard output and standard error of a run on ``instance`` in ``logs``,
    named by its stem: a family's canonical name holds commas, colons and dots."""
    return logs / (instance.stem + ".out"), logs / (instance.stem + ".err")


def run_once(solver: Solver, instance: Instance, seed: int | None, instance_folder: Path,
             logs: Path, format_name: str, time_limit: float | None, optimum: Optimum,
             launchers: Launchers) -> Result:
    """Run ``solver`` on ``instance``, whose file is kept in ``instance_folder``, an absolute
    path, with its logs in ``logs``, and judge its answer; the run's launcher is among
    ``launchers`` while it runs.

    Needs nothing from the benchmark beyond its arguments, which the instance's file is made
    from again when missing or changed.
    """
    logs.mkdir(parents=True, exist_ok=True)
    # The run before may have changed the file; this one may change it for the next, or for a
    # rerun into the folder.
    path = instance.keep_file(instance_folder, format_name)
    arguments = solver.arguments(str(path), seconds_text(time_limit), number_text(seed))
    tail_bytes = TAIL_BYTES + ANSWER_BYTES_PER_FACILITY * instance.facility_count
    try:
        outcome = run_command(arguments, time_limit, *log_paths(logs, instance), tail_bytes,
                              launchers)
    except RunBroken as error:
        raise RunBroken(f"the run of {solver.name} on {instance.name}: {error}") from None
    instance.keep_file(instance_folder, format_name)
    verdict = judge(outcome, instance, optimum)
    return Result(solver.name, instance.name, verdict.status, outcome.seconds, verdict.value,
                  optimum.value, verdict.gap_percent, optimum.kind, outcome.cpu_seconds,
                  outcome.peak_memory_kib, seed, time_limit, verdict.open_facilities)
