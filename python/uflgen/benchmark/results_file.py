"""DIR/results.csv: one row per run of a solver on an instance, and per seed for a command that
takes one.

The first seven columns are solver,instance,status,seconds,value,optimum,gap_percent. Those after
them say what the optimum column holds (an optimum proven by uflgen, one given by --optima, or
the best bound where its proof stopped at its time limit), the run's own CPU seconds and peak
memory, its seed and time limit, and the facilities its answer opens. A file of the first seven
columns alone, from before the others, reads with them empty and is rewritten whole before rows
are added.

Rows are added one whole line at a time as runs end, so that a benchmark killed part-way leaves
every finished run behind and a rerun can skip it. Each row is checked as it is read: one that
no run gives, as a file edited by hand may hold, is refused, naming its line.
"""

from __future__ import annotations

import csv
import dataclasses
import io
import locale
import math
import re
from pathlib import Path
from typing import Callable

from .._core import write_whole
from .statuses import OPTIMAL, SOLVED, STATUSES

FIRST_COLUMNS = ["solver", "instance", "status", "seconds", "value", "optimum", "gap_percent"]
COLUMNS = FIRST_COLUMNS + ["optimum_kind", "cpu_seconds", "peak_memory_kib", "seed",
                           "time_limit", "open_facilities"]
# Places kept of the seconds and the gap; the summary and the profile are computed from the file.
PLACES = 4
# How far a gap as the file holds it may be from the gap of its value to its optimum: half its
# last place, and a little more for the roundings of the division and of the text read back.
GAP_ROUNDING = 0.5 * 10 ** -PLACES * (1 + 1e-9)
GAP_RELATIVE_ROUNDING = 1e-12
#: What the optimum column of a row holds: an optimum proven here, one given with --optima, or the
#: best bound of a proof stopped at its time limit, which the gap is taken to. Empty in rows from
#: before the column.
PROVEN = "proven"
GIVEN = "given"
BOUND = "bound"
OPTIMUM_KINDS = (PROVEN, GIVEN, BOUND)
# A number as number_text and the fixed places write it: never a sign, nan or inf.
_NUMBER = re.compile(r"[0-9]+(\.[0-9]+)?(e[+-][0-9]+)?")
INFINITE_GAP = "inf"

Number = int | float


@dataclasses.dataclass(frozen=True)
class Result:
    solver: str
    instance: str
    status: str
    seconds: float
    value: Number | None
    optimum: Number | None
    gap_percent: float | None
    optimum_kind: str = ""
    cpu_seconds: float | None = None
    peak_memory_kib: int | None = None
    #: None for a command without {seed}, which runs once.
    seed: int | None = None
    time_limit: float | None = None
    #: None when the answer names no set of facilities.
    open_facilities: tuple[int, ...] | None = None

    @property
    def run(self) -> tuple[str, str, int | None]:
        return self.solver, self.instance, self.seed

    def row(self) -> list[str]:
        def fixed(number: float | None) -> str:
            return "" if number is None else f"{number:.{PLACES}f}"

        return [self.solver, self.instance, self.status, fixed(self.seconds),
                number_text(self.value), number_text(self.optimum), fixed(self.gap_percent),
                self.optimum_kind, fixed(self.cpu_seconds), number_text(self.peak_memory_kib),
                number_text(self.seed), seconds_text(self.time_limit),
                "" if self.open_facilities is None else " ".join(map(str, self.open_facilities))]


def gap_percent(value: int | float, optimum: int | float) -> float:
    """How far ``value`` is above ``optimum``, in percent of the optimum.

    Fixed costs of 0 are allowed, so the optimum may be 0: there the optimum's own gap is 0 and
    any value above it is infinitely far, math.inf.
    """
    if value == optimum:
        return 0.0
    if optimum == 0:
        return math.inf
    return 100.0 * (value - optimum) / optimum


def gaps_to_a_bound(results: list[Result]) -> int:
    """How many of the runs with a gap have it to a bound rather than to an optimum."""
    return sum(result.optimum_kind == BOUND and result.status in SOLVED for result in results)


def number_text(value: int | float | None) -> str:
    """A value or optimum as its column holds it: empty for None."""
    # Costs with decimals come as floats; a whole one is written as the integer it is.
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return "" if value is None else str(value)


def seconds_text(seconds: float | None) -> str:
    """A time limit as the tables and the commands' {time_limit} give it: 10 for 10.0, else
    the shortest text that reads back as the number."""
    return number_text(seconds)


def read_number(text: str) -> int | float | None:
    """The number a value, optimum or seconds column holds, none below 0; None for an empty one.

    Raises ValueError for anything else, nan and inf among them.
    """
    if not text:
        return None
    if not _NUMBER.fullmatch(text):
        raise ValueError(text)
    number = int(text) if text.isdigit() else float(text)
    if not math.isfinite(number):
        raise ValueError(text)
    return number


class _BadRow(ValueError):
    """What is wrong with a row, said of its cells."""


def _cell(row: dict[str, str], column: str, read: Callable[[str], object], what: str):
    text = row.get(column) or ""
    try:
        return read(text)
    except ValueError:
        raise _BadRow(f"{column} '{text}' is not {what}") from None


def _read_gap(text: str) -> float | None:
    return math.inf if text == INFINITE_GAP else _read_float(text)


def _read_float(text: str) -> float | None:
    number = read_number(text)
    return None if number is None else float(number)


def _read_whole(text: str) -> int | None:
    if text and not text.isdigit():
        raise ValueError(text)
    return read_number(text)


def _read_positive(text: str) -> float | None:
    number = _read_float(text)
    if number == 0:
        raise ValueError(text)
    return number


def _read_seed(text: str) -> int | None:
    seed = _read_whole(text)
    if seed == 0:
        raise ValueError(text)
    return seed


def _read_status(text: str) -> str:
    if text not in STATUSES:
        raise ValueError(text)
    return text


def _read_kind(text: str) -> str:
    if text and text not in OPTIMUM_KINDS:
        raise ValueError(text)
    return text


def _read_facilities(text: str) -> tuple[int, ...] | None:
    if not text:
        return None
    facilities = tuple(_read_whole(word) for word in text.split(" "))
    if 0 in facilities or None in facilities:
        raise ValueError(text)
    return facilities


def _row_result(row: dict[str, str]) -> Result:
    """The result a row of the file holds; raises _BadRow saying what no run would write."""
    result = Result(
        row["solver"], row["instance"],
        _cell(row, "status", _read_status, f"one of {', '.join(STATUSES)}"),
        _cell(row, "seconds", _read_float, "a number of seconds"),
        _cell(row, "value", read_number, "a cost"),
        _cell(row, "optimum", read_number, "a cost"),
        _cell(row, "gap_percent", _read_gap, "a gap in percent"),
        _cell(row, "optimum_kind", _read_kind, f"one of {', '.join(OPTIMUM_KINDS)}"),
        _cell(row, "cpu_seconds", _read_float, "a number of seconds"),
        _cell(row, "peak_memory_kib", _read_whole, "a number of KiB"),
        _cell(row, "seed", _read_seed, "a seed 1, 2, ..."),
        _cell(row, "time_limit", _read_positive, "a positive number of seconds"),
        _cell(row, "open_facilities", _read_facilities, "facility numbers from 1"))
    if result.seconds is None:
        raise _BadRow("it has no seconds")
    if result.status not in SOLVED:
        if result.value is not None or result.gap_percent is not None:
            raise _BadRow(f"a run of status {result.status} has no value and no gap")
        return result
    if result.value is None or result.optimum is None or result.gap_percent is None:
        raise _BadRow(f"a run of status {result.status} has a value, an optimum and a gap")
    if result.value < result.optimum:
        raise _BadRow(f"its value {row['value']} is below its optimum {row['optimum']}")
    if math.isinf(result.gap_percent) and result.optimum != 0:
        raise _BadRow("only a value above an optimum of 0 has a gap of inf")
    # A value, optimum or gap edited alone would change the summary without a word.
    if (result.status == OPTIMAL) != (result.value == result.optimum):
        raise _BadRow(f"its status {result.status} is not that of its value {row['value']} "
                      f"to its optimum {row['optimum']}")
    gap = gap_percent(result.value, result.optimum)
    if not (gap == result.gap_percent or math.isclose(gap, result.gap_percent,
                                                      rel_tol=GAP_RELATIVE_ROUNDING,
                                                      abs_tol=GAP_ROUNDING)):
        raise _BadRow(f"its gap {row['gap_percent']} is not the {gap:.{PLACES}f} of its value "
                      f"{row['value']} to its optimum {row['optimum']}")
    return result


def read_results(path: Path) -> list[Result]:
    """The rows of ``path``, none when it does not exist; raise ValueError for a foreign file
    or a row that no run gives, naming its line."""
    if not path.exists():
        return []
    with open(path, newline="") as file:
        reader = csv.DictReader(file)
        if reader.fieldnames not in (FIRST_COLUMNS, COLUMNS):
            raise ValueError(f"{path} is no results file: its first line is not "
                             f"'{','.join(COLUMNS)}'")
        header = ",".join(reader.fieldnames)
        results = []
        # The line of each run, which no benchmark records twice: two at once into one folder
        # before it was locked did, and a summary would count such a run twice.
        lines: dict[tuple[str, str, int | None], int] = {}
        for row in reader:
            try:
                # A short row lacks columns, a long one has the rest under None.
                if None in row or None in row.values():
                    raise _BadRow("its number of columns is another")
                result = _row_result(row)
                if result.run in lines:
                    seed = "" if result.seed is None else f" with seed {result.seed}"
                    raise _BadRow(f"it records the run of {result.solver} on {result.instance}"
                                  f"{seed} again, after line {lines[result.run]}")
                lines[result.run] = reader.line_num
                results.append(result)
            except _BadRow as fault:
                raise ValueError(f"{path}, line {reader.line_num}: not a row of {header}: "
                                 f"{fault}") from None
        return results


def _holds_every_column(path: Path) -> bool:
    with open(path, newline="") as file:
        return next(csv.reader(file), None) == COLUMNS


class ResultsFile:
    """results.csv open for adding rows."""

    def __init__(self, path: Path) -> None:
        is_new = not path.exists()
        if not is_new and not _holds_every_column(path):
            write_results(path, read_results(path))
        # Line buffering hands each row to the system as soon as it is written.
        self._file = open(path, "a", newline="", buffering=1)
        self._writer = csv.writer(self._file, lineterminator="\n")
        if is_new:
            self._writer.writerow(COLUMNS)

    def add(self, result: Result) -> None:
        self._writer.writerow(result.row())

    def close(self) -> None:
        self._file.close()


def write_results(path: Path, results: list[Result]) -> None:
    """Replace ``path`` by a file of exactly these rows, whole or not at all."""
    text = io.StringIO(newline="")
    writer = csv.writer(text, lineterminator="\n")
    writer.writerow(COLUMNS)
    writer.writerows(result.row() for result in results)
    # In the encoding that the rows appended by ResultsFile are written in.
    write_whole(str(path), text.getvalue().encode(locale.getpreferredencoding(False)))
