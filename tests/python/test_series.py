"""The series core as the package calls it: code items, the files of a series and their warnings,
and the names in the way of a file, held against uflgen-cli."""

import os
import re
import subprocess

import pytest

import names_in_the_way
import uflgen
from uflgen import _core

# A bare ".." is no code item: it names the parent folder, which the commands read as a file.
ITEMS = ["331", "$14B", "0x10..0x12", "-3..-1", "2147483646..2147483647", "$FFFFFFFF",
         "5..1", "1..x", "x..1", "1 ", "x", "1..2..3", "..5", "-1..-3", "4294967296",
         "-1..$100000000"]


@pytest.mark.parametrize("item", ITEMS)
def test_code_items_read_as_uflgen_cli_reads_them(cli, tmp_path, item):
    # In an empty folder, where no item names a file, which uflgen-cli would read instead; it
    # says so of a bad item.
    shown = subprocess.run([cli, "stats", item], capture_output=True, text=True, cwd=tmp_path)
    try:
        codes = list(_core.code_range(item))
    except ValueError as error:
        assert shown.returncode == 2
        assert shown.stderr == f"uflgen-cli: {error}, and no instance file has that name\n"
        return
    assert shown.returncode == 0, shown.stderr
    assert codes == [int(code) for code in re.findall(r"^code (-?\d+):", shown.stdout, re.M)]


SERIES_CODES = [331, -1, 32, 2147483647, -2147483648]


@pytest.mark.parametrize("format", uflgen.FORMATS)
def test_a_series_has_the_files_and_warnings_of_uflgen_cli(format, cli, tmp_path):
    expected, written = tmp_path / "cli", tmp_path / "module"
    expected.mkdir()
    written.mkdir()
    done = subprocess.run([cli, "generate", *map(str, SERIES_CODES), "-o", expected,
                           "--format", format], check=True, capture_output=True, text=True)
    files = _core.write_series_files(str(written), SERIES_CODES, format)
    extension = uflgen.FORMATS[format][0]
    assert [path for path, _ in files] == [str(written / f"{code}{extension}")
                                           for code in SERIES_CODES]
    assert [_core.series_file_name(code, format) for code in SERIES_CODES] == [
        f"{code}{extension}" for code in SERIES_CODES]
    assert sorted(os.listdir(written)) == sorted(os.listdir(expected))
    for name in os.listdir(expected):
        assert (written / name).read_bytes() == (expected / name).read_bytes(), name
    infeasible = [(code, unserved) for code, (_, unserved) in zip(SERIES_CODES, files)
                  if unserved]
    assert infeasible == [(32, [90])]
    warning = _core.infeasible_series_warning(infeasible, len(SERIES_CODES))
    assert warning == "code 32: client 90 is served by no facility; the instance is infeasible"
    assert done.stderr == f"uflgen-cli: warning: {warning}\n"


# 32, 93, 251 and 340 are among the infeasible codes of 0..2000.
@pytest.mark.parametrize(("codes", "warning"), [
    ("0..100", "2 of the 101 instances are infeasible, a client of each served by no facility: "
               "code 32, code 93"),
    ("0..2000", r"\d+ of the 2001 instances are infeasible, a client of each served by no "
                r"facility: code 32, code 93, code 251, code \d+, code \d+ and \d+ more"),
])
def test_a_series_warns_once_of_its_infeasible_instances_as_uflgen_cli(cli, tmp_path, codes,
                                                                        warning):
    done = subprocess.run([cli, "generate", codes, "--jobs", "2"], cwd=tmp_path, check=True,
                          capture_output=True, text=True)
    assert re.fullmatch(f"uflgen-cli: warning: {warning}\n", done.stderr), done.stderr
    first, last = map(int, codes.split(".."))
    series = range(first, last + 1)
    infeasible = [(code, list(uflgen.stats(code).unserved_clients)) for code in series
                  if not uflgen.stats(code).feasible]
    assert done.stderr == (
        f"uflgen-cli: warning: {_core.infeasible_series_warning(infeasible, len(series))}\n")


# On one thread uflgen-cli stops at the file in the way, as the module does.
@pytest.mark.parametrize("case", names_in_the_way.CASES, ids=names_in_the_way.IDS)
def test_a_name_in_the_way_is_a_failed_file_as_for_uflgen_cli(case, cli, tmp_path):
    for front_end in ("cli", "module"):
        folder = tmp_path / front_end
        folder.mkdir()
        names_in_the_way.place(case, folder / "5.txt")
        entries = set(os.listdir(folder))
        if front_end == "cli":
            done = subprocess.run([cli, "generate", "4..6", "--jobs", "1"], cwd=folder,
                                  capture_output=True, text=True)
            failure = done.stderr if done.returncode else None
        else:
            try:
                _core.write_series_files(str(folder), [4, 5, 6], "native")
                failure = None
            except OSError as error:
                assert type(error) is type(OSError(names_in_the_way.error_number(case), ""))
                assert (error.errno, error.filename) == (names_in_the_way.error_number(case),
                                                         str(folder / "5.txt"))
                failure = f"uflgen-cli: code 5: cannot write './5.txt': {error.strerror}\n"
        if case["replaced"]:
            assert failure is None
            assert set(os.listdir(folder)) == entries | {"4.txt", "6.txt"}
        else:
            assert failure == f"uflgen-cli: code 5: cannot write './5.txt': {case['reason']}\n"
            assert set(os.listdir(folder)) == entries | {"4.txt"}
        names_in_the_way.expect_after_the_write(case, folder / "5.txt",
                                                uflgen.instance_text(5).encode("ascii"))


def test_a_folder_that_cannot_be_written_into_is_refused(tmp_path):
    with pytest.raises(ValueError, match="output folder '.*' does not exist"):
        _core.write_series_files(str(tmp_path / "missing"), [1], "native")


@pytest.mark.parametrize(("value", "error"), [
    (2**31, "instance code 2147483648 is outside the signed 32-bit range "
            "-2147483648 .. 2147483647"),
    (-2**31 - 1, "instance code -2147483649 is outside the signed 32-bit range "
                 "-2147483648 .. 2147483647"),
])
def test_a_code_outside_32_bits_is_refused_before_anything_is_written(value, error, tmp_path):
    with pytest.raises(OverflowError, match=error):
        _core.checked_code(value)
    with pytest.raises(OverflowError, match=error):
        _core.write_series_files(str(tmp_path), [1, value], "native")
    assert os.listdir(tmp_path) == []
