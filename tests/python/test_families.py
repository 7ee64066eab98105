"""Family instances in the module: generate, the Instance it gives in every function that takes
one, stats of names, the series of names, and the bad names, held against uflgen-cli."""

import json
import dataclasses
import os
import pathlib
import pickle
import subprocess

import numpy
import pytest

import uflgen
from uflgen import _core

# The worked example of the uniform family (docs/families.md): per facility its opening cost and
# its costs to clients 1 .. 4. By hand, facility 2 alone is the cheapest set: 1216 + 1481 + 1263
# + 1809 + 1031 = 6800.
EXAMPLE = "uniform,n=3,m=4:1"
EXAMPLE_FIXED = [1605, 1216, 1362]
EXAMPLE_COSTS = [[1136, 1538, 1369, 1986], [1481, 1263, 1809, 1031], [1798, 1286, 1621, 1030]]


def cli_output(cli, *arguments):
    return subprocess.run([cli, *map(str, arguments)], check=True,
                          capture_output=True).stdout.decode("ascii")


def test_generate_gives_the_worked_example_under_its_canonical_name():
    instance = uflgen.generate("uniform,m=4,n=3,cost=1000..2000:$1")
    assert (instance.facility_count, instance.client_count, instance.decimals) == (3, 4, 0)
    assert instance.fixed_costs.tolist() == EXAMPLE_FIXED
    assert instance.costs.tolist() == EXAMPLE_COSTS
    assert (instance.name, instance.path) == (EXAMPLE, None)
    facts = uflgen.solve(instance)
    assert (facts["name"], facts["code"], facts["value"], facts["open_facilities"]) == (
        EXAMPLE, 1, 6800, [2])
    assert list(facts)[:2] == ["name", "code"]
    assert uflgen.evaluate(instance, [1, 3])["value"] == 1605 + 1362 + 1136 + 1286 + 1369 + 1030
    # It travels to other processes with its name.
    copy = pickle.loads(pickle.dumps(instance))
    assert (copy.name, copy.costs.tolist()) == (EXAMPLE, EXAMPLE_COSTS)
    assert uflgen.solve(copy)["name"] == EXAMPLE


@pytest.mark.parametrize("name", [331, "331", "$14B", "standard:331", "standard,k=10:0x14b"])
def test_a_bare_code_generates_the_codes_own_instance(name):
    instance = uflgen.generate(name)
    matrix = uflgen.cost_matrix(331)
    expected = numpy.where(matrix == uflgen.INFINITE_COST, uflgen.UNAVAILABLE, matrix)
    assert numpy.array_equal(instance.costs, expected)
    assert instance.fixed_costs.tolist() == [uflgen.FIXED_COST] * uflgen.FACILITY_COUNT
    assert instance.name == "standard:331"
    # Named as the code in the records, as uflgen-cli names it.
    facts = uflgen.evaluate(instance, [6, 10])
    assert facts == uflgen.evaluate(331, [6, 10])
    assert "name" not in facts


@pytest.mark.parametrize(("name", "format"), [
    ("uniform,n=5,fixed=100..200:7", "orlib"), ("euclidean,n=4,m=3,side=10:-2", "lp"),
    ("uniform,n=3,symmetric=yes:1", "mps"), ("standard,k=20:331", "native"),
    ("standard,n=6,m=9,k=2:5", "lp"), ("uniform,n=4,m=2:9", "native")])
def test_a_family_instance_has_the_text_of_uflgen_cli_show(name, format, cli):
    text = uflgen.FORMATS[format][1](uflgen.generate(name))
    assert text == cli_output(cli, "show", name, "--format", format)


@pytest.mark.parametrize("name", ["uniform,n=5:1", "standard,n=50:1", "euclidean,n=7,m=3:3",
                                  "standard,k=20:331"])
def test_a_family_instance_reads_back_from_its_native_text(name, tmp_path):
    instance = uflgen.generate(name)
    path = tmp_path / "instance.txt"
    path.write_text(uflgen.instance_text(instance), newline="")
    read = uflgen.read_instance(path)
    assert numpy.array_equal(read.fixed_costs, instance.fixed_costs)
    assert numpy.array_equal(read.costs, instance.costs)


# Each as uflgen-cli words it (tests/cli/family_names_test.cpp holds the same).
BAD_NAMES = [
    ("unifrom,n=5:1", "unknown family 'unifrom': the families are standard, uniform and euclidean"),
    ("uniform,k=5:1", "uniform takes no key 'k': its keys are n, m, cost, fixed and symmetric"),
    ("uniform,n=0:1", "n=0 is out of range: n is a whole number from 1 to 100000000"),
    ("standard,m=5:1", "k=10 is above m=5: a facility has at most m clients to be paired with"),
    ("uniform,cost=5..3:1", "cost=5..3: its lowest, 5, is above its highest, 3"),
    ("uniform,n=5,m=6,symmetric=yes:1", "symmetric=yes needs n = m, not n=5 and m=6"),
    ("euclidean,n=5,m=6,same=yes:1", "same=yes needs n = m, not n=5 and m=6"),
    ("uniform,n=20000:1", "n=20000 makes 400000000 pairs (20000 x 20000), which would need "
     "1600000000 bytes at 4 a pair; the most is 100000000 pairs (400000000 bytes)"),
    ("uniform,n=50", "'uniform,n=50' has no codes: a name is FAMILY[,KEY=VALUE...]:CODES, as in "
     "'uniform,n=50:1..5'"),
    ("uniform:1..x", "'uniform:1..x': range '1..x': 'x' is not a valid integer value"),
]


@pytest.mark.parametrize(("name", "message"), BAD_NAMES, ids=[name for name, _ in BAD_NAMES])
def test_a_bad_name_raises_the_value_error_of_uflgen_cli(name, message, cli, tmp_path):
    with pytest.raises(ValueError) as raised:
        uflgen.generate(name)
    assert str(raised.value) == message
    with pytest.raises(ValueError) as raised:
        uflgen.stats(name)
    assert str(raised.value) == message
    with pytest.raises(ValueError) as raised:
        _core.series_instances([1, name])
    assert str(raised.value) == message
    refused = subprocess.run([cli, "generate", name], capture_output=True, text=True,
                             cwd=tmp_path)
    assert (refused.returncode, refused.stderr) == (2, f"uflgen-cli: {message}\n")
    assert os.listdir(tmp_path) == []


def test_generate_takes_one_instance():
    with pytest.raises(ValueError, match="'uniform:1..3' names 3 instances, not one"):
        uflgen.generate("uniform:1..3")
    with pytest.raises(OverflowError):
        uflgen.generate(2**31)


SERIES_ITEMS = [331, "-1..0", "uniform,n=4,fixed=7:2..3", "standard,k=2,m=3,n=1:5"]


def test_series_instances_spell_out_every_instance():
    assert _core.series_instances(SERIES_ITEMS) == [
        331, -1, 0, "uniform,n=4,fixed=7:2", "uniform,n=4,fixed=7:3", "standard,n=1,m=3,k=2:5"]


def test_a_series_of_names_has_the_files_and_warnings_of_uflgen_cli(cli, tmp_path):
    expected, written = tmp_path / "cli", tmp_path / "module"
    expected.mkdir()
    written.mkdir()
    done = subprocess.run([cli, "generate", *map(str, SERIES_ITEMS), "-o", expected, "--format",
                           "orlib"], check=True, capture_output=True, text=True)
    instances = _core.series_instances(SERIES_ITEMS)
    files = _core.write_series_files(str(written), instances, "orlib")
    assert [os.path.basename(path) for path, _ in files] == [
        "331.orlib", "-1.orlib", "0.orlib", "uniform_n-4_fixed-7_2.orlib",
        "uniform_n-4_fixed-7_3.orlib", "standard_n-1_m-3_k-2_5.orlib"]
    assert sorted(os.listdir(written)) == sorted(os.listdir(expected))
    for name in os.listdir(expected):
        assert (written / name).read_bytes() == (expected / name).read_bytes(), name
    # By the draws of code 5, the one facility's two pairs are with clients 1 and 2.
    assert [unserved for _, unserved in files] == [[], [], [], [], [], [3]]
    warning = _core.infeasible_series_warning(
        [(instance, unserved) for instance, (_, unserved) in zip(instances, files) if unserved],
        len(files))
    assert warning == ("standard,n=1,m=3,k=2:5: client 3 is served by no facility; the instance "
                       "is infeasible")
    assert done.stderr == f"uflgen-cli: warning: {warning}\n"


def test_the_records_of_a_solve_name_the_instance_as_uflgen_cli_does(cli):
    [line] = cli_output(cli, "solve", "--json", "--jobs", "1", EXAMPLE).splitlines()
    record = json.loads(line)
    facts = uflgen.solve(uflgen.generate(EXAMPLE))
    del record["seconds"], facts["seconds"]
    assert facts == record


# The facts of the worked example, counted by hand from its costs above: every pair available,
# so each client is served by all three facilities and the ties go to client 1.
EXAMPLE_STATS = uflgen.SizedInstanceStats(
    EXAMPLE, 1, None, facilities=3, clients=4, finite_entries=12, lowest_cost=1030,
    highest_cost=1986, lowest_fixed_cost=1216, highest_fixed_cost=1605, unserved_clients=(),
    least_served=uflgen.ClientService(1, 3), most_served=uflgen.ClientService(1, 3),
    feasible=True)
# By the draws of code 5, facility 1 serves client 1 at 0, facility 2 client 3 at 4, facility 3
# client 2 at 2: client 4 is served by none.
UNSERVED = "standard,n=3,m=4,k=1:5"
UNSERVED_STATS = uflgen.SizedInstanceStats(
    UNSERVED, 5, None, facilities=3, clients=4, finite_entries=3, lowest_cost=0, highest_cost=4,
    lowest_fixed_cost=3000, highest_fixed_cost=3000, unserved_clients=(4,),
    least_served=uflgen.ClientService(4, 0), most_served=uflgen.ClientService(1, 1),
    feasible=False)
# The table file of read_instance's tests, with decimals, and its facts as floats.
TABLE_TEXT = "FILE: two.txt\n2 3 0\n1 7500 1 2 3\n2 12.5 4 5 6.25\n"
TABLE_STATS = uflgen.SizedInstanceStats(
    None, None, None, facilities=2, clients=3, finite_entries=6, lowest_cost=1.0,
    highest_cost=6.25, lowest_fixed_cost=12.5, highest_fixed_cost=7500.0, unserved_clients=(),
    least_served=uflgen.ClientService(1, 2), most_served=uflgen.ClientService(1, 2),
    feasible=True)


def table_file(folder):
    path = folder / "two.txt"
    path.write_text(TABLE_TEXT)
    return path


# Each kind of argument, made in a folder, and its facts: a code's with the codes' histogram
# wherever the instance is the standard family's at its defaults, else as of a file.
STATS_ARGUMENTS = [
    ("name", lambda _: EXAMPLE, lambda _: EXAMPLE_STATS),
    ("name of an infeasible instance", lambda _: UNSERVED, lambda _: UNSERVED_STATS),
    ("generated Instance", lambda _: uflgen.generate(EXAMPLE), lambda _: EXAMPLE_STATS),
    ("code text", lambda _: "32", lambda _: uflgen.stats(32)),
    ("defaults spelled out", lambda _: "standard,k=10:0x20", lambda _: uflgen.stats(32)),
    ("Instance generated from a code", lambda _: uflgen.generate(32), lambda _: uflgen.stats(32)),
    ("pathlib.Path", table_file,
     lambda folder: dataclasses.replace(TABLE_STATS, file=str(folder / "two.txt"))),
    ("bytes path", lambda folder: os.fsencode(table_file(folder)),
     lambda folder: dataclasses.replace(TABLE_STATS, file=str(folder / "two.txt"))),
    ("Instance read from a file", lambda folder: uflgen.read_instance(table_file(folder)),
     lambda folder: dataclasses.replace(TABLE_STATS, file=str(folder / "two.txt"))),
    ("Instance of arrays", lambda _: uflgen.Instance(
        [750000, 1250], [[100, 200, 300], [400, 500, 625]], decimals=2), lambda _: TABLE_STATS),
]


@pytest.mark.parametrize(("argument", "expected"), [row[1:] for row in STATS_ARGUMENTS],
                         ids=[row[0] for row in STATS_ARGUMENTS])
def test_stats_takes_a_name_an_instance_or_a_path(argument, expected, tmp_path):
    assert uflgen.stats(argument(tmp_path)) == expected(tmp_path)


@pytest.mark.parametrize("item", [EXAMPLE, UNSERVED, "euclidean,n=4,m=3,side=10:-2", "two.txt"])
def test_stats_gives_the_fields_of_uflgen_cli_stats(item, cli, tmp_path):
    table_file(tmp_path)
    [line] = subprocess.run([cli, "stats", "--json", item], check=True, capture_output=True,
                            text=True, cwd=tmp_path).stdout.splitlines()
    record = json.loads(line)
    subject = pathlib.Path(tmp_path / item) if item == "two.txt" else item
    facts = dataclasses.asdict(uflgen.stats(subject))
    if item == "two.txt":
        facts["file"] = "two.txt"  # uflgen-cli names the file as it was given
    # As json.loads reads the line: the services as objects, the client lists as lists, and no
    # field of a name the instance has not.
    facts = {field: value._asdict() if isinstance(value, uflgen.ClientService)
             else list(value) if isinstance(value, tuple) else value
             for field, value in facts.items() if value is not None}
    assert facts == record


@pytest.mark.parametrize(("argument", "error", "message"), [
    ("two.txt", ValueError, "'two.txt' is not a valid integer value"),  # a str is no path
    ("uniform:1..2", ValueError, "'uniform:1..2' names 2 instances, not one"),
    (2.5, TypeError, "'float' object cannot be interpreted as an integer"),
    (pathlib.Path("missing.txt"), FileNotFoundError, "cannot read 'missing.txt'"),
])
def test_stats_refuses_what_names_no_instance(argument, error, message, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    table_file(tmp_path)
    with pytest.raises(error, match=message):
        uflgen.stats(argument)
