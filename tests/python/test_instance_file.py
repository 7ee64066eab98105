"""uflgen.write_instance and uflgen.instance_text give the program's bytes, and a file that
cannot be written raises InOutError with the program's code and message."""

import errno
import os
import pathlib
import pickle
import subprocess
import sys
import tempfile

import pytest

import uflgen

CODES = [331, 0, 1, -1, 2147483647, -2147483648, 123456789]

NOBODY = 65534

HEADER = b"    i    j  g[ij]  -  Facility,  Client, Transportation cost\r\n"


def program_bytes(writer, code, folder):
    path = folder / f"program-{code}.txt"
    subprocess.run([writer, str(code), str(path)], check=True)
    return path.read_bytes()


@pytest.mark.parametrize("code", CODES)
def test_module_writes_the_programs_bytes(code, tmp_path, program_writer):
    expected = program_bytes(program_writer, code, tmp_path)
    written = tmp_path / "module.txt"
    uflgen.write_instance(written, code)
    assert written.read_bytes() == expected
    assert uflgen.instance_text(code).encode("ascii") == expected


def test_instance_331_has_the_known_lines():
    text = uflgen.instance_text(331).encode("ascii")
    assert len(text) == 16064
    assert text.startswith(HEADER + b"    1    4   1\r\n    1    8   0\r\n")
    assert text.endswith(b"  100   90   0\r\n\r\n")


@pytest.mark.parametrize("as_path", [str, pathlib.Path, os.fsencode], ids=["str", "Path", "bytes"])
def test_every_kind_of_path_is_written(as_path, tmp_path):
    target = tmp_path / "instance.txt"
    uflgen.write_instance(as_path(target), 331)
    assert target.read_bytes() == uflgen.instance_text(331).encode("ascii")


def test_a_code_outside_32_bits_touches_no_file(tmp_path):
    target = tmp_path / "existing.txt"
    target.write_bytes(b"keep me\r\n")
    with pytest.raises(OverflowError):
        uflgen.write_instance(target, 2147483648)
    assert target.read_bytes() == b"keep me\r\n"


def missing_folder(folder):
    return folder / "missing" / "x.txt"


def path_through_a_file(folder):
    (folder / "plain").write_text("x")
    return folder / "plain" / "x.txt"


def read_only_file(folder):
    target = folder / "read-only.txt"
    target.write_text("keep me")
    target.chmod(0o444)
    return target


FAILURES = [
    (missing_folder, 3, "Invalid filename", FileNotFoundError, errno.ENOENT),
    (path_through_a_file, 3, "Invalid filename", NotADirectoryError, errno.ENOTDIR),
    (lambda folder: folder, 21, "I/O error 21", IsADirectoryError, errno.EISDIR),
    (lambda folder: pathlib.Path("/dev/full"), 28, "I/O error 28", OSError, errno.ENOSPC),
    (read_only_file, 5, "File access denied", PermissionError, errno.EACCES),
]


def write_as_nobody(target):
    """Writes in a child process that drops root, since permission bits do not bind root; the
    child hands the raised exception back pickled."""
    reading, writing = os.pipe()
    child = os.fork()
    if child == 0:
        os.close(reading)
        try:
            if os.geteuid() == 0:
                os.setgroups([])
                os.setgid(NOBODY)
                os.setuid(NOBODY)
            uflgen.write_instance(target, 331)
            outcome = None
        except BaseException as error:  # everything goes back to the test
            outcome = error
        os.write(writing, pickle.dumps(outcome))
        os._exit(0)
    os.close(writing)
    with os.fdopen(reading, "rb") as channel:
        outcome = pickle.loads(channel.read())
    os.waitpid(child, 0)
    if outcome is not None:
        raise outcome


@pytest.fixture
def open_folder():
    """A folder that nobody can reach and write, unlike pytest's own below a private one."""
    with tempfile.TemporaryDirectory() as folder:
        os.chmod(folder, 0o777)
        yield pathlib.Path(folder)


@pytest.mark.parametrize(("target", "code", "message", "builtin", "number"), FAILURES,
                         ids=["missing folder", "path through a file", "a folder", "full disk",
                              "read-only file"])
def test_failure_raises_in_out_error_with_code_and_message(target, code, message, builtin,
                                                          number, open_folder):
    path = target(open_folder)
    with pytest.raises(uflgen.InOutError) as raised:
        write_as_nobody(path)
    error = raised.value
    assert isinstance(error, builtin)
    assert (error.code, error.message, str(error)) == (code, message, f"{message}: {str(path)!r}")
    assert (error.errno, error.strerror, error.filename) == (number, os.strerror(number), str(path))
    # Worker processes hand their exceptions back pickled.
    unpickled = pickle.loads(pickle.dumps(error))
    assert isinstance(unpickled, (uflgen.InOutError, builtin))
    assert (unpickled.code, unpickled.message, str(unpickled), unpickled.errno,
            unpickled.filename) == (code, message, str(error), number, str(path))


@pytest.mark.parametrize("as_path", [str, pathlib.Path, os.fsencode], ids=["str", "Path", "bytes"])
def test_the_error_names_the_file_as_python_does(as_path, tmp_path):
    target = tmp_path / "missing" / "x.txt"
    with pytest.raises(FileNotFoundError) as raised:
        uflgen.write_instance(as_path(target), 331)
    assert raised.value.filename == os.fspath(as_path(target))


def test_without_numpy_the_import_fails_at_once_with_a_hint():
    hidden = "import sys; sys.modules['numpy'] = None; import uflgen"
    run = subprocess.run([sys.executable, "-c", hidden], capture_output=True, text=True)
    assert run.returncode != 0
    assert "ImportError: uflgen needs numpy" in run.stderr
