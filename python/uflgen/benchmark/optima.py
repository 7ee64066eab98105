"""Optima by instance name, in CSV files with the columns instance,optimum.

An empty optimum stands for an infeasible instance. The same layout serves the file of known
optima that --optima reads and the two that a benchmark folder keeps: optima.csv, of the optima
proven there, and bounds.csv, of the best bounds of the proofs that stopped at their time limit.
"""

from __future__ import annotations

import csv
import dataclasses
from pathlib import Path

from .results_file import BOUND, PROVEN, number_text, read_number

COLUMNS = ["instance", "optimum"]

Value = int | float | None


@dataclasses.dataclass(frozen=True)
class Optimum:
    """What the runs on an instance are judged against: its optimum, or None when it is
    infeasible, or the best bound of a proof that stopped; ``kind`` says which, as the column
    optimum_kind of results.csv does."""
    value: Value
    kind: str = PROVEN


def read_optima(path: Path) -> dict[str, Value]:
    """The optima that ``path`` holds; raise ValueError naming the line that is wrong."""
    with open(path, newline="") as file:
        reader = csv.DictReader(file)
        if reader.fieldnames != COLUMNS:
            raise ValueError(f"{path}: the first line must be '{','.join(COLUMNS)}'")
        optima: dict[str, Value] = {}
        # The line of each instance's optimum: another optimum for it later in the file would
        # silently take its place. The same one again is harmless.
        lines: dict[str, int] = {}
        for row in reader:
            # A short row lacks columns, a long one has the rest under None.
            if None in row:
                raise ValueError(f"{path}, line {reader.line_num}: more columns than "
                                 f"{','.join(COLUMNS)}")
            if None in row.values():
                raise ValueError(f"{path}, line {reader.line_num}: no optimum")
            name = row["instance"]
            try:
                value = read_number(row["optimum"])
            except ValueError:
                raise ValueError(f"{path}, line {reader.line_num}: '{row['optimum']}' is not "
                                 "a number of 0 or more, nor empty for an infeasible "
                                 "instance") from None
            if name in optima and optima[name] != value:
                raise ValueError(f"{path}, line {reader.line_num}: instance {name} is given "
                                 f"another optimum at line {lines[name]}")
            optima[name] = value
            lines.setdefault(name, reader.line_num)
        return optima


class _OptimaFile:
    """A folder's file of optima, added to one row at a time."""

    def __init__(self, path: Path) -> None:
        self._path = path
        self.optima = read_optima(path) if path.exists() else {}

    def add(self, name: str, value: Value) -> None:
        is_new = not self._path.exists()
        with open(self._path, "a", newline="") as file:
            writer = csv.writer(file, lineterminator="\n")
            if is_new:
                writer.writerow(COLUMNS)
            writer.writerow([name, number_text(value)])
        self.optima[name] = value


class OptimaCache:
    """The optima proven, and the bounds found, in earlier runs of a benchmark folder, added to
    as they are proven or found. An optimum proven outweighs a bound."""

    def __init__(self, optima_path: Path, bounds_path: Path) -> None:
        self._proven = _OptimaFile(optima_path)
        self._bounds = _OptimaFile(bounds_path)

    @property
    def optima(self) -> dict[str, Optimum]:
        return {**{name: Optimum(value, BOUND) for name, value in self._bounds.optima.items()},
                **{name: Optimum(value) for name, value in self._proven.optima.items()}}

    def add(self, name: str, optimum: Optimum) -> None:
        (self._bounds if optimum.kind == BOUND else self._proven).add(name, optimum.value)
