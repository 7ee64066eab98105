"""Sets uflgen.distributed.solve_series on a LocalCluster of 1, 2, 4 and 8 worker processes
against uflgen-cli solve --jobs N on the same codes, and measures what a task costs the cluster.

Usage, from the repository after a build:
    PYTHONPATH=build/python /usr/bin/python3 bench/distributed_bench.py build/cli/uflgen-cli

Each worker has one thread and searches one code at a time on it; uflgen-cli searches the codes
one after another, each on N threads. The overhead per task is the wall time of a series of
tasks that do almost nothing (the infeasible code 32, which is reported without a search),
divided by their number: what the scheduler, the transport and the gathering cost a task. The
floor of a cluster's time is the larger of its longest code and the codes' total time spread
evenly over the workers, both as the workers measured them: codes are not split, so a few long
ones bound the time of many workers. The machine may be shared: the figures are single runs,
and the two sides alternate per N.
"""

import argparse
import json
import logging
import subprocess
import time

from dask.distributed import Client, LocalCluster

import uflgen.distributed

WORKERS = (1, 2, 4, 8)
EMPTY_TASKS = 2000


def code_list(text):
    return list(uflgen._core.code_range(text))


def timed(call):
    start = time.perf_counter()
    result = call()
    return time.perf_counter() - start, result


def cluster_times(workers, codes):
    with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                      dashboard_address=":0", silence_logs=logging.ERROR) as cluster, \
            Client(cluster) as client:
        uflgen.distributed.solve_series([32] * workers, client)  # every worker imports uflgen
        seconds, records = timed(lambda: uflgen.distributed.solve_series(codes, client))
        empty, _ = timed(lambda: uflgen.distributed.solve_series([32] * EMPTY_TASKS, client))
    searches = [record["seconds"] for record in records]
    floor = max(max(searches), sum(searches) / workers)
    return seconds, floor, empty / EMPTY_TASKS, [record["value"] for record in records]


def cli_time(cli, jobs, codes):
    seconds, done = timed(lambda: subprocess.run(
        [cli, "solve", "--json", "--jobs", str(jobs), *map(str, codes)],
        check=True, capture_output=True, text=True))
    return seconds, [json.loads(line)["value"] for line in done.stdout.splitlines()]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("cli", help="the built uflgen-cli")
    parser.add_argument("--codes", type=code_list, default=code_list("0..15"),
                        help="a range A..B of codes to prove (default 0..15)")
    arguments = parser.parse_args()
    codes = arguments.codes
    rows = []
    for workers in WORKERS:
        cluster, floor, overhead, cluster_values = cluster_times(workers, codes)
        cli, cli_values = cli_time(arguments.cli, workers, codes)
        assert cluster_values == cli_values, (cluster_values, cli_values)
        rows.append((workers, cluster, floor, cli, overhead))
        print(f"{workers} done: cluster {cluster:.1f} s, uflgen-cli {cli:.1f} s", flush=True)
    cluster_one, cli_one = rows[0][1], rows[0][3]
    print(f"\ncodes {codes[0]}..{codes[-1]}, {len(codes)} codes, every optimum the same on "
          "both sides\n")
    print("| N | solve_series, N workers | its floor | speed-up | per worker "
          "| uflgen-cli solve --jobs N | speed-up | per thread | overhead per task |")
    print("|---|---|---|---|---|---|---|---|---|")
    for workers, cluster, floor, cli, overhead in rows:
        print(f"| {workers} | {cluster:.1f} s | {floor:.1f} s | {cluster_one / cluster:.2f} "
              f"| {cluster_one / cluster / workers:.2f} | {cli:.1f} s | {cli_one / cli:.2f} "
              f"| {cli_one / cli / workers:.2f} | {overhead * 1000:.2f} ms |")


if __name__ == "__main__":
    main()
