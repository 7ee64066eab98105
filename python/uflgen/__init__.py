"""Reproducible benchmark instances of the uncapacitated facility location problem.

Every instance is named by a signed 32-bit code and has 100 facilities and 100 clients; every
facility can serve exactly 10 clients at a cost from 0 to 4, and opening any facility costs
3000. The functions here call the very C++ code the uflgen program runs, so a code gives the
same instance in Python as in the program, byte for byte.

    >>> import uflgen
    >>> costs = uflgen.cost_matrix(uflgen.parse_code("331"))
    >>> int(costs[0, 38])  # facility 1, client 39
    3

Each call generates into state of its own, so calls from several threads may run at once.

Beyond the codes, ``Instance`` holds any instance exactly (see its help), which ``solve`` and
``evaluate`` take as they take a code, and so the path of an instance file; the text functions
write it in their formats. Families of instances of other sizes and costs are named as
uflgen-cli names them, and ``generate`` makes the Instance of a name:

    >>> instance = uflgen.generate("uniform,n=50,fixed=100..200:1")
    >>> instance.facility_count, instance.name
    (50, 'uniform,n=50,fixed=100..200:1')
    >>> uflgen.solve(instance)["name"]
    'uniform,n=50,fixed=100..200:1'

A path is what Python's own file functions take: a str, bytes or an os.PathLike, whose name
need not be UTF-8; a str holding the surrogates of os.fsdecode names the very bytes. A path that
holds a NUL raises ValueError. The module gives paths back as str, as os.fsdecode makes them,
and its errors name the path.
"""

from __future__ import annotations

import dataclasses
import os
from typing import TYPE_CHECKING, Callable, NamedTuple, SupportsIndex

try:
    import numpy
except ImportError as missing:
    raise ImportError(
        "uflgen needs numpy, which this interpreter cannot import: install it for this "
        "interpreter (on Debian, the package python3-numpy for /usr/bin/python3)"
    ) from missing

from . import _core
from ._core import (
    UNAVAILABLE,
    Instance,
    cost_matrix,
    evaluate,
    generate,
    parse_code,
    read_instance,
    solve,
    write_instance,
)

__all__ = [
    "CLIENT_COUNT",
    "FACILITY_COUNT",
    "FINITE_ENTRIES_PER_ROW",
    "FIXED_COST",
    "HIGHEST_COST",
    "FORMATS",
    "INFINITE_COST",
    "UNAVAILABLE",
    "ClientService",
    "InOutError",
    "Instance",
    "InstanceStats",
    "LOWEST_COST",
    "SizedInstanceStats",
    "MAX_JOBS",
    "cost_matrix",
    "evaluate",
    "generate",
    "parse_code",
    "read_instance",
    "solve",
    "stats",
    "write_instance",
]

#: The version of uflgen, the same as ``uflgen-cli --version`` prints.
__version__: str = _core.__version__

FACILITY_COUNT: int = _core.FACILITY_COUNT
CLIENT_COUNT: int = _core.CLIENT_COUNT
FINITE_ENTRIES_PER_ROW: int = _core.FINITE_ENTRIES_PER_ROW
LOWEST_COST: int = _core.LOWEST_COST
HIGHEST_COST: int = _core.HIGHEST_COST
#: The cost of a facility-client pair that is unavailable; every real cost is below it.
INFINITE_COST: int = _core.INFINITE_COST
#: The opening cost of every facility; the lp, mps and orlib texts hold it, the native file not.
FIXED_COST: int = _core.FIXED_COST
#: The most threads ``solve`` takes, as uflgen-cli's --jobs.
MAX_JOBS: int = _core.MAX_JOBS
#: The formats by the names uflgen-cli takes ("native", "orlib", "lp", "mps"): each one's file
#: extension as uflgen-cli generate names the files (".txt" for native) and the function that
#: gives the text of a code or an Instance in it (instance_text for native).
FORMATS: dict[str, tuple[str, Callable[[SupportsIndex | Instance], str]]] = dict(_core.FORMATS)

# The function of each format's text under its own name, as the extension binds one for every
# format of the table: a new format needs no line here. The names below are for type checkers.
if TYPE_CHECKING:
    from ._core import instance_text, lp_text, mps_text, orlib_text
for _, _text in FORMATS.values():
    globals()[_text.__name__] = _text
    __all__.append(_text.__name__)
del _, _text

class InOutError(OSError):
    """The instance file could not be created, written or closed.

    ``code`` is the kind of failure: 3 for a folder that does not exist ("Invalid filename"), 5
    for a file or folder without write permission ("File access denied"), 4 for too many open
    files, 105 for a target that is no regular file, character device or FIFO, or else the
    system's own error number, with the message "I/O error <number>". Where a system number meets
    one of those kinds, the message tells them apart: an input/output error of the device (EIO,
    also 5) reads "I/O error 5". ``message`` is that message, and ``str(error)`` names the file
    after it, as Python's own errors do: "Invalid filename: '/tmp/missing/331.txt'". Whatever was
    written before the failure stays in the file.

    A failed system call also sets ``errno``, ``strerror`` and ``filename`` as Python's own file
    functions do, and the error is then also the built-in subclass of OSError for that errno:
    FileNotFoundError for a missing folder, PermissionError for access denied, and so on.
    """

    def __init__(
        self, code: int, message: str, errno: int | None = None, filename: object = None
    ) -> None:
        if errno is None:
            super().__init__(message)
        else:
            super().__init__(errno, os.strerror(errno), filename)
        self.code = code
        self.message = message

    def __str__(self) -> str:
        return self.message if self.filename is None else f"{self.message}: {self.filename!r}"

    def __reduce__(self) -> tuple[object, tuple[object, ...]]:
        # The default pickles OSError's arguments, which __init__ cannot be called with.
        return _in_out_error, (self.code, self.message, self.errno, self.filename)

    def __repr__(self) -> str:
        return f"InOutError({self.code!r}, {self.message!r})"


# One class per built-in subclass of OSError, made when first needed.
_in_out_error_classes: dict[type[OSError], type[InOutError]] = {OSError: InOutError}


def _in_out_error(
    code: int, message: str, errno: int | None = None, filename: object = None
) -> InOutError:
    """Return the InOutError for a failure, of the built-in OSError subclass of ``errno``."""
    # OSError itself picks the subclass that Python raises for the errno.
    builtin = OSError if errno is None else type(OSError(errno, ""))
    if builtin not in _in_out_error_classes:
        _in_out_error_classes[builtin] = type("InOutError", (InOutError, builtin), {})
    return _in_out_error_classes[builtin](code, message, errno, filename)


class ClientService(NamedTuple):
    """A client, numbered from 1, and how many facilities can serve it."""

    client: int
    facilities: int


@dataclasses.dataclass(frozen=True)
class InstanceStats:
    """The facts about a code's instance to check before running a solver on it.

    ``cost_histogram[c - LOWEST_COST]`` counts the finite entries of cost c. A client that no
    facility serves, listed in ``unserved_clients`` in ascending order, makes the instance
    infeasible. Ties of the least and the most served client go to the lower client number.
    """

    finite_entries: int
    cost_histogram: tuple[int, ...]
    unserved_clients: tuple[int, ...]
    least_served: ClientService
    most_served: ClientService
    feasible: bool


@dataclasses.dataclass(frozen=True)
class SizedInstanceStats:
    """The facts about an instance of any size, as uflgen-cli stats counts a file.

    A family's instance is named by ``name``, its canonical name, and ``code``; one read from a
    file by ``file``, its path as a str; the others are None, all three for an Instance made
    from arrays. ``facilities`` and ``clients`` are its sizes; the costs are those of its
    available pairs, ints, or floats where the instance has decimals, 0 to 0 where it has none.
    The service fields are those of InstanceStats.
    """

    name: str | None
    code: int | None
    file: str | None
    facilities: int
    clients: int
    finite_entries: int
    lowest_cost: int | float
    highest_cost: int | float
    lowest_fixed_cost: int | float
    highest_fixed_cost: int | float
    unserved_clients: tuple[int, ...]
    least_served: ClientService
    most_served: ClientService
    feasible: bool


def stats(
    instance: SupportsIndex | str | Instance | bytes | os.PathLike[str] | os.PathLike[bytes],
) -> InstanceStats | SizedInstanceStats:
    fields = _core.stats(instance)
    for service in ("least_served", "most_served"):
        fields[service] = ClientService(**fields[service])
    if "cost_histogram" in fields:
        return InstanceStats(**fields)
    return SizedInstanceStats(**fields)


stats.__doc__ = _core.stats.__doc__
