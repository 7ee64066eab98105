"""The files the benchmark reads and keeps, which must be regular files where they exist.

A named pipe in the place of one, made by mistake or on purpose, would hold the benchmark for ever
as it opens it to read or write, before or after all the runs; a device would give or take what
no file holds, /dev/zero all the memory there is. They are looked at once, before anything runs
and before the folder is locked.
"""

from __future__ import annotations

import os
import stat
from pathlib import Path
from typing import Iterable

#: The folder of the runs' logs, a folder per solver (and per seed) of files.
LOGS = "logs"


def _kind(mode: int) -> str:
    return ("a named pipe" if stat.S_ISFIFO(mode) else "a character device" if stat.S_ISCHR(mode)
            else "a block device" if stat.S_ISBLK(mode) else "a socket" if stat.S_ISSOCK(mode)
            else "a folder" if stat.S_ISDIR(mode) else "not a regular file")


def check_regular_file(path: Path) -> None:
    """Raise ValueError when ``path`` is there but is no regular file (a missing one is left to
    whoever opens it); OSError when it cannot be looked at."""
    try:
        mode = os.stat(path).st_mode
    except FileNotFoundError:
        return
    if not stat.S_ISREG(mode):
        raise ValueError(f"'{path}' is {_kind(mode)}, not a regular file")


def check_folder_files(folder: Path, names: Iterable[str]) -> None:
    """Raise ValueError naming the first of ``names`` in ``folder``, or of the files under its
    logs, that is there but is no regular file; OSError when the folder cannot be looked at."""
    paths = [folder / name for name in names]
    paths += [Path(place) / name for place, _, files in os.walk(folder / LOGS) for name in files]
    for path in paths:
        try:
            check_regular_file(path)
        except ValueError as error:
            raise ValueError(f"{error}, where the benchmark keeps one of its files: remove it, "
                             "or use a new folder") from None
