"""A benchmark in its folder: the instances written once, their optima, every run of every
solver judged and recorded, then the table, the summary and the profiles.

The folder holds instances/, logs/NAME/INSTANCE.out and .err, optima.csv, results.csv,
solvers.csv, summary.txt and profile.svg and .png. Runs already in results.csv are not run again.
"""

from __future__ import annotations

import concurrent.futures
import dataclasses
from pathlib import Path

from .instances import Instance, all_cores
from .judging import judge
from .optima import OptimaCache, Optimum
from .process_run import kill_running, run_command
from .profile_plot import PlotUnavailable, plot_profiles
from .progress_bar import ProgressBar
from .results_file import Result, ResultsFile, read_results, write_results
from .solver_command import Solver
from .solvers_file import record_commands
from .summary import summary_text

INSTANCES = "instances"
RESULTS = "results.csv"
OPTIMA = "optima.csv"
SOLVERS = "solvers.csv"
SUMMARY = "summary.txt"


@dataclasses.dataclass(frozen=True)
class Benchmark:
    folder: Path
    solvers: list[Solver]
    instances: list[Instance]
    format_name: str
    time_limit: float | None
    jobs: int
    #: Optima given by the user, which are not proven again.
    known_optima: dict[str, Optimum]

    @property
    def solver_names(self) -> list[str]:
        return [solver.name for solver in self.solvers]

    @property
    def instance_names(self) -> list[str]:
        return [instance.name for instance in self.instances]

    @property
    def runs(self) -> list[tuple[str, str]]:
        """Every (solver, instance) pair, in the order of the table."""
        return [(solver, instance) for solver in self.solver_names
                for instance in self.instance_names]


def _optima(benchmark: Benchmark, needed: list[Instance]) -> dict[str, Optimum]:
    cache = OptimaCache(benchmark.folder / OPTIMA)
    optima = {**cache.optima, **benchmark.known_optima}
    unknown = [instance for instance in needed if instance.name not in optima]
    progress = ProgressBar(len(unknown), "proving optima")
    for instance in unknown:
        optima[instance.name] = instance.optimum(all_cores())
        cache.add(instance.name, optima[instance.name])
        progress.advance(instance.name)
    progress.close()
    return optima


def _run(benchmark: Benchmark, solver: Solver, instance: Instance, instance_folder: Path,
         optimum: Optimum) -> Result:
    logs = benchmark.folder / "logs" / solver.name
    output_path = logs / (instance.name + ".out")
    # The run before may have changed the file; this one may change it for the next, or for a
    # rerun into the folder.
    path = instance.keep_file(instance_folder, benchmark.format_name)
    outcome = run_command(solver.arguments(str(path)), benchmark.time_limit, output_path,
                          logs / (instance.name + ".err"))
    instance.keep_file(instance_folder, benchmark.format_name)
    output = output_path.read_text(errors="replace")
    verdict = judge(outcome, output, instance, optimum)
    return Result(solver.name, instance.name, verdict.status, outcome.seconds, verdict.value,
                  optimum, verdict.gap_percent)


def run_benchmark(benchmark: Benchmark) -> tuple[str, str | None]:
    """Run what results.csv lacks, rewrite it in table order and write the summary and plot.

    The instances already in the folder must be those of the benchmark, as
    check_kept_instances makes sure; only the missing ones are written, and any that a run
    changes is written again. The solvers' commands must be those their results in the folder
    were made with, as check_commands makes sure. Returns the summary and, when there is no
    plot, the note that says why. Raises OptimumBeaten when an answer costs less than an optimum
    held for its instance, after the runs finished before it are recorded.
    """
    folder = benchmark.folder
    # Absolute, so that a command may change its folder and still find its instance.
    instance_folder = (folder / INSTANCES).absolute()
    instance_folder.mkdir(exist_ok=True)
    record_commands(folder / SOLVERS, benchmark.solvers)
    for solver in benchmark.solvers:
        (folder / "logs" / solver.name).mkdir(parents=True, exist_ok=True)
    done = {result.run for result in read_results(folder / RESULTS)}
    pending = [(solver, instance) for instance in benchmark.instances
               for solver in benchmark.solvers if (solver.name, instance.name) not in done]
    for instance in benchmark.instances:
        instance.keep_file(instance_folder, benchmark.format_name)
    optima = _optima(benchmark, list({instance.name: instance
                                      for _, instance in pending}.values()))
    results_file = ResultsFile(folder / RESULTS)
    progress = ProgressBar(len(pending), "runs")
    try:
        with concurrent.futures.ThreadPoolExecutor(benchmark.jobs) as executor:
            runs = [executor.submit(_run, benchmark, solver, instance, instance_folder,
                                    optima[instance.name]) for solver, instance in pending]
            try:
                for run in concurrent.futures.as_completed(runs):
                    result = run.result()
                    results_file.add(result)
                    progress.advance(f"{result.solver} {result.instance}: {result.status}")
            except BaseException:
                executor.shutdown(wait=False, cancel_futures=True)
                kill_running()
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
