"""A benchmark in its folder: the instances written once, their optima, every run of every
solver judged and recorded, then the table, the summary and the profiles.

The folder holds instances/, logs/NAME/INSTANCE.out and .err (INSTANCE a family's file stem,
"uniform_n-50_1", in the place of its name; logs/NAME/seed-S/ for a command with {seed}),
optima.csv, bounds.csv, results.csv, solvers.csv, conditions.json, campaign.json, summary.txt,
profile.svg and .png, and the lock benchmark.lock. Runs already in results.csv are not run again.
The runs are made here, on threads, or on the workers of a Dask cluster (cluster_runs); either way
each proof and each run is recorded here as it ends.
"""

from __future__ import annotations

import concurrent.futures
import dataclasses
from pathlib import Path
from typing import TYPE_CHECKING

import uflgen

from .._core import available_cpus
from .campaign import Campaign, record_campaign
from .conditions import Conditions, read_conditions, record_conditions
from .instances import Instance
from .one_run import log_folder, run_once
from .optima import Optimum, OptimaCache, Value
from .process_run import Launchers
from .profile_plot import PlotUnavailable, plot_profiles
from .progress_bar import ProgressBar
from .results_file import GIVEN, Result, ResultsFile, read_results, write_results
from .solver_command import Solver
from .solvers_file import record_commands
from .summary import summary_text

if TYPE_CHECKING:
    from dask.distributed import Client

INSTANCES = "instances"
RESULTS = "results.csv"
OPTIMA = "optima.csv"
BOUNDS = "bounds.csv"
SOLVERS = "solvers.csv"
CONDITIONS = "conditions.json"
CAMPAIGN = "campaign.json"
SUMMARY = "summary.txt"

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
    #: The campaign the instances are the part of, the whole list's names and the part (K, N);
    #: the instances are the whole campaign when there are no parts.
    campaign_instances: list[str] | None = None
    shard: tuple[int, int] = (1, 1)

    @property
    def solver_names(self) -> list[str]:
        return [solver.name for solver in self.solvers]

    @property
    def instance_names(self) -> list[str]:
        return [instance.name for instance in self.instances]

    def seeds(self, solver: Solver) -> list[int | None]:
        return seeds(solver, self.repeat)

    @property
    def runs(self) -> list[tuple[str, str, int | None]]:
        """Every (solver, instance, seed), in the order of the table."""
        return table_order(self.solvers, self.instance_names, self.repeat)

    @property
    def campaign(self) -> Campaign:
        return Campaign(self.solver_names, self.campaign_instances or self.instance_names,
                        *self.shard)

    @property
    def conditions(self) -> Conditions:
        return Conditions(self.format_name, self.time_limit, self.proof_time_limit, self.repeat,
                          uflgen.__version__, dict(self.known_optima))


def seeds(solver: Solver, repeat: int) -> list[int | None]:
    """The seeds of ``solver``'s runs on an instance: 1 .. repeat for a command with {seed}."""
    return list(range(1, repeat + 1)) if solver.is_seeded else [None]


def table_order(solvers: list[Solver], instances: list[str],
                repeat: int) -> list[tuple[str, str, int | None]]:
    """Every (solver, instance, seed) of the solvers on the instances, in the order of the
    table: by solver, then instance, then seed."""
    return [(solver.name, instance, seed) for solver in solvers for instance in instances
            for seed in seeds(solver, repeat)]


class Records:
    """Where the proofs and the runs go as each ends: optima.csv or bounds.csv, and results.csv
    one row at a time, so that a benchmark stopped part-way keeps them."""

    def __init__(self, folder: Path) -> None:
        self.optima_cache = OptimaCache(folder / OPTIMA, folder / BOUNDS)
        self._results = ResultsFile(folder / RESULTS)

    def proven(self, instance: str, optimum: Optimum) -> None:
        self.optima_cache.add(instance, optimum)

    def ran(self, result: Result) -> None:
        self._results.add(result)

    def close(self) -> None:
        self._results.close()


def run_text(result: Result) -> str:
    """The run as the progress bar names it, with its status."""
    seed = "" if result.seed is None else f" seed {result.seed}"
    return f"{result.solver} {result.instance}{seed}: {result.status}"


def _run_here(benchmark: Benchmark, pending: list[Run], optima: dict[str, Optimum],
              unproven: list[Instance], records: Records) -> None:
    """Prove the optima missing from ``optima`` one after another, each on every core, then
    make the pending runs, --jobs at a time."""
    progress = ProgressBar(len(unproven), "proving optima")
    for instance in unproven:
        optima[instance.name] = instance.optimum(available_cpus(), benchmark.proof_time_limit)
        records.proven(instance.name, optima[instance.name])
        progress.advance(instance.name)
    progress.close()
    folder = benchmark.folder
    progress = ProgressBar(len(pending), "runs")
    launchers = Launchers()
    try:
        with concurrent.futures.ThreadPoolExecutor(benchmark.jobs) as executor:
            # From the first run submitted, which may start at once: a Ctrl-C among the
            # submissions must stop it too, or the executor would wait for it at its end.
            try:
                runs = [executor.submit(run_once, solver, instance, seed,
                                        (folder / INSTANCES).absolute(),
                                        log_folder(folder, solver.name, seed),
                                        benchmark.format_name, benchmark.time_limit,
                                        optima[instance.name], launchers)
                        for solver, instance, seed in pending]
                for run in concurrent.futures.as_completed(runs):
                    result = run.result()
                    records.ran(result)
                    progress.advance(run_text(result))
            except BaseException:
                executor.shutdown(wait=False, cancel_futures=True)
                launchers.stop()
                raise
    finally:
        progress.close()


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


def run_benchmark(benchmark: Benchmark, client: Client | None = None) -> tuple[str, str | None]:
    """Run what results.csv lacks, here or on the workers of ``client``, rewrite it in table
    order and write the summary and plot.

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
    record_campaign(folder / CAMPAIGN, benchmark.campaign)
    done = {result.run for result in read_results(folder / RESULTS)}
    pending: list[Run] = [(solver, instance, seed) for instance in benchmark.instances
                          for solver in benchmark.solvers for seed in benchmark.seeds(solver)
                          if (solver.name, instance.name, seed) not in done]
    for instance in benchmark.instances:
        instance.keep_file((folder / INSTANCES).absolute(), benchmark.format_name)
    records = Records(folder)
    optima = {**records.optima_cache.optima,
              **{name: Optimum(value, GIVEN) for name, value in benchmark.known_optima.items()}}
    unproven = [instance for instance in {instance.name: instance
                                          for _, instance, _ in pending}.values()
                if instance.name not in optima]
    try:
        if client is None:
            _run_here(benchmark, pending, optima, unproven, records)
        else:
            from .cluster_runs import run_on_cluster
            run_on_cluster(client, benchmark, pending, optima, unproven, records)
    finally:
        records.close()
    return write_report(folder, read_results(folder / RESULTS), benchmark.solvers,
                        benchmark.instance_names, benchmark.repeat)


def write_report(folder: Path, results: list[Result], solvers: list[Solver],
                 instances: list[str], repeat: int) -> tuple[str, str | None]:
    """Write ``results`` into the folder's results.csv in table order, the runs of the solvers
    on the instances first and any other after them, then the summary and the plot of those
    runs; return the summary and, when there is no plot, the note that says why."""
    # Rows of other solvers or instances, from earlier runs in the folder, stay at the end.
    order = {run: index for index, run in enumerate(table_order(solvers, instances, repeat))}
    results = sorted(results, key=lambda result: order.get(result.run, len(order)))
    write_results(folder / RESULTS, results)
    chosen = [result for result in results if result.run in order]
    names = [solver.name for solver in solvers]
    summary = summary_text(chosen, names)
    (folder / SUMMARY).write_text(summary)
    try:
        plot_profiles(folder, chosen, names, instances)
    except PlotUnavailable as note:
        return summary, str(note)
    return summary, None
