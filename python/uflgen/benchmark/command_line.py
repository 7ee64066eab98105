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
import os
import re
import sys
import tempfile
from pathlib import Path
from typing import TYPE_CHECKING

import uflgen

from .._core import (check_jobs, format_name, not_positive_seconds_text,
                     parse_positive_seconds, parse_shard)
from .benchmark_run import (BOUNDS, CAMPAIGN, CONDITIONS, INSTANCES, OPTIMA, RESULTS, SOLVERS,
                            SUMMARY, Benchmark, run_benchmark)
from .campaign import read_campaign
from .conditions import check_conditions, read_conditions
from .folder_lock import LOCK, FolderBusy, lock_folder
from .instances import FORMAT_TEXTS, check_kept_instances, series_instances
from .judging import OptimumBeaten
from .merge import check_parts, merge_parts, read_part
from .names import repeated
from .optima import read_optima
from .process_run import LAUNCHER, RunBroken
from .profile_plot import FILE_NAMES as PROFILE_FILES
from .regular_files import check_folder_files, check_regular_file
from .results_file import read_results
from .solver_command import TIME_LIMIT_MARK, parse_run_option
from .solvers_file import check_commands, read_commands

if TYPE_CHECKING:
    from distributed import Client

PROGRAM = "uflgen-benchmark"
#: The word that makes uflgen-benchmark join the folders of parts; a file of that name is given
#: as ./merge.
MERGE = "merge"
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

With --shard K/N each of N jobs runs the part K of the instances into a folder of its own;
uflgen-benchmark merge PART... -o DIR joins the parts' folders (see uflgen-benchmark merge
--help). With --scheduler the proofs and runs go to the workers of a Dask cluster, each worker
keeping the instances in a temporary folder of its own, and come back as they end.

Exit codes: 0 all runs judged, 2 bad input (nothing run), 1 a failure part-way or a summary that
standard output does not take, 130 Ctrl-C."""


def _positive_seconds(text: str) -> float:
    seconds = parse_positive_seconds(text)
    if seconds is None:
        raise argparse.ArgumentTypeError(not_positive_seconds_text(text))
    return seconds


def _check_repeat(number: int) -> None:
    if not 1 <= number <= MAX_REPEAT:
        raise ValueError(number)


def _count(what: str, most: int, check):
    """The argument type of a whole number of ``what`` from 1 to ``most``, which ``check``
    refuses with ValueError or TypeError otherwise."""
    def count(text: str) -> int:
        try:
            number = int(text)
            check(number)
        except (ValueError, TypeError):
            raise argparse.ArgumentTypeError(
                f"'{text}' is not a number of {what} 1 .. {most}") from None
        return number
    return count


def _format(text: str) -> str:
    # In any case, as uflgen-cli takes format names; argparse refuses any other name among the
    # choices, naming them.
    try:
        return format_name(text)
    except ValueError:
        return text


def _shard(text: str) -> tuple[int, int]:
    try:
        return parse_shard(text)
    except ValueError as error:
        raise argparse.ArgumentTypeError(str(error)) from None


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
    parser.add_argument("--format", type=_format, choices=list(FORMAT_TEXTS), default="native",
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
    parser.add_argument("--repeat", type=_count("seeds", MAX_REPEAT, _check_repeat), default=1,
                        metavar="R",
                        help="run each command with {seed} R times, with the seeds 1 .. R "
                             "(default 1)")
    parser.add_argument("--jobs", type=_count("jobs", MAX_JOBS, check_jobs), metavar="N",
                        help="runs at once (default 1, which keeps the times comparable)")
    parser.add_argument("--shard", type=_shard, metavar="K/N",
                        help="run only the K-th of N equal parts of the instances, K from 1 to "
                             "N, every solver on each, as one task of a job array; "
                             "uflgen-benchmark merge joins the parts' folders")
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="make the proofs and runs on the workers of the Dask cluster of "
                             "this scheduler (tcp://host:8786), as many at once as the workers "
                             "have threads")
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


def _check_folder_files(parser: argparse.ArgumentParser, folder: Path) -> None:
    """Read every table and record of a benchmark folder that it holds; exit through
    parser.error naming the first that is broken."""
    for name, check in ((RESULTS, read_results), (OPTIMA, read_optima), (BOUNDS, read_optima),
                        (SOLVERS, read_commands), (CONDITIONS, read_conditions),
                        (CAMPAIGN, read_campaign)):
        try:
            if (folder / name).exists():
                check(folder / name)
        except (OSError, ValueError) as error:
            parser.error(str(error))


def _check_regular_files(parser: argparse.ArgumentParser, folder: Path) -> None:
    """Exit through parser.error when a file that a benchmark folder keeps is there as something
    else than a regular file, which could hold the command for ever as it opens it."""
    try:
        check_folder_files(folder, (LOCK, RESULTS, OPTIMA, BOUNDS, SOLVERS, CONDITIONS, CAMPAIGN,
                                    SUMMARY, *PROFILE_FILES))
    except ValueError as error:
        parser.error(str(error))
    except OSError as error:
        parser.error(f"cannot look into the folder '{folder}': {error.strerror}")


def _output_folder(parser: argparse.ArgumentParser, folder: Path,
                   held: contextlib.ExitStack) -> None:
    """Make ``folder`` where missing and lock it until ``held`` closes; exit through
    parser.error when it cannot be written, holds a file of the benchmark that is no regular
    file, or another benchmark holds it."""
    try:
        _writable_folder(folder)
    except OSError as error:
        parser.error(f"cannot write into the folder '{folder}': {error.strerror}")
    _check_regular_files(parser, folder)
    try:
        held.enter_context(lock_folder(folder))
    except FolderBusy as error:
        parser.error(str(error))
    except OSError as error:
        parser.error(f"cannot lock the folder '{folder}': {error.strerror}")


def _benchmark(parser: argparse.ArgumentParser, argv: list[str] | None,
               held: contextlib.ExitStack,
               client: Client | None) -> tuple[Benchmark, Client | None]:
    """The benchmark the command line asks for, its folder locked until ``held`` closes, and the
    client of its cluster, given or connected to by --scheduler, or None; exits through
    parser.error on bad input."""
    arguments = parser.parse_intermixed_args(argv)
    items = arguments.items
    if not items:
        parser.error("the following arguments are required: CODES|FILES")
    if arguments.jobs is not None and (client is not None or arguments.scheduler):
        parser.error("--jobs: the runs of a cluster go to its workers, as many at once as they "
                     "have threads; give no --jobs with a cluster")
    if client is not None and arguments.scheduler:
        parser.error("--scheduler: the benchmark is given a client of its cluster already")
    try:
        solvers = [parse_run_option(text) for text in arguments.run]
        campaign_instances, instances = series_instances(items, arguments.shard)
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
    _output_folder(parser, folder, held)
    _check_folder_files(parser, folder)
    benchmark = Benchmark(folder, solvers, instances, arguments.format, arguments.time_limit,
                          arguments.jobs or 1, known_optima, arguments.proof_time_limit,
                          arguments.repeat, campaign_instances, arguments.shard or (1, 1))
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
    if arguments.scheduler:
        client = held.enter_context(_connected(parser, arguments.scheduler))
    return benchmark, client


def _connected(parser: argparse.ArgumentParser, address: str) -> Client:
    """A client of the scheduler at ``address``; exits through parser.error when Dask is
    missing or the scheduler cannot be reached."""
    try:
        from distributed import Client
    except ModuleNotFoundError:
        parser.error("--scheduler needs Dask's distributed scheduler (Debian: "
                     "python3-distributed)")
    try:
        return Client(address)
    except (OSError, ValueError) as error:
        parser.error(f"--scheduler: cannot reach the scheduler at '{address}': {error}")


def main(argv: list[str] | None = None, client: Client | None = None) -> int:
    """Run uflgen-benchmark with the arguments ``argv`` (those of the command line by default),
    making the proofs and runs on the workers of ``client``, a dask.distributed.Client, when it
    is given; return the exit code, or raise SystemExit for bad input, as argparse does."""
    argv = sys.argv[1:] if argv is None else list(argv)
    if argv[:1] == [MERGE]:
        return merge_main(argv[1:])
    with contextlib.ExitStack() as held:
        return _main(argv, held, client)


def _main(argv: list[str], held: contextlib.ExitStack, client: Client | None) -> int:
    benchmark, client = _benchmark(_parser(), argv, held, client)
    if client is None and not os.access(LAUNCHER, os.X_OK):
        print(f"{PROGRAM}: the launcher of the runs, '{LAUNCHER}', is missing: build or "
              "install uflgen's Python module whole", file=sys.stderr)
        return 1
    try:
        summary, plot_note = run_benchmark(benchmark, client)
    except (OptimumBeaten, RunBroken, OSError) as error:
        print(f"{PROGRAM}: {error}", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        print(f"{PROGRAM}: interrupted; the runs finished before are in "
              f"{benchmark.folder / RESULTS}", file=sys.stderr)
        return INTERRUPTED
    return show_report(summary, plot_note, benchmark.folder / SUMMARY)


def show_report(summary: str, plot_note: str | None, kept: Path) -> int:
    """Show the summary on standard output and the note of a missing plot on standard error;
    return the exit code of a benchmark that is complete, its summary in ``kept``."""
    shown = _show_summary(summary, kept)
    if plot_note:
        print(f"{PROGRAM}: {plot_note}", file=sys.stderr)
    return 0 if shown else 1


MERGE_DESCRIPTION = """\
Join the folders of the parts of one campaign, made by uflgen-benchmark --shard K/N with one
command line, into DIR: results.csv, summary.txt and the profiles of the whole campaign, as one
benchmark of it would write them, with its instances, logs, optima and records. The parts must be
of the same solvers and commands, the same instances and number of parts, and the same
conditions; each part must be given once, complete, and none may be missing."""

MERGE_EPILOG = """\
Exit codes: 0 merged, 2 parts that are not the whole of one campaign or a DIR that holds results
(nothing written), 1 a failure part-way or a summary that standard output does not take."""


def _merge_parser() -> argparse.ArgumentParser:
    parser = argparse.ArgumentParser(prog=f"{PROGRAM} {MERGE}", description=MERGE_DESCRIPTION,
                                     epilog=MERGE_EPILOG,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("parts", nargs="+", type=Path, metavar="PART",
                        help="the folder of a part, as -o gave it to the part's benchmark")
    parser.add_argument("-o", "--output", required=True, type=Path, metavar="DIR",
                        help="the folder of the whole campaign, made when missing")
    return parser


def _lock_part(parser: argparse.ArgumentParser, folder: Path,
               held: contextlib.ExitStack) -> None:
    """Lock the folder of a part, so that no benchmark runs into it while it is read; a folder
    that this user may not write is read without the lock, since no benchmark of theirs can
    run into it."""
    try:
        held.enter_context(lock_folder(folder))
    except FolderBusy as error:
        parser.error(str(error))
    except OSError:
        pass


def merge_main(argv: list[str]) -> int:
    """Run uflgen-benchmark merge with the arguments after the word merge."""
    parser = _merge_parser()
    arguments = parser.parse_args(argv)
    with contextlib.ExitStack() as held:
        parts = []
        seen: dict[str, Path] = {}
        for folder in arguments.parts:
            if not folder.is_dir():
                parser.error(f"'{folder}' is no folder of a part: there is no folder of that "
                             "name")
            same = seen.setdefault(os.path.realpath(folder), folder)
            if same is not folder:
                parser.error(f"'{same}' and '{folder}' are the same folder: the parts overlap; "
                             "give each part once")
            _check_regular_files(parser, folder)
            _lock_part(parser, folder, held)
            _check_folder_files(parser, folder)
            try:
                parts.append(read_part(folder))
            except (OSError, ValueError) as error:
                parser.error(str(error))
        try:
            check_parts(parts)
        except ValueError as error:
            parser.error(str(error))
        folder = arguments.output
        for part in parts:
            if folder.exists() and os.path.samefile(folder, part.folder):
                parser.error(f"-o {folder}: the folder is one of the parts: merge into a new "
                             "folder")
        if (folder / RESULTS).exists():
            parser.error(f"the folder '{folder}' holds results already: merge into a new "
                         "folder")
        _output_folder(parser, folder, held)
        try:
            summary, plot_note = merge_parts(parts, folder)
        except OSError as error:
            print(f"{PROGRAM}: {error}", file=sys.stderr)
            return 1
        return show_report(summary, plot_note, folder / SUMMARY)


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
