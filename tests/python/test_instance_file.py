"""uflgen.write_instance and uflgen.instance_text give the program's bytes, and a file that
cannot be written raises InOutError with the program's code and message."""

import os
import pathlib
import pickle
import subprocess

import pytest

import uflgen

CODES = [331, 0, 1, -1, 2147483647, -2147483648, 123456789]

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


FAILURES = [
    (missing_folder, 3, "Invalid filename"),
    (path_through_a_file, 3, "Invalid filename"),
    (lambda folder: folder, 21, "I/O error 21"),
    (lambda folder: pathlib.Path("/dev/full"), 28, "I/O error 28"),
]


@pytest.mark.parametrize(("target", "code", "message"), FAILURES,
                         ids=["missing folder", "path through a file", "a folder", "full disk"])
def test_failure_raises_in_out_error_with_code_and_message(target, code, message, tmp_path):
    with pytest.raises(uflgen.InOutError) as raised:
        uflgen.write_instance(target(tmp_path), 331)
    error = raised.value
    assert isinstance(error, OSError)
    assert (error.code, str(error)) == (code, message)
    # Worker processes hand their exceptions back pickled.
    unpickled = pickle.loads(pickle.dumps(error))
    assert (type(unpickled), unpickled.code, str(unpickled)) == (uflgen.InOutError, code, message)
