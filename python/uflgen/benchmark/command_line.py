"""uflgen-benchmark: the command line, checked whole before anything runs.

Exit codes: 0 when every run was made and judged, whatever its status; 2 for bad input, with
nothing run; 1 for a failure part-way, such as an answer that beats an optimum given with
--optima, or for a summary that standard output does not take, and 130 when interrupted, after
the runs finished before are recorded.
"""

from __future__ import annotations

import argparse
import contextlib
import errno
import math
import os
import re
import sys
import tempfile
from pathlib import Path

import uflgen

from .benchmark_run import (BOUNDS, CONDITIONS, INSTANCES, OPTIMA, RESULTS, SOLVERS, SUMMARY,
                            Benchmark, run_benchmark)
from .conditions import check_conditions, read_conditions
from .folder_lock import LOCK, FolderBusy, lock_folder
from .instances import FORMAT_TEXTS, check_kept_instances, series_instances
from .judging import OptimumBeaten
from .names import repeated
from .optima import read_optima
from .process_run import LAUNCHER, RunBroken
from .profile_plot import FILE_NAMES as PROFILE_FILES
from .regular_files import check_folder_files, check_regular_file
from .results_file import read_results
from .solver_command import TIME_LIMIT_MARK, parse_run_option
from .solvers_file import check_commands, read_commands

PROGRAM = "uflgen-benchmark"
MAX_JOBS = uflgen.MAX_JOBS
# The shell's exit code for a program that Ctrl-C ended.
INTERRUPTED = 130
#: How long the optimum of an instance is proven for at most, unless --proof-time-limit says:
#: the codes' instances take well under a second, and a hard instance file should not stop a
#: benchmark for longer than its runs are likely to take.
DEFAULT_PROOF_SECONDS = 300.0
#: The most seeds of --repeat, far more than a table of runs is read for.
MAX_REPEAT = 10000

DESCRIPTION = """\
Run each solver's COMMAND on every instance, judge each answer against the instance's proven
optimum, and write results.csv, summary.txt and the performance profiles profile.svg and
profile.png into DIR. A rerun into the same DIR runs only what results.csv lacks, and refuses a
NAME whose results there were made by another COMMAND, and results made under other conditions
(--format, --time-limit, --proof-time-limit, --repeat, the optima --optima gives, uflgen's
version). One benchmark at a time runs into a DIR."""

EPILOG = """\
CODES are codes, ranges A..B and names FAMILY[,KEY=VALUE...]:CODES of a family's instances
(uniform,n=250,fixed=100..200:1..5) in the syntax of uflgen-cli, written for the solvers in
--format; a family's instance is named in the tables by its canonical name. FILES are instance
files, native, OR-Library or table, given to the solvers as they are. COMMAND is split into
words as a shell would split it, but never run by a shell; {} in it stands for the
instance file's path, which is appended when there is no {}, {time_limit} for --time-limit in
seconds, and {seed} for the run's seed: a command with {seed} runs once per seed 1 .. R of
--repeat. The answer is the last non-empty line the command prints: facility numbers from 1,
separated by spaces or commas, or a JSON object with "open_facilities". Each run gets the
instance file as uflgen wrote it: a file that a command changed or removed is written again
before the next run. The logs keep the first and the last part of a command's output. Every
process of a run, also one that left its session, is killed when the command ends, at the time
limit, and when the benchmark ends, even by SIGKILL.

Exit codes: 0 all runs judged, 2 bad input (nothing run), 1 a failure part-way or a summary that
standard output does not take, 130 Ctrl-C."""


def _positive_seconds(text: str) -> float:
    try:
        seconds = float(text)
    except ValueError:
        seconds = math.nan
    if not (seconds > 0 and math.isfinite(seconds)):
        raise argparse.ArgumentTypeError(f"'{text}' is not a positive number of seconds")
    return seconds


def _count(what: str, most: int):
    """The argument type of a whole number of ``what`` from 1 to ``most``."""
    def count(text: str) -> int:
        try:
            number = int(text)
        except ValueError:
            number = 0
        if not 1 <= number <= most:
            raise argparse.ArgumentTypeError(f"'{text}' is not a number of {what} 1 .. {most}")
        return number
    return count


def _parser() -> argparse.ArgumentParser:
    parser = argparse.ArgumentParser(prog=PROGRAM, description=DESCRIPTION, epilog=EPILOG,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--version", action="version", version=f"{PROGRAM} {uflgen.__version__}")
    parser.add_argument("items", nargs="*", metavar="CODES|FILES",
                        help="the instances: codes, ranges A..B, names of a family's "
                             "instances, instance files")
    parser.add_argument("--run", action="append", required=True, metavar="NAME=COMMAND",
                        help="a solver to run on every instance; give one --run per solver. "
                             "DIR/solvers.csv records the COMMAND of each NAME")
    parser.add_argument("-o", "--output", required=True, type=Path, metavar="DIR",
                        help="the folder of the benchmark, made when missing")
    # In any case, as uflgen-cli takes format names.
    parser.add_argument("--format", type=str.lower, choices=list(FORMAT_TEXTS), default="native",
                        help="the format the instances of codes and names are written in for "
                             "the solvers "
                             "(default: native)")
    parser.add_argument("--time-limit", type=_positive_seconds, metavar="S",
                        help="kill a run, with all it started, after S seconds")
    parser.add_argument("--proof-time-limit", type=_positive_seconds, metavar="S",
                        default=DEFAULT_PROOF_SECONDS,
                        help="stop proving an instance's optimum after S seconds and judge its "
                             "runs against the best bound found, as results.csv marks "
                             f"(default {DEFAULT_PROOF_SECONDS:g})")
    parser.add_argument("--repeat", type=_count("seeds", MAX_REPEAT), default=1, metavar="R",
                        help="run each command with {seed} R times, with the seeds 1 .. R "
                             "(default 1)")
    parser.add_argument("--jobs", type=_count("jobs", MAX_JOBS), default=1, metavar="N",
                        help="runs at once (default 1, which keeps the times comparable)")
    parser.add_argument("--optima", type=Path, metavar="FILE",
                        help="known optima, a CSV file with the columns instance,optimum "
                             "(empty for infeasible), instead of proving them")
    # argparse takes a word after a dash for an option unless it is a negative number. As for
    # uflgen-cli, only a letter after the dashes makes an option, so that -5..5 and -$A are codes
    # in their place among the others. argparse has no public way to say so.
    parser._negative_number_matcher = re.compile(r"^-[^-A-Za-z]")
    return parser


def _writable_folder(folder: Path) -> None:
    folder.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryFile(dir=folder):
        pass


def _benchmark(parser: argparse.ArgumentParser, argv: list[str] | None,
               held: contextlib.ExitStack) -> Benchmark:
    """The benchmark the command line asks for, its folder locked until ``held`` closes;
    exits through parser.error on bad input."""
    arguments = parser.parse_intermixed_args(argv)
    items = arguments.items
    if not items:
        parser.error("the following arguments are required: CODES|FILES")
    try:
        solvers = [parse_run_option(text) for text in arguments.run]
        instances = series_instances(items)
    except ValueError as error:
        parser.error(str(error))
    twice = repeated([solver.name for solver in solvers])
    if twice:
        parser.error(f"--run: the name {', '.join(twice)} is given twice")
    for solver in solvers:
        if solver.holds(TIME_LIMIT_MARK) and arguments.time_limit is None:
            parser.error(f"--run {solver.name}: the command holds {TIME_LIMIT_MARK}, but no "
                         "--time-limit is given")
    known_optima = {}
    try:
        if arguments.optima:
            # A pipe or a device could wait for ever, or never end.
            check_regular_file(arguments.optima)
            known_optima = read_optima(arguments.optima)
    except OSError as error:
        parser.error(f"--optima: cannot read '{arguments.optima}': {error.strerror}")
    except ValueError as error:
        parser.error(f"--optima: {error}")
    folder = arguments.output
    try:
        _writable_folder(folder)
    except OSError as error:
        parser.error(f"cannot write into the folder '{folder}': {error.strerror}")
    try:
        check_folder_files(folder, (LOCK, RESULTS, OPTIMA, BOUNDS, SOLVERS, CONDITIONS, SUMMARY,
                                    *PROFILE_FILES))
    except ValueError as error:
        parser.error(str(error))
    except OSError as error:
        parser.error(f"cannot look into the folder '{folder}': {error.strerror}")
    try:
        held.enter_context(lock_folder(folder))
    except FolderBusy as error:
        parser.error(str(error))
    except OSError as error:
        parser.error(f"cannot lock the folder '{folder}': {error.strerror}")
    for name, check in ((RESULTS, read_results), (OPTIMA, read_optima), (BOUNDS, read_optima),
                        (SOLVERS, read_commands), (CONDITIONS, read_conditions)):
        try:
            if (folder / name).exists():
                check(folder / name)
        except (OSError, ValueError) as error:
            parser.error(str(error))
    benchmark = Benchmark(folder, solvers, instances, arguments.format, arguments.time_limit,
                          arguments.jobs, known_optima, arguments.proof_time_limit,
                          arguments.repeat)
    kept_results = read_results(folder / RESULTS)
    try:
        check_commands(folder / SOLVERS, solvers, {result.solver for result in kept_results})
        check_conditions(read_conditions(folder / CONDITIONS), benchmark.conditions, folder,
                         {result.instance for result in kept_results},
                         set(benchmark.instance_names))
    except ValueError as error:
        parser.error(str(error))
    try:
        check_kept_instances(folder / INSTANCES, instances, arguments.format)
    except (OSError, ValueError) as error:
        parser.error(str(error))
    return benchmark


def main(argv: list[str] | None = None) -> int:
    with contextlib.ExitStack() as held:
        return _main(argv, held)


def _main(argv: list[str] | None, held: contextlib.ExitStack) -> int:
    benchmark = _benchmark(_parser(), argv, held)
    if not os.access(LAUNCHER, os.X_OK):
        print(f"{PROGRAM}: the launcher of the runs, '{LAUNCHER}', is missing: build or "
              "install uflgen's Python module whole", file=sys.stderr)
        return 1
    try:
        summary, plot_note = run_benchmark(benchmark)
    except (OptimumBeaten, RunBroken, OSError) as error:
        print(f"{PROGRAM}: {error}", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        print(f"{PROGRAM}: interrupted; the runs finished before are in "
              f"{benchmark.folder / RESULTS}", file=sys.stderr)
        return INTERRUPTED
    shown = _show_summary(summary, benchmark.folder / SUMMARY)
    if plot_note:
        print(f"{PROGRAM}: {plot_note}", file=sys.stderr)
    return 0 if shown else 1


def _show_summary(summary: str, kept: Path) -> bool:
    """Write the summary to standard output; say why on standard error when it cannot be, and
    return False. The benchmark is complete by then, summary.txt included."""
    try:
        _write_to_standard_output(summary)
    except OSError as error:
        print(f"{PROGRAM}: cannot write the summary: {error.strerror}; it is in {kept}",
              file=sys.stderr)
        return False
    return True


def _write_to_standard_output(text: str) -> None:
    """Write ``text`` to standard output now; raise OSError when it does not take it all."""
    if sys.stdout is None:  # closed when the program started
        raise OSError(errno.EBADF, os.strerror(errno.EBADF))
    try:
        sys.stdout.write(text)
        sys.stdout.flush()
    except OSError:
        _drop_standard_output()
        raise


def _drop_standard_output() -> None:
    """Point standard output at /dev/null, so that the text its buffer still holds does not fail
    again when the interpreter flushes it at the exit, with a traceback."""
    with contextlib.suppress(OSError, ValueError):
        null = os.open(os.devnull, os.O_WRONLY)
        os.dup2(null, sys.stdout.fileno())
        os.close(null)
