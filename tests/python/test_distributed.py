"""uflgen.distributed on a LocalCluster of worker processes: the optima and files of uflgen-cli,
a worker killed during a series, a task that fails for good, and input refused before anything is
submitted."""

import json
import math
import os
import signal
import subprocess

import pytest

import names_in_the_way
from local_cluster import start_cluster

pytestmark = pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")
distributed = pytest.importorskip(
    "dask.distributed", reason="Dask's distributed scheduler is not installed "
    "(Debian: python3-distributed)")

import uflgen  # noqa: E402
import uflgen.distributed  # noqa: E402
from uflgen.distributed import InfeasibleInstanceWarning, SeriesTaskError  # noqa: E402

# 32, 93, 251 and -114 are infeasible, found at once; 15 is proven in some 15,000 nodes, the
# cheapest search among the first codes.
SOLVE_CODES = [32, 15, 93, 251, -114]
GENERATE_CODES = [331, -1, 32, 0, 1, 2, 3, 2147483647]
EXTENSIONS = {"native": ".txt", "lp": ".lp", "mps": ".mps", "orlib": ".orlib"}


@pytest.fixture(scope="module")
def client():
    with start_cluster(3) as cluster, distributed.Client(cluster) as client:
        yield client


def without_seconds(records):
    return [{key: value for key, value in record.items() if key != "seconds"}
            for record in records]


def cli_lines(cli, *arguments):
    done = subprocess.run([cli, *map(str, arguments)], check=True, capture_output=True, text=True)
    return [json.loads(line) for line in done.stdout.splitlines()]


def test_solve_series_gives_the_records_of_uflgen_cli_in_code_order(client, cli):
    records = uflgen.distributed.solve_series(SOLVE_CODES, client)
    # One thread on both sides, on which a search takes the same nodes every time.
    assert without_seconds(records) == without_seconds(
        cli_lines(cli, "solve", "--json", "--jobs", "1", *SOLVE_CODES))
    assert [(r["code"], r["status"], r["value"]) for r in records] == [
        (32, "infeasible", None), (15, "optimal", 42163), (93, "infeasible", None),
        (251, "infeasible", None), (-114, "infeasible", None)]
    assert records[0]["unserved_clients"] == [90]


# Names of family instances beside a bare code, as uflgen-cli takes them.
FAMILY_ITEMS = ["uniform,n=6,fixed=100..200:1..2", 32, "euclidean,m=5,n=4:-3"]


def test_solve_series_takes_names_as_uflgen_cli_does(client, cli):
    records = uflgen.distributed.solve_series(FAMILY_ITEMS, client)
    assert without_seconds(records) == without_seconds(
        cli_lines(cli, "solve", "--json", "--jobs", "1", *FAMILY_ITEMS))
    assert [record.get("name") for record in records] == [
        "uniform,n=6,fixed=100..200:1", "uniform,n=6,fixed=100..200:2", None,
        "euclidean,n=4,m=5:-3"]


def test_generate_series_takes_names_as_uflgen_cli_does(client, cli, tmp_path):
    expected, written = tmp_path / "cli", tmp_path / "cluster"
    expected.mkdir()
    written.mkdir()
    subprocess.run([cli, "generate", *map(str, FAMILY_ITEMS), "-o", expected, "--format", "lp"],
                   check=True, capture_output=True)
    with pytest.warns(InfeasibleInstanceWarning):
        paths = uflgen.distributed.generate_series(FAMILY_ITEMS, written, client, "lp",
                                                   chunk_size=2)
    assert [os.path.basename(path) for path in paths] == [
        "uniform_n-6_fixed-100-200_1.lp", "uniform_n-6_fixed-100-200_2.lp", "32.lp",
        "euclidean_n-4_m-5_-3.lp"]
    assert sorted(os.listdir(written)) == sorted(os.listdir(expected))
    for name in os.listdir(expected):
        assert (written / name).read_bytes() == (expected / name).read_bytes(), name


def test_solve_series_stops_each_code_at_the_time_limit(client):
    [record] = uflgen.distributed.solve_series([331], client, time_limit=0.2)
    assert record["status"] == "time_limit"
    assert record["lower_bound"] <= 45126 <= record["value"]
    assert record["seconds"] >= 0.2


@pytest.mark.parametrize("format", EXTENSIONS)
def test_generate_series_writes_the_files_of_uflgen_cli(format, client, cli, tmp_path):
    expected = tmp_path / "cli"
    written = tmp_path / "cluster"
    expected.mkdir()
    written.mkdir()
    done = subprocess.run([cli, "generate", *map(str, GENERATE_CODES), "-o", expected,
                           "--format", format], check=True, capture_output=True, text=True)
    with pytest.warns(InfeasibleInstanceWarning) as warnings:
        # In any case, as uflgen-cli takes format names.
        paths = uflgen.distributed.generate_series(GENERATE_CODES, written, client,
                                                   format.upper(), chunk_size=3)
    extension = EXTENSIONS[format]
    assert paths == [str(written / f"{code}{extension}") for code in GENERATE_CODES]
    # The same names, so no temporary file either.
    assert sorted(os.listdir(written)) == sorted(os.listdir(expected))
    for name in os.listdir(expected):
        assert (written / name).read_bytes() == (expected / name).read_bytes(), name
    message = "code 32: client 90 is served by no facility; the instance is infeasible"
    assert [str(warning.message) for warning in warnings] == [message]
    assert done.stderr == f"uflgen-cli: warning: {message}\n"


def test_generate_series_warns_once_of_all_its_infeasible_instances(client, cli, tmp_path):
    done = subprocess.run([cli, "generate", *map(str, SOLVE_CODES)], cwd=tmp_path, check=True,
                          capture_output=True, text=True)
    with pytest.warns(InfeasibleInstanceWarning) as warnings:
        uflgen.distributed.generate_series(SOLVE_CODES, tmp_path, client, chunk_size=2)
    message = ("4 of the 5 instances are infeasible, a client of each served by no facility: "
               "code 32, code 93, code 251, code -114")
    assert [str(warning.message) for warning in warnings] == [message]
    assert done.stderr == f"uflgen-cli: warning: {message}\n"


def test_generate_series_takes_a_folder_whose_name_is_not_utf8(client, tmp_path):
    folder = os.path.join(os.fsencode(tmp_path), b"caf\xe9")
    os.mkdir(folder)
    for given in (folder, os.fsdecode(folder)):
        assert uflgen.distributed.generate_series([5], given, client) == [
            os.fsdecode(os.path.join(folder, b"5.txt"))]


def test_generate_series_keeps_the_bits_of_a_file_it_replaces(client, tmp_path):
    old = tmp_path / "5.txt"
    old.write_bytes(b"an older text\r\n")
    os.chmod(old, 0o640)
    uflgen.distributed.generate_series([5], tmp_path, client)
    assert old.read_bytes() == uflgen.instance_text(5).encode("ascii")
    assert os.stat(old).st_mode & 0o7777 == 0o640


def test_a_task_that_fails_for_good_is_reported_with_its_codes(client, tmp_path):
    (tmp_path / "5.txt").mkdir()
    with pytest.raises(SeriesTaskError) as raised:
        uflgen.distributed.generate_series(range(10), tmp_path, client, chunk_size=4)
    error = raised.value
    assert error.codes == (4, 5, 6, 7)
    assert str(error) == (f"codes 4..7: IsADirectoryError: [Errno 21] Is a directory: "
                          f"'{tmp_path / '5.txt'}'")
    assert isinstance(error.__cause__, IsADirectoryError)
    # Whatever the other tasks wrote, nothing is half-written or left as a temporary file.
    for name in os.listdir(tmp_path):
        assert name in {f"{code}.txt" for code in range(10)}
        if name != "5.txt":
            assert (tmp_path / name).read_bytes() == uflgen.instance_text(int(name[:-4])).encode()


@pytest.mark.parametrize("case", names_in_the_way.CASES, ids=names_in_the_way.IDS)
def test_generate_series_replaces_only_a_regular_file_at_a_name(case, client, tmp_path):
    target = tmp_path / "5.txt"
    names_in_the_way.place(case, target)
    if case["replaced"]:
        assert uflgen.distributed.generate_series([5], tmp_path, client) == [str(target)]
    else:
        with pytest.raises(SeriesTaskError) as raised:
            uflgen.distributed.generate_series([5], tmp_path, client)
        failure = raised.value.__cause__
        number = names_in_the_way.error_number(case)
        assert type(failure) is type(OSError(number, ""))
        assert (failure.errno, failure.strerror, failure.filename) == (
            number, case["reason"], str(target))
    names_in_the_way.expect_after_the_write(case, target, uflgen.instance_text(5).encode("ascii"))


class KillTheFirstWorkerToStartATask(distributed.WorkerPlugin):
    """Kills the worker process that starts the first task after it is registered, and only
    that one: the marker file, made exclusively, holds its process number."""

    def __init__(self, marker):
        self.marker = marker

    def transition(self, key, start, finish, **kwargs):
        if finish != "executing":
            return
        try:
            descriptor = os.open(self.marker, os.O_WRONLY | os.O_CREAT | os.O_EXCL)
        except FileExistsError:
            return
        os.write(descriptor, str(os.getpid()).encode())
        os.close(descriptor)
        os.kill(os.getpid(), signal.SIGKILL)


def solve_killed(client, tmp_path):
    records = uflgen.distributed.solve_series(SOLVE_CODES, client)
    return [record["code"] for record in records], SOLVE_CODES


def generate_killed(client, tmp_path):
    folder = tmp_path / "series"
    folder.mkdir()
    codes = range(40, 80)  # all feasible, so no warning
    paths = uflgen.distributed.generate_series(codes, folder, client, chunk_size=5)
    for code in codes:
        assert (folder / f"{code}.txt").read_bytes() == uflgen.instance_text(code).encode()
    return paths, [str(folder / f"{code}.txt") for code in codes]


@pytest.mark.parametrize("series", [solve_killed, generate_killed], ids=["solve", "generate"])
def test_a_series_completes_when_a_worker_is_killed_during_it(series, tmp_path):
    marker = tmp_path / "killed"
    with start_cluster(2) as cluster, distributed.Client(cluster) as client:
        client.register_worker_plugin(KillTheFirstWorkerToStartATask(str(marker)))
        got, expected = series(client, tmp_path)
    # Each code once, none lost.
    assert got == expected
    with pytest.raises(ProcessLookupError):
        os.kill(int(marker.read_text()), 0)


@pytest.mark.parametrize(("call", "error"), [
    (lambda client, folder: uflgen.distributed.generate_series([1, 2**31], folder, client),
     OverflowError),
    (lambda client, folder: uflgen.distributed.generate_series([1], folder, client, "xml"),
     ValueError),
    (lambda client, folder: uflgen.distributed.generate_series([1], folder / "missing", client),
     NotADirectoryError),
    (lambda client, folder: uflgen.distributed.generate_series([1], folder, client,
                                                               chunk_size=0), ValueError),
    (lambda client, folder: uflgen.distributed.solve_series([1, -2**31 - 1], client),
     OverflowError),
    (lambda client, folder: uflgen.distributed.solve_series([1], client, time_limit=0),
     ValueError),
    (lambda client, folder: uflgen.distributed.solve_series([1], client, time_limit=-1),
     ValueError),
    (lambda client, folder: uflgen.distributed.solve_series([1], client, time_limit=math.nan),
     ValueError),
    (lambda client, folder: uflgen.distributed.solve_series([1], client, time_limit=math.inf),
     ValueError),
    (lambda client, folder: uflgen.distributed.solve_series([1, "unifrom:1"], client),
     ValueError),
    (lambda client, folder: uflgen.distributed.generate_series(["5..1"], folder, client, "lp"),
     ValueError),
], ids=["code outside 32 bits", "unknown format", "missing folder", "empty chunks",
        "solve code outside 32 bits", "time limit zero", "negative time limit",
        "time limit nan", "time limit infinite", "unknown family", "a reversed range"])
def test_bad_input_is_refused_before_any_task_is_submitted(call, error, client, tmp_path,
                                                          monkeypatch):
    monkeypatch.setattr(client, "map", lambda *arguments, **options: pytest.fail("submitted"))
    with pytest.raises(error):
        call(client, tmp_path)
    assert os.listdir(tmp_path) == []
