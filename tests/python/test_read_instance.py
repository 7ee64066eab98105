"""uflgen.read_instance: OR-Library's files and native ones, exactly, and the errors of bad ones."""

import json
import os
import subprocess
import threading
import warnings

import pytest

import uflgen

from data_folder import DATA

CAP71 = DATA / "orlib" / "cap71.txt"


def test_cap71_is_read_exactly_and_solved_to_its_published_optimum(cli):
    instance = uflgen.read_instance(CAP71)
    assert (instance.facility_count, instance.client_count, instance.decimals) == (16, 50, 4)
    assert instance.path == str(CAP71)
    assert instance.fixed_costs[0] == 75_000_000  # 7500.
    assert instance.costs[0, 0] == 67_397_250  # 6739.72500
    facts = uflgen.solve(instance)
    assert facts["value"] == 932615.75
    line = subprocess.run([cli, "solve", str(CAP71), "--json"], check=True,
                          capture_output=True, text=True).stdout
    expected = json.loads(line)
    assert {**facts, "seconds": None} == {**expected, "seconds": None}


def test_a_native_file_lists_its_pairs_and_takes_a_fixed_cost(tmp_path):
    path = tmp_path / "two.txt"
    path.write_bytes(b"    i    j  g[ij]\r\n    1    4   1\r\n  101    2 2.5\r\n\r\n")
    instance = uflgen.read_instance(path, fixed_cost="12.25")
    assert (instance.facility_count, instance.client_count, instance.decimals) == (101, 100, 2)
    assert set(instance.fixed_costs.tolist()) == {1225}
    assert instance.costs[0, 3] == 100 and instance.costs[100, 1] == 250
    assert instance.costs[0, 0] == uflgen.UNAVAILABLE
    # The decimals are those the costs need: one, for 2.5.
    assert uflgen.read_instance(path, format="native", fixed_cost=7).fixed_costs[0] == 70


@pytest.mark.parametrize("text, arguments, error, message", [
    ("2 2\n10 1.5\n10 x\n", {}, ValueError,
     r"bad\.txt:3: expected the fixed cost of facility 2 \(a decimal"),
    ("1 1\n100 3000\n1\n4\n", {"fixed_cost": 5}, ValueError, "native files only"),
    ("1 1\n100 3000\n1\n4\n", {"format": "lp"}, ValueError,
     "format must be .*: lp is a format uflgen writes for solvers but does not read"),
    ("1 1\n100 3000\n1\n99999999999999999\n1 1\n", {}, ValueError, "end of the file"),
])
def test_a_bad_file_raises_naming_the_line(tmp_path, text, arguments, error, message):
    path = tmp_path / "bad.txt"
    path.write_text(text)
    with pytest.raises(error, match=message):
        uflgen.read_instance(path, **arguments)


def test_a_table_file_and_format_names_in_any_case(tmp_path):
    path = tmp_path / "table.txt"
    path.write_text("FILE: two.txt\n2 3 0\n1 7500 1 2 3\n2 12.5 4 5 6.25\n")
    instance = uflgen.read_instance(path)
    assert (instance.facility_count, instance.client_count, instance.decimals) == (2, 3, 2)
    assert instance.fixed_costs.tolist() == [750000, 1250]
    assert instance.costs.tolist() == [[100, 200, 300], [400, 500, 625]]
    assert uflgen.read_instance(path, format="TABLE").fixed_costs.tolist() == [750000, 1250]


def test_a_native_file_read_as_100_by_100_without_saying_so_warns(tmp_path):
    path = tmp_path / "three.txt"
    path.write_text("i j g[ij]\n1 1 2\n3 3 1\n")
    with pytest.warns(UserWarning, match=r"three\.txt: read as 100 facilities by 100 clients"):
        instance = uflgen.read_instance(path)
    assert (instance.facility_count, instance.client_count) == (100, 100)
    stated = tmp_path / "stated.txt"
    stated.write_text("i j g[ij]; 3 facilities, 3 clients\n1 1 2\n3 3 1\n")
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert uflgen.read_instance(stated).client_count == 3


def test_a_named_pipe_is_refused_without_waiting_on_it(tmp_path):
    pipe = tmp_path / "pipe.txt"
    os.mkfifo(pipe)
    raised = []

    def read():
        try:
            uflgen.read_instance(pipe)
        except ValueError as error:
            raised.append(str(error))

    # The wait only keeps a blocked read from holding up the suite.
    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    reader.join(60)
    assert not reader.is_alive(), "read_instance waits on the named pipe"
    assert raised == [f"{pipe}: a named pipe, not a regular file: instance files are read from "
                      "regular files only"]


def test_a_missing_file_raises_file_not_found(tmp_path):
    with pytest.raises(FileNotFoundError, match="cannot read"):
        uflgen.read_instance(tmp_path / "missing.txt")
