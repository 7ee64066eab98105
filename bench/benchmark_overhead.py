"""Measures uflgen-benchmark's own overhead per run, with a command that answers at once.

Usage, from the repository after a build:
    /usr/bin/python3 bench/benchmark_overhead.py build/python/uflgen-benchmark

The benchmark runs the command `sh -c 'echo 1 .. 100' {}` on a short and on a long series of
codes, with optima given so that none is proven; the difference of the two, per run, less the
time of the same command started directly, is the harness's overhead: writing the instance,
starting the command under its launcher, reading and judging its answer, adding the row. The
start-up, the summary and the plot are the same in both series and drop out. Each series is
measured REPETITIONS times, turn about, and keeps its best time.

Of that overhead, the launcher's part is measured alone too: the launcher (found beside the
package that the program runs, as the build lays it out) starting the same command, against the
command started directly; and beside it the start of a Python interpreter without site
packages, the least that a launcher written in Python would cost each run.
"""

import argparse
import csv
import os
import shlex
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SHORT, LONG = 50, 450
FIRST_CODE = 1000
REPETITIONS = 3
# Every instance opens at least one facility at 3000: a true lower bound that no answer beats.
LOWER_BOUND = 3000
COMMAND = ["sh", "-c", "echo " + " ".join(str(facility) for facility in range(1, 101)), "{}"]


def optima_file(folder: Path) -> Path:
    path = folder / "optima.csv"
    with open(path, "w", newline="") as file:
        writer = csv.writer(file)
        writer.writerow(["instance", "optimum"])
        writer.writerows([code, LOWER_BOUND] for code in range(FIRST_CODE, FIRST_CODE + LONG))
    return path


def series_seconds(program: str, runs: int, folder: Path, optima: Path) -> float:
    output = Path(tempfile.mkdtemp(dir=folder))
    started = time.perf_counter()
    subprocess.run([program, f"{FIRST_CODE}..{FIRST_CODE + runs - 1}", "-o", str(output),
                    "--optima", str(optima), "--run", f"instant={shlex.join(COMMAND)}"],
                   check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - started


def direct_seconds(runs: int, folder: Path) -> float:
    """The same command started directly, its output into a file as the harness keeps it."""
    arguments = [word.replace("{}", str(folder / "instance.txt")) for word in COMMAND]
    started = time.perf_counter()
    for _ in range(runs):
        with open(folder / "out", "wb") as output:
            subprocess.run(arguments, stdout=output, check=True)
    return time.perf_counter() - started


def launcher_seconds(launcher: Path, runs: int, folder: Path) -> float:
    """The same command started by the launcher, with the logs and the report it gets in a
    benchmark, and a cgroup where one can be made."""
    arguments = [word.replace("{}", str(folder / "instance.txt")) for word in COMMAND]
    started = time.perf_counter()
    for _ in range(runs):
        reader, writer = os.pipe()
        with open(folder / "out", "wb") as output, open(folder / "err", "wb") as errors:
            subprocess.run([str(launcher), str(os.getpid()), str(writer), "none", "65536",
                            "262144", "cgroup", *arguments], stdout=output, stderr=errors,
                           pass_fds=(writer,), start_new_session=True, check=True)
        os.close(writer)
        os.read(reader, 4096)
        os.close(reader)
    return time.perf_counter() - started


def interpreter_seconds(runs: int) -> float:
    started = time.perf_counter()
    for _ in range(runs):
        subprocess.run([sys.executable, "-I", "-S", "-c", "pass"], check=True)
    return time.perf_counter() - started


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", help="the built uflgen-benchmark")
    parser.add_argument("--launcher", type=Path,
                        help="the launcher of the runs (default: where the build puts it beside "
                             "the program)")
    arguments = parser.parse_args()
    launcher = arguments.launcher or (Path(arguments.program).parent / "uflgen" / "benchmark" /
                                      "launcher")
    with tempfile.TemporaryDirectory() as name:
        folder = Path(name)
        optima = optima_file(folder)
        turns = [(series_seconds(arguments.program, SHORT, folder, optima),
                  series_seconds(arguments.program, LONG, folder, optima),
                  direct_seconds(LONG - SHORT, folder),
                  launcher_seconds(launcher, LONG - SHORT, folder),
                  interpreter_seconds(LONG - SHORT)) for _ in range(REPETITIONS)]
    short, long, direct, launched, interpreter = (min(turn[index] for turn in turns)
                                                  for index in range(5))
    per_run = (long - short) / (LONG - SHORT)
    command = direct / (LONG - SHORT)
    print(f"series of {SHORT} runs: {short:.3f} s, of {LONG} runs: {long:.3f} s")
    print(f"per run through the harness: {per_run * 1000:.2f} ms")
    print(f"the command started directly: {command * 1000:.2f} ms")
    print(f"overhead per run: {(per_run - command) * 1000:.2f} ms (goal: at most 5 ms)")
    print(f"of it, the launcher's: {(launched - direct) / (LONG - SHORT) * 1000:.2f} ms; a Python "
          f"interpreter starts in {interpreter / (LONG - SHORT) * 1000:.2f} ms")


if __name__ == "__main__":
    main()
