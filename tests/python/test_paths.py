"""Every function of the module that takes a path: str, bytes and os.PathLike alike, names that
are not UTF-8 (bytes, or a str with the surrogates os.fsdecode makes of them), a NUL refused, and
solve and evaluate on an instance file's path."""

import os
import pathlib

import pytest

import uflgen
from uflgen import _core

# A name of bytes that UTF-8 cannot decode, as bytes and as the str that stands for it.
NOT_UTF8 = b"caf\xe9-\xff"
KINDS = {
    "str": os.fsdecode,
    "Path": lambda name: pathlib.Path(os.fsdecode(name)),
    "bytes": lambda name: name,
}


def named(folder, name, kind):
    return KINDS[kind](os.path.join(os.fsencode(folder), name))


def written_instance(path):
    uflgen.write_instance(path, 5)
    return uflgen.read_instance(path)


def solved_file(path):
    uflgen.write_instance(path, 5)
    return uflgen.solve(path)["file"], uflgen.evaluate(path, [1])["file"]


def written_whole(path):
    _core.write_whole(path, b"five\r\n")
    with open(path, "rb") as file:
        return file.read()


def series_in(folder):
    os.mkdir(folder)
    return _core.write_series_files(folder, [5], "native")


# Each function that takes a path, and what it gives back for the path it was given.
FUNCTIONS = {
    "write_instance and read_instance": (
        written_instance, lambda path, read: read.path == os.fsdecode(path)),
    "solve and evaluate": (
        solved_file, lambda path, files: files == (os.fsdecode(path), os.fsdecode(path))),
    "write_whole": (written_whole, lambda path, data: data == b"five\r\n"),
    "write_series_files": (
        series_in, lambda folder, files: files == [(os.path.join(os.fsdecode(folder), "5.txt"),
                                                    [])]),
}


@pytest.mark.parametrize("function", FUNCTIONS)
@pytest.mark.parametrize("kind", KINDS)
@pytest.mark.parametrize("name", [b"plain", NOT_UTF8], ids=["UTF-8", "not UTF-8"])
def test_every_path_function_takes_every_kind_of_path(tmp_path, function, kind, name):
    call, gave_back = FUNCTIONS[function]
    path = named(tmp_path, name, kind)
    assert gave_back(path, call(path))
    assert os.fsencode(name) in os.listdir(os.fsencode(tmp_path))


@pytest.mark.parametrize("call", [
    lambda path: uflgen.write_instance(path, 5),
    lambda path: uflgen.read_instance(path),
    lambda path: uflgen.solve(path),
    lambda path: uflgen.evaluate(path, [1]),
    lambda path: _core.write_whole(path, b""),
    lambda path: _core.write_series_files(path, [5], "native"),
], ids=["write_instance", "read_instance", "solve", "evaluate", "write_whole",
        "write_series_files"])
@pytest.mark.parametrize("path", ["a\0b.txt", b"a\0b.txt", pathlib.Path("a\0b.txt")],
                         ids=["str", "bytes", "Path"])
def test_a_nul_in_a_path_is_a_value_error_naming_the_path(tmp_path, monkeypatch, call, path):
    monkeypatch.chdir(tmp_path)
    with pytest.raises(ValueError) as raised:
        call(path)
    assert str(raised.value) == (
        f"path {os.fspath(path)!r} holds a NUL byte, which no file name can")
    assert os.listdir(tmp_path) == []


def test_errors_name_a_path_that_is_not_utf8_with_its_bytes_escaped(tmp_path):
    missing = os.path.join(os.fsencode(tmp_path), NOT_UTF8)
    shown = missing.decode("utf-8", "backslashreplace")
    with pytest.raises(FileNotFoundError) as raised:
        uflgen.read_instance(missing)
    assert f"cannot read '{shown}'" in str(raised.value)
    with pytest.raises(ValueError) as raised:
        _core.write_series_files(missing, [5], "native")
    assert str(raised.value) == f"output folder '{shown}' does not exist"
    with pytest.raises(uflgen.InOutError) as raised:
        uflgen.write_instance(os.path.join(missing, b"5.txt"), 5)
    assert str(raised.value) == f"Invalid filename: {os.path.join(missing, b'5.txt')!r}"


def test_solve_and_evaluate_read_a_path_as_read_instance_does(tmp_path, monkeypatch):
    path = tmp_path / "small.orlib"
    path.write_text("2 2\n10 1.5\n10 2.25\n1\n0.5 3\n1\n4 0.25\n")
    read = uflgen.read_instance(path)
    assert uflgen.solve(path) | {"seconds": 0} == uflgen.solve(read) | {"seconds": 0}
    assert uflgen.solve(str(path))["file"] == str(path)
    assert uflgen.evaluate(path, [1, 2]) == uflgen.evaluate(read, [1, 2])
    assert uflgen.evaluate(os.fsencode(path), [2])["value"] == 5.5
    # A str is a path, never a code: the file "331" is read, and a missing one says so.
    monkeypatch.chdir(tmp_path)
    with pytest.raises(FileNotFoundError, match="cannot read '331'"):
        uflgen.solve("331")
