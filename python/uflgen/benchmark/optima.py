"""Proven optima by instance name, in a CSV file with the columns instance,optimum.

An empty optimum stands for an infeasible instance. The same layout serves the cache that a
benchmark folder keeps and the file of known optima that --optima reads.
"""

from __future__ import annotations

import csv
from pathlib import Path

from .results_file import number_text, read_number

COLUMNS = ["instance", "optimum"]

Optimum = int | float | None


def read_optima(path: Path) -> dict[str, Optimum]:
    """The optima that ``path`` holds; raise ValueError naming the line that is wrong."""
    with open(path, newline="") as file:
        reader = csv.DictReader(file)
        if reader.fieldnames != COLUMNS:
            raise ValueError(f"{path}: the first line must be '{','.join(COLUMNS)}'")
        optima: dict[str, Optimum] = {}
        for row in reader:
            # A short row lacks columns, a long one has the rest under None.
            if None in row:
                raise ValueError(f"{path}, line {reader.line_num}: more columns than "
                                 f"{','.join(COLUMNS)}")
            if None in row.values():
                raise ValueError(f"{path}, line {reader.line_num}: no optimum")
            try:
                optima[row["instance"]] = read_number(row["optimum"])
            except ValueError:
                raise ValueError(f"{path}, line {reader.line_num}: '{row['optimum']}' is not "
                                 "a number") from None
        return optima


class OptimaCache:
    """The optima proven in earlier runs of a benchmark folder, added to as they are proven."""

    def __init__(self, path: Path) -> None:
        self._path = path
        self.optima = read_optima(path) if path.exists() else {}

    def add(self, name: str, optimum: Optimum) -> None:
        is_new = not self._path.exists()
        with open(self._path, "a", newline="") as file:
            writer = csv.writer(file, lineterminator="\n")
            if is_new:
                writer.writerow(COLUMNS)
            writer.writerow([name, number_text(optimum)])
        self.optima[name] = optimum
