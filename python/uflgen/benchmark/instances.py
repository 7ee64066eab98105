"""The instances of a benchmark and every question put to uflgen about them.

This is the one module that calls the uflgen extension about instances: telling the words of the
command line apart, reading an instance file, writing a code's or a family's instance in a format,
the cost of an open set, the proven optimum. All of them release the GIL while they work. An
instance goes to a worker of a cluster as the bytes of its file and a few facts (ShippedInstance),
from which the worker makes it again (LandedInstance).
"""

from __future__ import annotations

import abc
import dataclasses
import hashlib
import os
import stat
from pathlib import Path

import uflgen

from .._core import (classify_instance_word, file_stem, instance_sizes, series_file_name,
                     shard_bounds, write_whole)
from .names import repeated
from .optima import Optimum
from .results_file import BOUND

FORMAT_TEXTS = {name: text for name, (_, text) in uflgen.FORMATS.items()}

Value = int | float

#: What the module's solve and evaluate take for an instance of a code or a family: an int code,
#: or the canonical name of a family's instance.
Entry = int | str


class Instance(abc.ABC):
    """One instance of the series, under the name the tables give it."""

    def __init__(self, name: str, facility_count: int, stem: str | None = None) -> None:
        self.name = name
        # Of safe characters alone, for the names of its logs: a family's canonical name holds
        # commas, colons and dots.
        self.stem = name if stem is None else stem
        self.facility_count = facility_count
        # The size and digest of the file in each format, as first made: what the copy in the
        # folder is checked against before and after every run, without making it again.
        self._fingerprints: dict[str, tuple[int, bytes]] = {}

    @abc.abstractmethod
    def file_name(self, format_name: str) -> str:
        """The name of the instance's file in the folder that the solvers read."""

    @abc.abstractmethod
    def _make_file_bytes(self, format_name: str) -> bytes:
        """The bytes of that file, made anew."""

    @abc.abstractmethod
    def _subject(self) -> int | uflgen.Instance:
        """What uflgen's solve and evaluate take for the instance."""

    def file_bytes(self, format_name: str) -> bytes:
        """The bytes of that file."""
        data = self._make_file_bytes(format_name)
        self._fingerprints[format_name] = len(data), _digest(data)
        return data

    def file_holds_it(self, path: Path, format_name: str) -> bool:
        """Whether ``path`` is a regular file of exactly the bytes of the instance's file."""
        if format_name not in self._fingerprints:
            self.file_bytes(format_name)
        size, digest = self._fingerprints[format_name]
        return _file_digest(path, size) == digest

    def keep_file(self, folder: Path, format_name: str) -> Path:
        """Make the instance's file in ``folder`` hold exactly its bytes; return its path.

        A solver may change, replace or delete the file it is given, so this comes before and
        after every run: the next run, and a rerun into the folder, get the instance that is
        judged. A file that holds it already is left as it is; any other is replaced whole, as a
        new file, so that it is never seen cut short and a solver's permission bits go too.
        """
        path = folder / self.file_name(format_name)
        # Made here when nothing has made it yet; else only when the file needs it.
        data = None if format_name in self._fingerprints else self.file_bytes(format_name)
        if not self.file_holds_it(path, format_name):
            write_whole(str(path), data if data is not None else self.file_bytes(format_name),
                        fresh=True)
        return path

    def shipped(self, format_name: str) -> tuple[ShippedInstance, bytes]:
        """What a worker needs to make the instance again: the facts and its file's bytes."""
        data = self.file_bytes(format_name)
        return ShippedInstance(self.name, self.file_name(format_name),
                               self._fingerprints[format_name][1].hex(), self._entry()), data

    def _entry(self) -> Entry | None:
        """The entry of a code's or a family's instance; None for an instance file."""
        return None

    def cost(self, open_facilities: frozenset[int]) -> Value | None:
        """The fixed costs of the open facilities plus each client's cheapest open facility;
        None when some client has none at a finite cost."""
        return uflgen.evaluate(self._subject(), sorted(open_facilities))["value"]

    def optimum(self, jobs: int, time_limit: float) -> Optimum:
        """The optimum proven on ``jobs`` threads, None for an infeasible instance; or, when
        the proof takes more than ``time_limit`` seconds, the best bound where it stopped."""
        facts = uflgen.solve(self._subject(), time_limit=time_limit, jobs=jobs)
        if facts["status"] == "infeasible":
            return Optimum(None)
        # A proof stopped just as its bound reached the best value has proven it all the same.
        if facts["status"] == "optimal" or facts["value"] == facts["lower_bound"]:
            return Optimum(facts["value"])
        return Optimum(facts["lower_bound"], BOUND)


class CodeInstance(Instance):
    """The instance of a code, named by the code in decimal, or of a family, named by its
    canonical name ("uniform,n=250,fixed=100..200:1"), and written in the format asked.

    A family's instance is made anew each time it is asked for, so that a long series of large
    ones does not keep them all.
    """

    def __init__(self, entry: Entry) -> None:
        super().__init__(str(entry), instance_sizes(entry)[0], file_stem(entry))
        self._code_entry = entry

    def file_name(self, format_name: str) -> str:
        return series_file_name(self._code_entry, format_name)

    def _make_file_bytes(self, format_name: str) -> bytes:
        return FORMAT_TEXTS[format_name](self._subject()).encode("ascii")

    def _subject(self) -> int | uflgen.Instance:
        return _subject_of(self._code_entry)

    def _entry(self) -> Entry | None:
        return self._code_entry


def _subject_of(entry: Entry) -> int | uflgen.Instance:
    return entry if isinstance(entry, int) else uflgen.generate(entry)


class FileInstance(Instance):
    """An instance file, named by its file name without the extension.

    The module writes only codes' instances in the formats, so the file is given to the solvers
    as it is, whatever the format asked. Its bytes are taken once, beside the instance read, so
    that the solvers get the instance judged even if the file changes while the benchmark runs.
    """

    def __init__(self, path: Path) -> None:
        read = uflgen.read_instance(path)
        super().__init__(path.stem, read.facility_count)
        self._read = read
        self._path = path
        try:
            self._bytes = path.read_bytes()
        except OSError as error:
            raise type(error)(error.errno, f"cannot read '{path}': {error.strerror}") from None

    def file_name(self, format_name: str) -> str:
        return self._path.name

    def _make_file_bytes(self, format_name: str) -> bytes:
        return self._bytes

    def _subject(self) -> int | uflgen.Instance:
        return self._read


@dataclasses.dataclass(frozen=True)
class ShippedInstance:
    """The facts of an instance that a worker of a cluster makes it again from, beside the bytes
    of its file, which go to the cluster once, as data of their own named by their digest."""
    name: str
    file_name: str
    #: The SHA-256 of the file's bytes, in hexadecimal.
    digest: str
    #: The entry of a code's or a family's instance, which the worker costs answers by; None for
    #: an instance file, which the worker reads.
    entry: Entry | None


class LandedInstance(Instance):
    """An instance on a worker, made from the bytes of its file, which it writes into ``folder``
    as it comes: the instance of the client, under the same name and with the same file."""

    def __init__(self, shipped: ShippedInstance, data: bytes, folder: Path) -> None:
        self._file_name = shipped.file_name
        self._data = data
        self._code_entry = shipped.entry
        path = folder / shipped.file_name
        write_whole(str(path), data, fresh=True)
        if shipped.entry is None:
            self._read = uflgen.read_instance(path)
            super().__init__(shipped.name, self._read.facility_count)
        else:
            super().__init__(shipped.name, instance_sizes(shipped.entry)[0],
                             file_stem(shipped.entry))

    def file_name(self, format_name: str) -> str:
        return self._file_name

    def _make_file_bytes(self, format_name: str) -> bytes:
        return self._data

    def _subject(self) -> int | uflgen.Instance:
        return self._read if self._code_entry is None else _subject_of(self._code_entry)

    def _entry(self) -> Entry | None:
        return self._code_entry


def _named_items(items: list[str]) -> list[Entry | Path]:
    """The instances the items name, in order, each the entry of a code's or a family's instance
    or the path of an instance file, as uflgen-cli tells its words apart; raise ValueError for an
    item that is neither."""
    named: list[Entry | Path] = []
    for item in items:
        _, entries = classify_instance_word(item)
        if entries is None and not os.path.lexists(item):
            # A path to nothing, which its reader names, before the whole list is looked at.
            _instance(Path(item))
        named.extend([Path(item)] if entries is None else entries)
    return named


def _name(item: Entry | Path) -> str:
    # The name that CodeInstance and FileInstance take, known before a file is read.
    return item.stem if isinstance(item, Path) else str(item)


def _instance(item: Entry | Path) -> Instance:
    if not isinstance(item, Path):
        return CodeInstance(item)
    try:
        return FileInstance(item)
    except OSError as error:
        # The reader says what it could not do and why.
        raise ValueError(error.strerror) from None


def series_instances(items: list[str],
                     shard: tuple[int, int] | None = None) -> tuple[list[str], list[Instance]]:
    """The names of all the instances of the items, in order, and the instances of the part
    ``shard`` = (K, N) of them as uflgen-cli's --shard K/N cuts the list, all of them without a
    shard. Only the part's files are read.

    Raises ValueError for a bad item, a name twice in the whole list, a file of the part that
    cannot be read, or more parts than instances.
    """
    named = _named_items(items)
    names = [_name(item) for item in named]
    twice = repeated(names)
    if twice:
        raise ValueError(f"more than one instance is named {', '.join(twice)}: the tables "
                         "need one name per instance")
    begin, end = (0, len(named)) if shard is None else shard_bounds(len(named), *shard)
    return names, [_instance(item) for item in named[begin:end]]


def check_kept_instances(folder: Path, instances: list[Instance], format_name: str) -> None:
    """Raise ValueError when ``folder``, used before, holds another instance under the name of
    one of ``instances``: its results and optima belong to that other instance."""
    for instance in instances:
        kept = folder / instance.file_name(format_name)
        if kept.exists() and not instance.file_holds_it(kept, format_name):
            raise ValueError(f"'{kept}' holds another instance than the one named "
                             f"{instance.name} now, and the results and optima kept beside it "
                             "are that one's: use a new folder")


def _digest(data: bytes) -> bytes:
    return hashlib.sha256(data).digest()


def _file_digest(path: Path, size: int) -> bytes | None:
    """The digest of the bytes of ``path`` when it is a regular file of ``size`` bytes; None when
    it is missing, cannot be read, has another size or is something else, such as a pipe, which
    is opened without waiting for a writer."""
    try:
        descriptor = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_CLOEXEC)
    except OSError:
        return None
    try:
        facts = os.fstat(descriptor)
        if not stat.S_ISREG(facts.st_mode) or facts.st_size != size:
            return None
        with open(descriptor, "rb", closefd=False) as file:
            return _digest(file.read())
    finally:
        os.close(descriptor)

