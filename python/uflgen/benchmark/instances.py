"""The instances of a benchmark and every question put to uflgen about them.

This is the one module that calls the uflgen extension: reading an instance file, writing a
code's instance in a format, the cost of an open set, the proven optimum. All of them release
the GIL while they work.
"""

from __future__ import annotations

import abc
import os
import shutil
from pathlib import Path

import uflgen

from .code_list import code_item
from .names import repeated

FORMAT_TEXTS = {
    "native": uflgen.instance_text,
    "orlib": uflgen.orlib_text,
    "lp": uflgen.lp_text,
    "mps": uflgen.mps_text,
}
# The names uflgen-cli generate gives the files.
FORMAT_EXTENSIONS = {"native": ".txt", "orlib": ".orlib", "lp": ".lp", "mps": ".mps"}

Value = int | float


class Instance(abc.ABC):
    """One instance of the series, under the name the tables give it."""

    def __init__(self, name: str, subject: int | uflgen.Instance, facility_count: int) -> None:
        self.name = name
        self._subject = subject
        self.facility_count = facility_count

    @abc.abstractmethod
    def write(self, folder: Path, format_name: str) -> Path:
        """Write the instance into ``folder`` for the solvers; return the file's path."""

    def cost(self, open_facilities: frozenset[int]) -> Value | None:
        """The fixed costs of the open facilities plus each client's cheapest open facility;
        None when some client has none at a finite cost."""
        return uflgen.evaluate(self._subject, sorted(open_facilities))["value"]

    def optimum(self, jobs: int) -> Value | None:
        """The proven optimum on ``jobs`` threads; None for an infeasible instance."""
        facts = uflgen.solve(self._subject, jobs=jobs)
        if facts["status"] == "infeasible":
            return None
        return facts["value"]


class CodeInstance(Instance):
    """The instance of a code, named by the code in decimal and written in the format asked."""

    def __init__(self, code: int) -> None:
        super().__init__(str(code), code, uflgen.FACILITY_COUNT)
        self._code = code

    def write(self, folder: Path, format_name: str) -> Path:
        path = folder / (self.name + FORMAT_EXTENSIONS[format_name])
        path.write_bytes(FORMAT_TEXTS[format_name](self._code).encode("ascii"))
        return path


class FileInstance(Instance):
    """An instance file, named by its file name without the extension.

    The module writes only codes' instances in the formats, so the file is given to the solvers
    as it is, whatever the format asked.
    """

    def __init__(self, path: Path) -> None:
        read = uflgen.read_instance(path)
        super().__init__(path.stem, read, read.facility_count)
        self._path = path

    def write(self, folder: Path, format_name: str) -> Path:
        return Path(shutil.copyfile(self._path, folder / self._path.name))


def series_instance(item: str) -> list[Instance]:
    """The instances that one CODES|FILES item names: a code, a range, or a file.

    Raises ValueError naming what is wrong with the item, or why the file cannot be read.
    """
    try:
        return [CodeInstance(code) for code in code_item(item)]
    except ValueError as not_a_code:
        if not os.path.lexists(item):
            raise ValueError(f"{not_a_code}, and no instance file has that name") from None
    try:
        return [FileInstance(Path(item))]
    except OSError as error:
        # The reader says what it could not do and why.
        raise ValueError(error.strerror) from None


def series_instances(items: list[str]) -> list[Instance]:
    """The instances of the items in order; raise ValueError for a bad item or a name twice."""
    instances = [instance for item in items for instance in series_instance(item)]
    twice = repeated([instance.name for instance in instances])
    if twice:
        raise ValueError(f"more than one instance is named {', '.join(twice)}: the tables "
                         "need one name per instance")
    return instances


def all_cores() -> int:
    """The cores this process may run on."""
    return len(os.sched_getaffinity(0))
