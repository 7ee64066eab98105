"""Series of instances on a Dask cluster: proven optima and instance files, instance by instance.

    >>> from dask.distributed import Client
    >>> import uflgen.distributed
    >>> client = Client("scheduler:8786")      # or Client(LocalCluster(...))
    >>> records = uflgen.distributed.solve_series(range(1000), client)
    >>> records[0]["value"]
    42138
    >>> records = uflgen.distributed.solve_series(["uniform,n=250,fixed=100..200:1..5"], client)

A series is a list of items as uflgen-cli takes them: int codes, or str codes, ranges A..B and
names FAMILY[,KEY=VALUE...]:CODES of a family's instances. The work is mapped over the client's
workers, one task per chunk of instances, and the results come back in the order of the
instances, whatever order the tasks finish in. Dask itself carries the
work: a task whose worker dies is run again elsewhere, and a task that fails is retried; a task
that fails on every try raises SeriesTaskError naming its codes. Every worker needs uflgen
installed, and generate_series needs a folder that every worker sees under the same path.
"""

from __future__ import annotations

import functools
import os
import warnings
from collections.abc import Callable, Iterable, Sequence
from typing import Any, SupportsIndex

try:
    from dask.distributed import Client, as_completed
except ModuleNotFoundError as missing:
    raise ModuleNotFoundError(
        "uflgen.distributed needs Dask's distributed scheduler (Debian: python3-distributed)",
        name=missing.name) from missing

import uflgen

from . import _core

__all__ = [
    "GENERATE_CHUNK_SIZE",
    "InfeasibleInstanceWarning",
    "RETRIES",
    "SOLVE_CHUNK_SIZE",
    "SeriesTaskError",
    "generate_series",
    "solve_series",
]

#: Codes per task of solve_series: a code takes seconds, far more than a task costs the cluster,
#: so each code is a task of its own, which spreads the work evenly and loses the least when a
#: worker dies.
SOLVE_CHUNK_SIZE = 1
#: Codes per task of generate_series: a file takes some 0.2 ms to write, less than a task costs
#: the cluster, so a task writes many.
GENERATE_CHUNK_SIZE = 1000
#: Tries of a failed task after the first, for failures that pass, such as a shared folder that
#: is briefly away. A task whose worker dies is run again as Dask's allowed-failures allow.
RETRIES = 2

class SeriesTaskError(RuntimeError):
    """A task of a series failed on its every try.

    ``codes`` are the instances of the task, in order: the code of a bare code's instance, the
    canonical name of a family's. The last failure is ``__cause__``, and the message names both.
    The tasks that finished before it have done their work: their files stay.
    """

    def __init__(self, codes: Sequence[int | str], failure: BaseException) -> None:
        super().__init__(f"{_codes_text(codes)}: {type(failure).__name__}: {failure}")
        self.codes = tuple(codes)


class InfeasibleInstanceWarning(UserWarning):
    """generate_series wrote instances in which some client is served by no facility.

    One warning names them all, or the first few and how many, as uflgen-cli generate does."""


def solve_series(codes: Iterable[SupportsIndex | str], client: Client,
                 time_limit: float | None = None, *,
                 chunk_size: int = SOLVE_CHUNK_SIZE) -> list[dict[str, Any]]:
    """Prove the optimum of every instance of the items ``codes`` on the client's workers.

    Returns one dict per instance, in order, with the facts of a line of
    ``uflgen-cli solve --json``: code (after name, the canonical name, for a family's instance),
    status ("optimal", "time_limit" or "infeasible"), value, lower_bound, open_facilities,
    unserved_clients, nodes and seconds. ``time_limit`` is in seconds per instance. Each instance
    is searched on one thread of its worker: give workers one thread per core to use the cores.
    The items and the time limit are checked before any task is submitted: OverflowError for a
    code outside 32 bits, ValueError for an item that names no instances and for a time limit
    that is not a positive number of seconds.
    """
    if time_limit is not None:
        _core.check_time_limit(time_limit)
    return _map_chunks(client, _solve_chunk, _chunks(codes, chunk_size), time_limit=time_limit)


def generate_series(codes: Iterable[SupportsIndex | str],
                    folder: str | bytes | os.PathLike[str] | os.PathLike[bytes],
                    client: Client, format: str = "native", *,
                    chunk_size: int = GENERATE_CHUNK_SIZE) -> list[str]:
    """Write the file of every instance of the items ``codes`` into ``folder`` on the client's
    workers.

    The files are those of ``uflgen-cli generate`` with the same format: named by the instance's
    file stem and the format's extension (331.txt, -1.lp, uniform_n-50_1.orlib), each written
    whole or not at all, keeping the
    permission bits of a file it replaces and refusing a file the user may not write, and
    anything of the name that is no regular file (a folder, a pipe, a device, a link to one),
    which fails the task. The folder is taken as an absolute path on the client, and every
    worker must see it under that path: a folder shared by the machines of the cluster. Returns
    the paths in the order of the instances, as str (os.fsdecode's, for a name that is not
    UTF-8). The items are checked before any task is submitted.
    An infeasible instance is written like any other; one InfeasibleInstanceWarning names them.
    """
    format = _core.format_name(format)
    folder = os.path.abspath(os.fspath(folder))
    if not os.path.isdir(folder):
        raise NotADirectoryError(f"output folder {folder!r} is not a folder that exists")
    chunks = _chunks(codes, chunk_size)
    written = _map_chunks(client, _generate_chunk, chunks, folder=folder, format=format)
    checked = [code for chunk in chunks for code in chunk]
    warning = _core.infeasible_series_warning(
        [(code, unserved) for code, (_, unserved) in zip(checked, written) if unserved],
        len(checked))
    if warning:
        warnings.warn(warning, InfeasibleInstanceWarning, stacklevel=2)
    return [path for path, _ in written]


def _chunks(codes: Iterable[SupportsIndex | str], size: int) -> list[list[int | str]]:
    if size < 1:
        raise ValueError(f"chunk size {size!r} is not a positive number of instances")
    checked = _core.series_instances(list(codes))
    return [checked[start:start + size] for start in range(0, len(checked), size)]


def _map_chunks(client: Client, task: Callable[..., list[Any]], chunks: list[list[int | str]],
                **arguments: Any) -> list[Any]:
    """One task per chunk, given the same keyword arguments; the results of all, joined in
    chunk order. The first task to fail for good cancels the others."""
    # The arguments bound to the function go to the cluster once, not with every task.
    futures = client.map(functools.partial(task, **arguments), chunks, retries=RETRIES,
                         pure=False)
    chunk_of = dict(zip(futures, chunks))
    try:
        for future in as_completed(futures):
            if future.status == "error":
                failure = future.exception()
                raise SeriesTaskError(chunk_of[future], failure) from failure
    except BaseException:
        client.cancel(futures)
        raise
    return [result for part in client.gather(futures) for result in part]


def _solve_chunk(instances: list[int | str], *,
                 time_limit: float | None) -> list[dict[str, Any]]:
    return [uflgen.solve(instance if isinstance(instance, int) else uflgen.generate(instance),
                         time_limit=time_limit) for instance in instances]


def _generate_chunk(instances: list[int | str], *, folder: str | bytes,
                    format: str) -> list[tuple[str, list[int]]]:
    return _core.write_series_files(folder, instances, format)


def _codes_text(codes: Sequence[int | str]) -> str:
    if not all(isinstance(code, int) for code in codes):
        return ", ".join(str(code) if isinstance(code, str) else f"code {code}"
                         for code in codes)
    if len(codes) == 1:
        return f"code {codes[0]}"
    if list(codes) == list(range(codes[0], codes[0] + len(codes))):
        return f"codes {codes[0]}..{codes[-1]}"
    return "codes " + ", ".join(map(str, codes))


