"""Files that appear whole or not at all, by the rules uflgen-cli generate writes its files by.

The bytes go to a temporary file in the target's folder, which then takes the target's name in
one step, so a failure part-way leaves no half-written file, and an existing file of that name
either stays as it was or is replaced by the complete new one. The temporary file is unnamed
(O_TMPFILE) where the file system has such files, so that not even a process killed part-way
leaves it behind; elsewhere (NFS, for one) it is a hidden file beside the target.

A replaced file keeps its permission bits. A file the user may not write is refused, although the
folder's permissions would let a rename replace it, and so is anything of that name that is no
regular file. A fresh write is for a file that only the program itself is meant to change, such as
the copy of an instance that uflgen-benchmark gives its solvers: it gets the bits of a new file and
replaces whatever is in its place but a folder, which a solver may have left there.
"""

from __future__ import annotations

import contextlib
import errno
import itertools
import os
import stat
from collections.abc import Callable

__all__ = ["write_whole"]

_counter = itertools.count(1)
# A file system without unnamed files says EOPNOTSUPP; a kernel that does not know them, EISDIR.
_WITHOUT_UNNAMED_FILES = (errno.EOPNOTSUPP, errno.EISDIR)


def write_whole(path: str, data: bytes, *, fresh: bool = False) -> None:
    """Create or replace the file ``path`` with exactly ``data``; with ``fresh``, as a new file
    whatever was in its place but a folder.

    Raises OSError naming ``path``; no temporary file is left then.
    """
    folder_path, name = os.path.split(path)
    try:
        folder = os.open(folder_path or ".", os.O_PATH | os.O_DIRECTORY | os.O_CLOEXEC)
        try:
            _Writer(folder, name).write(data, fresh)
        finally:
            os.close(folder)
    except OSError as error:
        raise type(error)(error.errno, error.strerror, path) from None


class _Writer:
    """One file of the folder, whose descriptor every call is relative to."""

    def __init__(self, folder: int, name: str) -> None:
        self.folder = folder
        self.name = name

    def write(self, data: bytes, fresh: bool) -> None:
        mode = None if fresh else self.mode_to_keep()
        try:
            descriptor = os.open(".", os.O_WRONLY | os.O_TMPFILE | os.O_CLOEXEC, 0o666,
                                 dir_fd=self.folder)
        except OSError as error:
            if error.errno not in _WITHOUT_UNNAMED_FILES:
                raise
            self.write_through_named(data, mode)
        else:
            self.write_through_unnamed(descriptor, data, mode)

    def mode_to_keep(self) -> int | None:
        try:
            existing = os.stat(self.name, dir_fd=self.folder)
        except FileNotFoundError:
            return None
        # A rename would put a regular file in place of a device or a pipe of that name.
        if stat.S_ISDIR(existing.st_mode):
            raise IsADirectoryError(errno.EISDIR, os.strerror(errno.EISDIR))
        if not stat.S_ISREG(existing.st_mode):
            raise FileExistsError(errno.EEXIST, "File exists and is no regular file")
        if not os.access(self.name, os.W_OK, dir_fd=self.folder):
            raise PermissionError(errno.EACCES, os.strerror(errno.EACCES))
        return stat.S_IMODE(existing.st_mode)

    def write_through_unnamed(self, descriptor: int, data: bytes, mode: int | None) -> None:
        # The unnamed file gets its name by a link, which refuses to replace a file; a file that
        # exists already is replaced through a named link to the same data and a rename. The
        # link is made while the descriptor is open, since the link names the file through it; a
        # failed close can mean lost data, so the name is taken back then.
        def link_to(name: str) -> None:
            os.link(f"/proc/self/fd/{descriptor}", name, dst_dir_fd=self.folder,
                    follow_symlinks=True)

        named = None
        try:
            with open(descriptor, "wb") as file:
                file.write(data)
                file.flush()
                if mode is not None:
                    os.fchmod(descriptor, mode)
                try:
                    link_to(self.name)
                    named = self.name
                except FileExistsError:
                    named = self.create_exclusively(link_to)
        except BaseException:
            self.remove(named)
            raise
        if named != self.name:
            self.replace(named)

    def write_through_named(self, data: bytes, mode: int | None) -> None:
        descriptors = []

        def create(name: str) -> None:
            flags = os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_CLOEXEC
            descriptors.append(os.open(name, flags, 0o666, dir_fd=self.folder))

        temporary = self.create_exclusively(create)
        try:
            with open(descriptors[0], "wb") as file:
                file.write(data)
                if mode is not None:
                    os.fchmod(file.fileno(), mode)
        except BaseException:
            self.remove(temporary)
            raise
        self.replace(temporary)

    def create_exclusively(self, create: Callable[[str], None]) -> str:
        """Give ``create`` fresh temporary names until one is free (another process or an old
        run may hold one), and return the name it took."""
        while True:
            temporary = f".{self.name}.part-{os.getpid()}-{next(_counter)}"
            try:
                create(temporary)
            except FileExistsError:
                continue
            return temporary

    def replace(self, temporary: str) -> None:
        try:
            os.replace(temporary, self.name, src_dir_fd=self.folder, dst_dir_fd=self.folder)
        except BaseException:
            self.remove(temporary)
            raise

    def remove(self, name: str | None) -> None:
        if name is not None:
            with contextlib.suppress(OSError):
                os.unlink(name, dir_fd=self.folder)
