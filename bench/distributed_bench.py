"""Sets a series and a benchmark on a LocalCluster of 1, 2, 4 and 8 worker processes against the
same on one worker, and measures what a task costs the cluster.

Usage, from the repository after a build:
    PYTHONPATH=build/python /usr/bin/python3 bench/distributed_bench.py

Each worker has one thread. The series is uflgen.distributed.solve_series of 200 codes of the
panel's kind (the feasible codes from 2 on, each searched on one thread); the benchmark is
uflgen-benchmark of 200 runs, on the workers through a dask.distributed.Client, of a command that
spins until it has used 0.5 s of CPU and answers, on the first 20 codes of the series with 10
seeds each, their optima given as the series proved them. The speed-up of N workers is
the time of one worker over that of N; the goal is at least 0.8 N. The floor of a time is the
larger of its longest task and the tasks' total spread evenly over the workers, both as the
workers measured them: tasks are not split, so a few long ones bound the time of many workers.
The searches' total is the sum of the codes' times as the workers measured them: the same work,
it grows when the workers' cores are slowed by others (a shared machine, one memory bus).
The overhead per task is the wall time of a series of tasks that do next to nothing, times the
workers, over their number: the worker time a task costs beyond its work. For the series, the
tasks are codes reported without a search (the infeasible code 32); for the benchmark, runs of
`sh -c 'echo ...'`, a benchmark of 440 runs less one of 40, less the time of that command
started directly. The machine may be shared: each figure is one run, and the load average is
printed beside it.
"""

import argparse
import contextlib
import csv
import io
import logging
import os
import pathlib
import shlex
import subprocess
import sys
import tempfile
import time

import dask
from dask.distributed import Client, LocalCluster

import uflgen
import uflgen.distributed
from uflgen.benchmark.command_line import main as benchmark_main

WORKERS = (1, 2, 4, 8)
CODES = 200
RUNS = 200
#: The instances of the benchmark, the first codes of the series, whose optima it gives.
INSTANCES = 20
CPU_SECONDS = 0.5
EMPTY_TASKS = 2000
#: The two benchmarks of instant runs, whose difference is free of what a benchmark costs once
#: (the records, the summary and the plot).
EMPTY_RUNS = (40, 440)
#: The facilities of code 5's optimum (docs/solver.md), which other codes judge feasible or not.
CODE_5_OPEN = "12 38 50 52 59 65 68 72 73 75 76 87 88 91"
# Spins on its own CPU clock, which counts the interpreter's start too, then answers.
SPINNER = (f"import time\nwhile time.process_time() < {CPU_SECONDS}: pass\n"
           f"print('{CODE_5_OPEN}')")
INSTANT = f"echo {CODE_5_OPEN}"


def panel_kind_codes(count):
    """The first ``count`` feasible codes from 2 on: code 1 is code 0 shifted by one draw."""
    codes = []
    code = 2
    while len(codes) < count:
        if uflgen.stats(code).feasible:
            codes.append(code)
        code += 1
    return codes


def timed(call):
    start = time.perf_counter()
    result = call()
    return time.perf_counter() - start, result


def floor(task_seconds, workers):
    return max(max(task_seconds), sum(task_seconds) / workers)


def benchmark(client, folder, optima, runs, command):
    """The wall time of a benchmark of ``runs`` runs of ``command`` (with {seed}) on the client's
    workers, as many seeds on each instance of ``optima`` ({code: optimum}), and the seconds of
    each run as results.csv holds them."""
    given = folder / "optima-given.csv"
    given.write_text("instance,optimum\n" + "".join(f"{code},{value}\n"
                                                    for code, value in optima.items()))
    output = folder / f"runs-{runs}"
    arguments = [*map(str, optima), "--run", f"task={command}", "--repeat",
                 str(runs // len(optima)), "--optima", str(given), "-o", str(output)]
    with contextlib.redirect_stdout(io.StringIO()):  # the summary
        seconds, exit_code = timed(lambda: benchmark_main(arguments, client=client))
    assert exit_code == 0, exit_code
    with open(output / "results.csv", newline="") as file:
        rows = list(csv.DictReader(file))
    assert len(rows) == runs and all(row["status"] in ("optimal", "feasible", "infeasible")
                                     for row in rows), rows[:3]
    return seconds, [float(row["seconds"]) for row in rows]


def command_alone(words, turns=50):
    """The mean wall time of ``words`` started directly."""
    seconds, _ = timed(lambda: [subprocess.run(words, stdout=subprocess.DEVNULL, check=True)
                                for _ in range(turns)])
    return seconds / turns


def measure(workers, codes, runs, folder, saturation):
    settings = {} if saturation is None else {
        "distributed.scheduler.worker-saturation": saturation}
    with dask.config.set(settings), LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                      dashboard_address=":0", silence_logs=logging.ERROR) as cluster, \
            Client(cluster) as client:
        load = os.getloadavg()[0]
        uflgen.distributed.solve_series([32] * workers, client)  # every worker imports uflgen
        series, records = timed(lambda: uflgen.distributed.solve_series(codes, client))
        empty, _ = timed(lambda: uflgen.distributed.solve_series([32] * EMPTY_TASKS, client))
        spinner = shlex.join([sys.executable, "-S", "-c", SPINNER, "{}", "{seed}"])
        instant = shlex.join(["sh", "-c", INSTANT, "{}", "{seed}"])
        optima = dict(zip(codes[:INSTANCES], (record["value"] for record in records)))
        with tempfile.TemporaryDirectory(dir=folder) as scratch:
            wall, run_seconds = benchmark(client, pathlib.Path(scratch), optima, runs, spinner)
            few, many = (benchmark(client, pathlib.Path(scratch), optima, count, instant)[0]
                         for count in EMPTY_RUNS)
        load = max(load, os.getloadavg()[0])
    searches = [record["seconds"] for record in records]
    longest = max(records, key=lambda record: record["seconds"])
    return {
        "longest": (longest["code"], longest["seconds"]),
        "series": series, "series_floor": floor(searches, workers), "searches": sum(searches),
        "task_overhead": empty * workers / EMPTY_TASKS,
        "benchmark": wall, "benchmark_floor": floor(run_seconds, workers),
        "run_wall": (many - few) * workers / (EMPTY_RUNS[1] - EMPTY_RUNS[0]), "load": load,
        "values": [record["value"] for record in records],
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--workers", type=int, nargs="+", default=list(WORKERS),
                        help="the numbers of workers (default 1 2 4 8)")
    parser.add_argument("--codes", type=int, default=CODES,
                        help=f"the codes of the series (default {CODES})")
    parser.add_argument("--runs", type=int, default=RUNS,
                        help=f"the runs of the benchmark (default {RUNS})")
    parser.add_argument("--worker-saturation", type=float, metavar="S",
                        help="the scheduler's worker-saturation (default Dask's, 1.1 in 2022.12: "
                             "tasks without dependencies are held on the scheduler until a "
                             "thread is free; inf sends them all to the workers at once)")
    arguments = parser.parse_args()
    codes = panel_kind_codes(arguments.codes)
    cores = len(os.sched_getaffinity(0))
    print(f"{os.cpu_count()} cores, {cores} for this process; codes {codes[0]} .. {codes[-1]}, "
          f"{len(codes)} feasible", flush=True)
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        for workers in arguments.workers:
            row = measure(workers, codes, arguments.runs, pathlib.Path(folder),
                          arguments.worker_saturation)
            rows.append((workers, row))
            print(f"{workers} done: series {row['series']:.1f} s (its longest code "
                  f"{row['longest'][0]}, {row['longest'][1]:.1f} s), benchmark "
                  f"{row['benchmark']:.1f} s, load {row['load']:.1f}", flush=True)
    assert all(row["values"] == rows[0][1]["values"] for _, row in rows)
    alone = command_alone(["sh", "-c", INSTANT])
    one = rows[0][1]
    print(f"\nthe instant command started directly: {alone * 1000:.2f} ms\n")
    print(f"| N | load | `solve_series`, {len(codes)} codes | floor | searches' total "
          f"| speed-up | per worker | overhead per task | benchmark, {arguments.runs} runs | floor "
          "| speed-up | per worker | overhead per run |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for workers, row in rows:
        series_speed = one["series"] / row["series"]
        benchmark_speed = one["benchmark"] / row["benchmark"]
        print(f"| {workers} | {row['load']:.1f} | {row['series']:.1f} s "
              f"| {row['series_floor']:.1f} s | {row['searches']:.1f} s | {series_speed:.2f} "
              f"| {series_speed / workers:.2f} | {row['task_overhead'] * 1000:.2f} ms "
              f"| {row['benchmark']:.1f} s | {row['benchmark_floor']:.1f} s "
              f"| {benchmark_speed:.2f} | {benchmark_speed / workers:.2f} "
              f"| {(row['run_wall'] - alone) * 1000:.2f} ms |")


if __name__ == "__main__":
    main()
