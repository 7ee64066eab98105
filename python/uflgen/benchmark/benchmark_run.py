"""A benchmark in its folder: the instances written once, their optima, every run of every
solver judged and recorded, then the table, the summary and the profiles.

The folder holds instances/, logs/NAME/INSTANCE.out and .err (INSTANCE a family's file stem,
"uniform_n-50_1", in the place of its name; logs/NAME/seed-S/ for a command with {seed}),
optima.csv, bounds.csv, results.csv, solvers.csv, conditions.json, summary.txt,
profile.svg and .png, and the lock benchmark.lock. Runs already in results.csv are not run again.
"""

from __future__ import annotations

import concurrent.futures
import dataclasses
from pathlib import Path

import uflgen

from .conditions import Conditions, read_conditions, record_conditions
from .instances import Instance, all_cores
from .judging import judge
from .optima import Optimum, OptimaCache, Value
from .process_run import TAIL_BYTES, Launchers, RunBroken, run_command
from .profile_plot import PlotUnavailable, plot_profiles
from .progress_bar import ProgressBar
from .regular_files import LOGS
from .results_file import (GIVEN, Result, ResultsFile, number_text, read_results, seconds_text,
                           write_results)
from .solver_command import Solver
from .solvers_file import record_commands
from .summary import summary_text

INSTANCES = "instances"
RESULTS = "results.csv"
OPTIMA = "optima.csv"
BOUNDS = "bounds.csv"
SOLVERS = "solvers.csv"
CONDITIONS = "conditions.json"
SUMMARY = "summary.txt"
# The bytes of the output's end kept per facility of the instance, beyond TAIL_BYTES: enough for
# an answer line that opens every facility, as JSON with a space after each comma.
ANSWER_BYTES_PER_FACILITY = 12

#: One run: a solver, an instance, and a seed, or None for a command without {seed}.
Run = tuple[Solver, Instance, int | None]


@dataclasses.dataclass(frozen=True)
class Benchmark:
    folder: Path
    solvers: list[Solver]
    instances: list[Instance]
    format_name: str
    time_limit: float | None
    jobs: int
    #: Optima given by the user, which are not proven again; None for an infeasible instance.
    known_optima: dict[str, Value]
    proof_time_limit: float
    #: The seeds 1 .. repeat of every command with {seed}.
    repeat: int

    @property
    def solver_names(self) -> list[str]:
        return [solver.name for solver in self.solvers]

    @property
    def instance_names(self) -> list[str]:
        return [instance.name for instance in self.instances]

    def seeds(self, solver: Solver) -> list[int | None]:
        return list(range(1, self.repeat + 1)) if solver.is_seeded else [None]

    @property
    def runs(self) -> list[tuple[str, str, int | None]]:
        """Every (solver, instance, seed), in the order of the table."""
        return [(solver.name, instance, seed) for solver in self.solvers
                for instance in self.instance_names for seed in self.seeds(solver)]

    @property
    def conditions(self) -> Conditions:
        return Conditions(self.format_name, self.time_limit, self.proof_time_limit, self.repeat,
                          uflgen.__version__, dict(self.known_optima))


def _optima(benchmark: Benchmark, needed: list[Instance]) -> dict[str, Optimum]:
    cache = OptimaCache(benchmark.folder / OPTIMA, benchmark.folder / BOUNDS)
    optima = {**cache.optima, **{name: Optimum(value, GIVEN)
                                 for name, value in benchmark.known_optima.items()}}
    unknown = [instance for instance in needed if instance.name not in optima]
    progress = ProgressBar(len(unknown), "proving optima")
    for instance in unknown:
        optima[instance.name] = instance.optimum(all_cores(), benchmark.proof_time_limit)
        cache.add(instance.name, optima[instance.name])
        progress.advance(instance.name)
    progress.close()
    return optima


def run_once(solver: Solver, instance: Instance, seed: int | None, folder: Path,
             format_name: str, time_limit: float | None, optimum: Optimum,
             launchers: Launchers) -> Result:
    """Run ``solver`` on ``instance`` of the benchmark in ``folder`` and judge its answer; the
    run's launcher is among ``launchers`` while it runs.

    Needs nothing from the benchmark beyond its arguments, which the folder's instance file is
    made from again when missing or changed.
    """
    logs = folder / LOGS / solver.name
    if seed is not None:
        logs = logs / f"seed-{seed}"
    logs.mkdir(parents=True, exist_ok=True)
    # Absolute, so that a command may change its folder and still find its instance.
    instance_folder = (folder / INSTANCES).absolute()
    # The run before may have changed the file; this one may change it for the next, or for a
    # rerun into the folder.
    path = instance.keep_file(instance_folder, format_name)
    arguments = solver.arguments(str(path), seconds_text(time_limit), number_text(seed))
    tail_bytes = TAIL_BYTES + ANSWER_BYTES_PER_FACILITY * instance.facility_count
    try:
        outcome = run_command(arguments, time_limit, logs / (instance.stem + ".out"),
                              logs / (instance.stem + ".err"), tail_bytes, launchers)
    except RunBroken as error:
        raise RunBroken(f"the run of {solver.name} on {instance.name}: {error}") from None
    instance.keep_file(instance_folder, format_name)
    verdict = judge(outcome, instance, optimum)
    return Result(solver.name, instance.name, verdict.status, outcome.seconds, verdict.value,
                  optimum.value, verdict.gap_percent, optimum.kind, outcome.cpu_seconds,
                  outcome.peak_memory_kib, seed, time_limit, verdict.open_facilities)


def _record_conditions(benchmark: Benchmark) -> None:
    path = benchmark.folder / CONDITIONS
    recorded = read_conditions(path)
    current = benchmark.conditions
    if recorded is not None and (recorded.proof_time_limit, recorded.version) != (
            current.proof_time_limit, current.version):
        # Bounds found under other conditions; check_conditions let them change only in a
        # folder without results.
        (benchmark.folder / BOUNDS).unlink(missing_ok=True)
    record_conditions(path, recorded, current, set(benchmark.instance_names))


def run_benchmark(benchmark: Benchmark) -> tuple[str, str | None]:
    """Run what results.csv lacks, rewrite it in table order and write the summary and plot.

    The instances already in the folder must be those of the benchmark, as
    check_kept_instances makes sure; only the missing ones are written, and any that a run
    changes is written again. The solvers' commands and the conditions must be those that the
    results in the folder were made with, as check_commands and check_conditions make sure.
    Returns the summary and, when there is no plot, the note that says why. Raises
    OptimumBeaten when an answer costs less than an optimum held for its instance, and
    RunBroken when a run cannot be watched to its end, after the runs finished before are
    recorded.
    """
    folder = benchmark.folder
    (folder / INSTANCES).mkdir(exist_ok=True)
    record_commands(folder / SOLVERS, benchmark.solvers)
    _record_conditions(benchmark)
    done = {result.run for result in read_results(folder / RESULTS)}
    pending: list[Run] = [(solver, instance, seed) for instance in benchmark.instances
                          for solver in benchmark.solvers for seed in benchmark.seeds(solver)
                          if (solver.name, instance.name, seed) not in done]
    for instance in benchmark.instances:
        instance.keep_file((folder / INSTANCES).absolute(), benchmark.format_name)
    optima = _optima(benchmark, list({instance.name: instance
                                      for _, instance, _ in pending}.values()))
    results_file = ResultsFile(folder / RESULTS)
    progress = ProgressBar(len(pending), "runs")
    launchers = Launchers()
    try:
        with concurrent.futures.ThreadPoolExecutor(benchmark.jobs) as executor:
            # From the first run submitted, which may start at once: a Ctrl-C among the
            # submissions must stop it too, or the executor would wait for it at its end.
            try:
                runs = [executor.submit(run_once, solver, instance, seed, folder,
                                        benchmark.format_name, benchmark.time_limit,
                                        optima[instance.name], launchers)
                        for solver, instance, seed in pending]
                for run in concurrent.futures.as_completed(runs):
                    result = run.result()
                    results_file.add(result)
                    seed = "" if result.seed is None else f" seed {result.seed}"
                    progress.advance(f"{result.solver} {result.instance}{seed}: {result.status}")
            except BaseException:
                executor.shutdown(wait=False, cancel_futures=True)
                launchers.stop()
                raise
    finally:
        progress.close()
        results_file.close()

    # Rows of other solvers or instances, from earlier runs in the folder, stay at the end.
    order = {run: index for index, run in enumerate(benchmark.runs)}
    results = sorted(read_results(folder / RESULTS),
                     key=lambda result: order.get(result.run, len(order)))
    write_results(folder / RESULTS, results)
    chosen = [result for result in results if result.run in order]
    summary = summary_text(chosen, benchmark.solver_names)
    (folder / SUMMARY).write_text(summary)
    try:
        plot_profiles(folder, chosen, benchmark.solver_names, benchmark.instance_names)
    except PlotUnavailable as note:
        return summary, str(note)
    return summary, None
