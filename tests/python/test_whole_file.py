"""The whole-or-nothing writes of uflgen's series, as the package makes them: a file replaced keeps
its permission bits, a file the user may not write is refused, what is no regular file is not
replaced, and a failure part-way leaves the old file and no temporary behind; a fresh write
replaces anything but a folder with a new file. The C++ tests run each case through named
temporaries too, which file systems without unnamed files get."""

import os
import resource
import signal
import subprocess
import sys
import tempfile

import pytest

import names_in_the_way
from uflgen._core import write_whole


def current_umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


def test_a_new_file_has_the_bits_of_the_umask(tmp_path):
    target = tmp_path / "5.txt"
    write_whole(str(target), b"five\r\n")
    assert target.read_bytes() == b"five\r\n"
    assert os.stat(target).st_mode & 0o7777 == 0o666 & ~current_umask()
    assert os.listdir(tmp_path) == ["5.txt"]


@pytest.mark.parametrize("mode", [0o640, 0o600, 0o664, 0o604])
def test_a_replaced_file_keeps_its_permission_bits(mode, tmp_path):
    target = tmp_path / "5.txt"
    target.write_bytes(b"an older and longer text\r\n")
    os.chmod(target, mode)
    write_whole(str(target), b"five\r\n")
    assert target.read_bytes() == b"five\r\n"
    assert os.stat(target).st_mode & 0o7777 == mode
    assert os.listdir(tmp_path) == ["5.txt"]


@pytest.mark.parametrize("case", names_in_the_way.CASES, ids=names_in_the_way.IDS)
def test_only_a_regular_file_at_the_name_is_replaced(case, tmp_path):
    target = tmp_path / "5.txt"
    names_in_the_way.place(case, target)
    entries = sorted(os.listdir(tmp_path))
    if case["replaced"]:
        write_whole(str(target), b"five\r\n")
    else:
        with pytest.raises(OSError) as raised:
            write_whole(str(target), b"five\r\n")
        number = names_in_the_way.error_number(case)
        # The built-in subclass of the number: IsADirectoryError, FileExistsError.
        assert type(raised.value) is type(OSError(number, ""))
        assert (raised.value.errno, raised.value.strerror, raised.value.filename) == (
            number, case["reason"], str(target))
    names_in_the_way.expect_after_the_write(case, target, b"five\r\n")
    assert sorted(os.listdir(tmp_path)) == entries


def make_locked_file(path):
    path.write_bytes(b"an older and longer text\r\n")
    os.chmod(path, 0o400)


def make_link(path):
    os.symlink(path.with_name("target"), path)


def make_pipe(path):
    os.mkfifo(path)


@pytest.mark.parametrize("make", [make_locked_file, make_link, make_pipe],
                         ids=["a locked file", "a link", "a pipe"])
def test_a_fresh_write_puts_a_new_file_in_place_of_anything_but_a_folder(make, tmp_path):
    (tmp_path / "target").write_bytes(b"the link's target\n")
    target = tmp_path / "5.txt"
    make(target)
    write_whole(str(target), b"five\r\n", fresh=True)
    assert target.is_file() and not target.is_symlink()
    assert target.read_bytes() == b"five\r\n"
    assert os.stat(target).st_mode & 0o7777 == 0o666 & ~current_umask()
    assert (tmp_path / "target").read_bytes() == b"the link's target\n"
    assert sorted(os.listdir(tmp_path)) == ["5.txt", "target"]


def test_a_fresh_write_does_not_replace_a_folder(tmp_path):
    target = tmp_path / "5.txt"
    target.mkdir()
    with pytest.raises(IsADirectoryError) as raised:
        write_whole(str(target), b"five\r\n", fresh=True)
    assert raised.value.filename == str(target)
    assert os.listdir(tmp_path) == ["5.txt"]


# Run in a child process, where it may meet a file-size limit and drop root; root is dropped
# after the import, since nobody may not be able to reach the build folder.
WRITER = """
import os
import sys
from uflgen._core import write_whole
if sys.argv[3] == "nobody":
    os.setgroups([])
    os.setgid(65534)
    os.setuid(65534)
try:
    write_whole(sys.argv[1], b"x" * int(sys.argv[2]))
except OSError as error:
    print(type(error).__name__, error.errno, error.filename)
"""


def run_writer(target, size, *, file_size_limit=None, as_nobody=False):
    def limit():
        if file_size_limit is not None:
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

    user = "nobody" if as_nobody and os.geteuid() == 0 else "self"
    done = subprocess.run([sys.executable, "-c", WRITER, str(target), str(size), user],
                          preexec_fn=limit, capture_output=True, text=True, check=True)
    return done.stdout


def test_a_failure_part_way_leaves_the_old_file_and_no_temporary(tmp_path):
    target = tmp_path / "5.txt"
    target.write_bytes(b"old\r\n")
    assert run_writer(target, 100_000, file_size_limit=50_000) == f"OSError 27 {target}\n"
    assert target.read_bytes() == b"old\r\n"
    assert os.listdir(tmp_path) == ["5.txt"]


def test_a_file_the_user_may_not_write_is_refused():
    # The folder is open to everyone, so only the file's own bits forbid the write. They do not
    # bind root, so a writer started by root runs as nobody.
    folder = tempfile.mkdtemp()
    try:
        os.chmod(folder, 0o777)
        target = os.path.join(folder, "5.txt")
        with open(target, "wb") as file:
            file.write(b"keep me\r\n")
        os.chmod(target, 0o444)
        assert run_writer(target, 10, as_nobody=True) == f"PermissionError 13 {target}\n"
        with open(target, "rb") as file:
            assert file.read() == b"keep me\r\n"
        assert os.listdir(folder) == ["5.txt"]
    finally:
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)
