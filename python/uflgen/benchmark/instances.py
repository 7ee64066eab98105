"""The instances of a benchmark and every question put to uflgen about them.

This is the one module that calls the uflgen extension: writing an instance in a format, the
cost of an open set, the proven optimum. All of them release the GIL while they work.
"""

from __future__ import annotations

import os
from pathlib import Path

import uflgen

from .code_list import code_item

FORMAT_TEXTS = {
    "native": uflgen.instance_text,
    "orlib": uflgen.orlib_text,
    "lp": uflgen.lp_text,
    "mps": uflgen.mps_text,
}
# The names uflgen-cli generate gives the files.
FORMAT_EXTENSIONS = {"native": ".txt", "orlib": ".orlib", "lp": ".lp", "mps": ".mps"}


class Instance:
    """One instance of the series, named as in the tables: a code by its decimal value."""

    def __init__(self, code: int) -> None:
        self.code = code
        self.name = str(code)
        self.facility_count = uflgen.FACILITY_COUNT

    def write(self, folder: Path, format_name: str) -> Path:
        """Write the instance into ``folder`` in the format; return the file's path."""
        path = folder / (self.name + FORMAT_EXTENSIONS[format_name])
        path.write_bytes(FORMAT_TEXTS[format_name](self.code).encode("ascii"))
        return path

    def cost(self, open_facilities: frozenset[int]) -> int | None:
        """The fixed costs of the open facilities plus each client's cheapest open facility;
        None when some client has none at a finite cost."""
        return uflgen.evaluate(self.code, sorted(open_facilities))["value"]

    def optimum(self, jobs: int) -> int | None:
        """The proven optimum on ``jobs`` threads; None for an infeasible instance."""
        facts = uflgen.solve(self.code, jobs=jobs)
        if facts["status"] == "infeasible":
            return None
        return facts["value"]


def series_instances(items: list[str]) -> list[Instance]:
    """The instances of the CODES given; raise ValueError with the message of a bad item."""
    return [Instance(code) for item in items for code in code_item(item)]


def all_cores() -> int:
    """The cores this process may run on."""
    return len(os.sched_getaffinity(0))
