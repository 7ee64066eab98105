"""DIR/results.csv: one row per run of a solver on an instance.

Rows are added one whole line at a time as runs end, so that a benchmark killed part-way leaves
every finished run behind and a rerun can skip it.
"""

from __future__ import annotations

import csv
import dataclasses
import io
import locale
from pathlib import Path

from .._core import write_whole

COLUMNS = ["solver", "instance", "status", "seconds", "value", "optimum", "gap_percent"]
# Places kept of the seconds and the gap; the summary and the profile are computed from the file.
PLACES = 4


@dataclasses.dataclass(frozen=True)
class Result:
    solver: str
    instance: str
    status: str
    seconds: float
    value: int | float | None
    optimum: int | float | None
    gap_percent: float | None

    @property
    def run(self) -> tuple[str, str]:
        return self.solver, self.instance

    def row(self) -> list[str]:
        gap = "" if self.gap_percent is None else f"{self.gap_percent:.{PLACES}f}"
        return [self.solver, self.instance, self.status, f"{self.seconds:.{PLACES}f}",
                number_text(self.value), number_text(self.optimum), gap]


def number_text(value: int | float | None) -> str:
    """A value or optimum as its column holds it: empty for None."""
    # Costs with decimals come as floats; a whole one is written as the integer it is.
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return "" if value is None else str(value)


def read_number(text: str) -> int | float | None:
    """The number a value, optimum or gap column holds; None for an empty one."""
    if not text:
        return None
    try:
        return int(text)
    except ValueError:
        return float(text)


def read_results(path: Path) -> list[Result]:
    """The rows of ``path``, none when it does not exist; raise ValueError for a foreign file."""
    if not path.exists():
        return []
    with open(path, newline="") as file:
        reader = csv.DictReader(file)
        if reader.fieldnames != COLUMNS:
            raise ValueError(f"{path} is no results file: its first line is not "
                             f"'{','.join(COLUMNS)}'")
        results = []
        for row in reader:
            try:
                # A short row lacks columns, a long one has the rest under None.
                if None in row or None in row.values():
                    raise ValueError
                results.append(Result(row["solver"], row["instance"], row["status"],
                                      float(row["seconds"]), read_number(row["value"]),
                                      read_number(row["optimum"]),
                                      read_number(row["gap_percent"])))
            except ValueError:
                raise ValueError(f"{path}, line {reader.line_num}: not a row of "
                                 f"{','.join(COLUMNS)}") from None
        return results


class ResultsFile:
    """results.csv open for adding rows."""

    def __init__(self, path: Path) -> None:
        is_new = not path.exists()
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
