"""Sets 10,000 calls of uflgen.cost_matrix from Python against the same loop in C++.

Usage, from the repository after a build:
    PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py build/bench/python_bench_loop

Both loops generate the codes 0 .. 9999; each side is run five times and its median is taken.
"""

import argparse
import json
import statistics
import subprocess
import timeit

import uflgen

LOOP_LENGTH = 10000
REPETITIONS = 5


def python_loop():
    for code in range(LOOP_LENGTH):
        uflgen.cost_matrix(code)


def python_seconds():
    return statistics.median(timeit.repeat(python_loop, number=1, repeat=REPETITIONS))


def cpp_seconds(loop_program):
    report = subprocess.run(
        [loop_program, "--benchmark_format=json", f"--benchmark_repetitions={REPETITIONS}",
         "--benchmark_report_aggregates_only=true"],
        check=True, capture_output=True, text=True)
    median = next(run for run in json.loads(report.stdout)["benchmarks"]
                  if run.get("aggregate_name") == "median")
    assert median["time_unit"] == "ms"
    return median["real_time"] / 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("loop_program", help="the built bench/python_bench_loop")
    arguments = parser.parse_args()
    cpp = cpp_seconds(arguments.loop_program)
    python = python_seconds()
    print(f"C++ loop:    {cpp * 1000:8.2f} ms  ({cpp / LOOP_LENGTH * 1e6:.2f} us per matrix)")
    print(f"Python loop: {python * 1000:8.2f} ms  ({python / LOOP_LENGTH * 1e6:.2f} us per matrix)")
    print(f"ratio Python / C++: {python / cpp:.2f}")


if __name__ == "__main__":
    main()
