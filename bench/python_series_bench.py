"""Sets the work of a task of uflgen.distributed.generate_series, on one worker thread, against
uflgen-cli generate --jobs 1 on the same codes.

Usage, from the repository after a build:
    PYTHONPATH=build/python /usr/bin/python3 bench/python_series_bench.py build/cli/uflgen-cli

Both write the native files of the codes 1 .. 5000 into an empty folder under TMPDIR (or /tmp);
clearing it is not timed. The two sides take turns, five times, and each keeps its best time, so
that other work on the machine weighs on neither side more than on the other.
"""

import argparse
import os
import shutil
import subprocess
import tempfile
import time

import uflgen.distributed

SERIES_LENGTH = 5000
REPETITIONS = 5


def timed_into_empty_folder(write):
    folder = tempfile.mkdtemp(prefix="uflgen-bench-")
    try:
        start = time.perf_counter()
        write(folder)
        return time.perf_counter() - start
    finally:
        shutil.rmtree(folder)


def module_series(folder):
    # What a task does on its worker, without the scheduler around it.
    uflgen.distributed._generate_chunk(list(range(1, SERIES_LENGTH + 1)), folder=folder,
                                       format="native")


def cli_series(cli, folder):
    subprocess.run([cli, "generate", f"1..{SERIES_LENGTH}", "--jobs", "1", "-o", folder],
                   check=True, stderr=subprocess.DEVNULL)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("cli", help="the built uflgen-cli")
    arguments = parser.parse_args()
    turns = [(timed_into_empty_folder(lambda folder: cli_series(arguments.cli, folder)),
              timed_into_empty_folder(module_series)) for _ in range(REPETITIONS)]
    cli = min(turn[0] for turn in turns)
    module = min(turn[1] for turn in turns)
    print(f"uflgen-cli generate: {cli * 1000:8.1f} ms  "
          f"({cli / SERIES_LENGTH * 1e6:.1f} us per file)")
    print(f"module's task:       {module * 1000:8.1f} ms  "
          f"({module / SERIES_LENGTH * 1e6:.1f} us per file)")
    print(f"ratio module / uflgen-cli: {module / cli:.2f}")


if __name__ == "__main__":
    main()
