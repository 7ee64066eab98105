"""The lock of a benchmark folder, so that one benchmark at a time runs into it: two at once
would make, and record, every run twice.

It is an flock on DIR/benchmark.lock, held while the benchmark runs. The system lets it go when
the process ends, however it ends, so a benchmark that was killed leaves no lock behind; the
descriptor is not inherited, so neither does a command that it started and that lives on.
"""

from __future__ import annotations

import fcntl
from pathlib import Path
from typing import IO

LOCK = "benchmark.lock"


class FolderBusy(Exception):
    """Another benchmark holds the folder."""


def lock_folder(folder: Path) -> IO[bytes]:
    """Lock ``folder``; return the open lock file, whose closing lets the lock go.

    Raises FolderBusy when another benchmark holds it, and OSError when it cannot be locked.
    """
    lock = open(folder / LOCK, "ab")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        lock.close()
        raise FolderBusy(f"another uflgen-benchmark is running into the folder '{folder}': "
                         "wait for it to end, or use another folder") from None
    except OSError:
        lock.close()
        raise
    return lock
