"""Sets 10,000 calls of uflgen.cost_matrix from Python against the same loop in C++.

Usage, from the repository after a build:
    PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py build/bench/python_bench_loop

Both loops generate the codes 0 .. 9999. The two sides take turns, five times, and each keeps its
best time, so that other work on the machine weighs on neither side more than on the other.
"""

import argparse
import json
import subprocess
import timeit

import uflgen

LOOP_LENGTH = 10000
REPETITIONS = 5


def python_loop():
    for code in range(LOOP_LENGTH):
        uflgen.cost_matrix(code)


def python_seconds():
    return min(timeit.repeat(python_loop, number=1, repeat=3))


def cpp_seconds(loop_program):
    report = subprocess.run([loop_program, "--benchmark_format=json"],
                            check=True, capture_output=True, text=True)
    run = json.loads(report.stdout)["benchmarks"][0]
    assert run["time_unit"] == "ms"
    return run["real_time"] / 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("loop_program", help="the built bench/python_bench_loop")
    arguments = parser.parse_args()
    turns = [(cpp_seconds(arguments.loop_program), python_seconds()) for _ in range(REPETITIONS)]
    cpp = min(turn[0] for turn in turns)
    python = min(turn[1] for turn in turns)
    print(f"C++ loop:    {cpp * 1000:8.2f} ms  ({cpp / LOOP_LENGTH * 1e6:.2f} us per matrix)")
    print(f"Python loop: {python * 1000:8.2f} ms  ({python / LOOP_LENGTH * 1e6:.2f} us per matrix)")
    print(f"ratio Python / C++: {python / cpp:.2f}")


if __name__ == "__main__":
    main()
