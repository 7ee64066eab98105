"""uflgen-benchmark beyond one machine: the parts of a job array joined by merge, and the proofs and
runs on the workers of a Dask cluster, each giving the table of one benchmark of the same campaign
here; a worker killed during a campaign; and merge refusing folders that are not the whole of one
campaign."""

import _thread
import os
import shutil
import socket
import threading
import time

import pytest

from benchmark_stubs import (ALL_OPEN, CODE_5_OPEN, CODE_5_OPTIMUM, CODE_8_OPEN, CODE_8_OPTIMUM,
                             process_dies, processes_running, read_rows, run_option,
                             summary_table, without_measures, write_optima)
from local_cluster import start_cluster

pytestmark = pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")
distributed = pytest.importorskip(
    "dask.distributed", reason="Dask's distributed scheduler is not installed "
    "(Debian: python3-distributed)")
import dask  # noqa: E402

# Three facilities, two clients, in OR-Library's layout, whose optimum {3} costs 17.5 (see
# test_benchmark_files).
TINY = "3 2\n100 10\n100 20\n100 5.5\n1\n1 4 9\n1\n8 2 3\n"
# The worked example of the uniform family (docs/families.md), whose optimum opens facility 2
# alone, at 6800.
FAMILY = "uniform,n=3,m=4:1"
# Code 32 is infeasible, found without a search; 5, the files and the family's instance are
# proven, 8's optimum given. twin.orlib holds the bytes of tiny.orlib, under another name.
INSTANCES = ["5", "8", "32", "tiny.orlib", "twin.orlib", FAMILY]
RIGHT = (f'case "$0" in */5.txt) echo {CODE_5_OPEN};; */8.txt) echo {CODE_8_OPEN};; '
         '*) echo 3;; esac')
# Every status but timeout's on some instance, logs on both streams, seeds, and a run on the
# file killed at the time limit; every other run ends in milliseconds, far inside it.
SOLVERS = [
    run_option("right", RIGHT),
    run_option("all_open", f"echo {ALL_OPEN}"),
    run_option("crash", "kill -SEGV $$"),
    run_option("talker", 'echo "said ${0##*/}" >&2; echo 1'),
    run_option("seeded", "echo {seed}"),
    run_option("sleeper", 'case "$0" in */tiny.orlib) exec sleep 1000;; esac; echo 2'),
]
TIME_LIMIT = "2"


@pytest.fixture(scope="module")
def client():
    with start_cluster(2) as cluster, distributed.Client(cluster) as client:
        yield client


def folder_files(folder, *names):
    """The relative path and bytes of every file below the folders ``names`` of ``folder``."""
    return {path.relative_to(folder): path.read_bytes() for name in names
            for path in sorted((folder / name).rglob("*")) if path.is_file()}


def campaign(tmp_path):
    """The arguments of the campaign, with its instance file and --optima in ``tmp_path``."""
    (tmp_path / "tiny.orlib").write_text(TINY)
    (tmp_path / "twin.orlib").write_text(TINY)
    optima = write_optima(tmp_path / "known.csv", {"8": CODE_8_OPTIMUM})
    return [*INSTANCES, *SOLVERS, "--optima", optima, "--repeat", "2",
            "--time-limit", TIME_LIMIT]


def test_a_cluster_a_job_array_and_this_machine_give_the_same_folder(run_benchmark, tmp_path,
                                                                     client):
    arguments = campaign(tmp_path)
    here = run_benchmark(*arguments, "-o", "here")
    assert here.returncode == 0, here.stderr
    on_cluster = run_benchmark(*arguments, "-o", "cluster", client=client)
    assert on_cluster.returncode == 0, on_cluster.stderr
    for part in (1, 2, 3):
        done = run_benchmark(*arguments, "--shard", f"{part}/3", "-o", f"part-{part}")
        assert done.returncode == 0, done.stderr
    merged = run_benchmark("merge", "part-1", "part-2", "part-3", "-o", "merged")
    assert merged.returncode == 0, merged.stderr

    rows = read_rows(tmp_path / "here" / "results.csv")
    assert [(row["solver"], row["instance"], row["seed"], row["status"]) for row in rows
            if row["solver"] in ("right", "seeded", "sleeper")] == [
        ("right", "5", "", "optimal"), ("right", "8", "", "optimal"),
        ("right", "32", "", "infeasible"), ("right", "tiny", "", "optimal"),
        ("right", "twin", "", "optimal"), ("right", FAMILY, "", "feasible"),
        *[("seeded", instance, seed, status) for instance, statuses in (
            ("5", ("infeasible",) * 2), ("8", ("infeasible",) * 2),
            ("32", ("infeasible",) * 2), ("tiny", ("feasible",) * 2),
            ("twin", ("feasible",) * 2), (FAMILY, ("feasible", "optimal")))
          for seed, status in zip(("1", "2"), statuses)],
        ("sleeper", "5", "", "infeasible"), ("sleeper", "8", "", "infeasible"),
        ("sleeper", "32", "", "infeasible"), ("sleeper", "tiny", "", "timeout"),
        ("sleeper", "twin", "", "feasible"), ("sleeper", FAMILY, "", "optimal")]
    assert {row["status"] for row in rows} == {"optimal", "feasible", "infeasible", "invalid",
                                               "failed", "timeout"}
    assert {(row["instance"], row["optimum_kind"]) for row in rows} == {
        ("5", "proven"), ("8", "given"), ("32", "proven"), ("tiny", "proven"),
        ("twin", "proven"), (FAMILY, "proven")}
    for other, finished in (("cluster", on_cluster), ("merged", merged)):
        folder = tmp_path / other
        assert without_measures(read_rows(folder / "results.csv")) == without_measures(rows)
        # The logs came back from the workers, or from the parts, whole.
        assert folder_files(folder, "logs", "instances") == folder_files(
            tmp_path / "here", "logs", "instances")
        # Proven in the order the proofs end.
        assert sorted((folder / "optima.csv").read_text().splitlines()) == sorted(
            (tmp_path / "here" / "optima.csv").read_text().splitlines())
        for name in ("solvers.csv", "conditions.json", "campaign.json"):
            assert (folder / name).read_bytes() == (tmp_path / "here" / name).read_bytes(), name
        assert [line.split()[:-1] for line in summary_table(finished.stdout)] == [
            line.split()[:-1] for line in summary_table(here.stdout)]
    assert (tmp_path / "merged" / "summary.txt").read_text() == merged.stdout

    # The folders hold the whole campaign: its benchmark into them runs nothing again.
    for folder in ("cluster", "merged"):
        table = (tmp_path / folder / "results.csv").read_bytes()
        again = run_benchmark(*arguments, "-o", folder)
        assert again.returncode == 0, again.stderr
        assert (tmp_path / folder / "results.csv").read_bytes() == table


def test_a_worker_keeps_two_instances_of_the_same_bytes_under_their_own_names(tmp_path, client):
    from uflgen.benchmark import on_workers
    from uflgen.benchmark.instances import series_instances
    from uflgen.benchmark.optima import Optimum
    from uflgen.benchmark.solver_command import parse_run_option

    for name in ("tiny.orlib", "twin.orlib"):
        (tmp_path / name).write_text(TINY)
    _, instances = series_instances([str(tmp_path / "tiny.orlib"), str(tmp_path / "twin.orlib")])
    # On one worker, which holds the first when the second comes.
    worker = sorted(client.scheduler_info()["workers"])[0]
    solver = parse_run_option("three=sh -c 'echo 3'")
    names = []
    for instance in instances:
        shipped, data = instance.shipped("native")
        result, _, _ = client.submit(on_workers.run, "token", "native", None, solver, shipped,
                                     data, None, Optimum(17.5), workers=[worker],
                                     pure=False).result()
        names.append((result.instance, result.status))
    assert names == [("tiny", "optimal"), ("twin", "optimal")]


def test_a_part_runs_its_share_of_the_list_and_reads_only_its_own_files(run_benchmark,
                                                                        tmp_path):
    (tmp_path / "broken.txt").write_text("not an instance\n")
    optima = write_optima(tmp_path / "known.csv", dict.fromkeys(map(str, range(10))))
    arguments = ["0..9", "broken.txt", "--optima", optima, run_option("a", "echo 1")]
    # 11 instances in 4 parts of 3, 3, 3 and 2; the file is in the last.
    for part, codes in ((1, ["0", "1", "2"]), (3, ["6", "7", "8"])):
        done = run_benchmark(*arguments, "--shard", f"{part}/4", "-o", f"part-{part}")
        assert done.returncode == 0, done.stderr
        assert [row["instance"] for row in read_rows(tmp_path / f"part-{part}" /
                                                     "results.csv")] == codes
    refused = run_benchmark(*arguments, "--shard", "4/4", "-o", "part-4")
    assert refused.returncode == 2
    assert "uflgen-benchmark: error: broken.txt" in refused.stderr
    assert not (tmp_path / "part-4" / "results.csv").exists()


def test_the_runs_of_a_worker_killed_during_a_campaign_are_made_once_elsewhere(run_benchmark,
                                                                              tmp_path):
    killed = tmp_path / "killed"
    # The words of a process that the killed run leaves, to be found by them.
    left_behind = ["sleep", "1000", f"0.{os.getpid()}"]
    # The first run to start kills its worker, the parent of its launcher, as a process of its
    # own waits; the launcher then ends the run with all it started.
    killer = (f'if mkdir {killed} 2>/dev/null; then {" ".join(left_behind)} & '
              f'worker=$(cut -d " " -f 4 /proc/$PPID/stat); echo $worker > {killed}/worker; '
              f'kill -KILL $worker; wait; fi; {RIGHT}')
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM, "8": CODE_8_OPTIMUM})
    with start_cluster(2) as cluster, distributed.Client(cluster) as client:
        finished = run_benchmark("5", "8", "-o", "out", "--optima", optima,
                                 run_option("killer", killer), run_option("right", RIGHT),
                                 client=client)
    assert finished.returncode == 0, finished.stderr
    assert [(row["solver"], row["instance"], row["status"])
            for row in read_rows(tmp_path / "out" / "results.csv")] == [
        ("killer", "5", "optimal"), ("killer", "8", "optimal"),
        ("right", "5", "optimal"), ("right", "8", "optimal")]
    assert process_dies(int((killed / "worker").read_text()))
    assert all(process_dies(pid) for pid in processes_running(left_behind))


def test_a_benchmark_stopped_by_ctrl_c_ends_the_runs_going_on_the_workers(run_benchmark,
                                                                          tmp_path, client):
    started = tmp_path / "started"
    left_behind = ["sleep", "1000", f"0.{os.getpid()}"]
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})

    def interrupt_once_started():
        while not started.exists():
            time.sleep(0.01)
        _thread.interrupt_main()

    waiter = threading.Thread(target=interrupt_once_started)
    waiter.start()
    stopped = run_benchmark("5", "-o", "out", "--optima", optima,
                            run_option("sleeper", f"touch {started}; {' '.join(left_behind)}"),
                            client=client)
    waiter.join()
    assert stopped.returncode == 130
    assert "interrupted; the runs finished before are in out/results.csv" in stopped.stderr
    assert all(process_dies(pid) for pid in processes_running(left_behind))
    assert read_rows(tmp_path / "out" / "results.csv") == []


# A campaign of four instances in three parts, 5 and 8, then 32, then 93, with their optima
# given and two solvers.
PART_INSTANCES = ["5", "8", "32", "93"]
PART_SOLVERS = [run_option("a", f"echo {CODE_5_OPEN}"), run_option("b", "echo 1")]


def drop_last_row(path):
    lines = path.read_text().splitlines(keepends=True)
    path.write_text("".join(lines[:-1]))


# Each case makes part 2 otherwise, or changes the folders after, then names the folders given to
# merge and the message. make(folder, shard, instances=, solvers=, extra=) makes a part.
MERGE_REFUSALS = [
    ("other_solvers", lambda make, folder: make("other-2", "2/3", solvers=PART_SOLVERS[:1]),
     ["part-1", "other-2", "part-3"],
     "'other-2' is not of the campaign of 'part-1': its solvers are a, not a, b; merge the "
     "parts of one campaign"),
    ("other_command",
     lambda make, folder: make("other-2", "2/3", solvers=[PART_SOLVERS[0],
                                                          run_option("b", "echo 2")]),
     ["part-1", "other-2", "part-3"],
     "its solver b is the command sh -c 'echo 2' '{}', not sh -c 'echo 1' '{}'"),
    ("other_condition", lambda make, folder: make("other-2", "2/3", extra=["--time-limit", "5"]),
     ["part-1", "other-2", "part-3"],
     "its results were made with --time-limit 5, not no --time-limit"),
    ("other_instances",
     lambda make, folder: make("other-2", "2/3", instances=["5", "8", "32", "15"]),
     ["part-1", "other-2", "part-3"], "instance 4 of its list is 15, not 93"),
    ("other_count_of_parts", lambda make, folder: make("other-2", "2/4"),
     ["part-1", "other-2", "part-3"], "it is part 2 of 4, not one of 3 parts"),
    ("part_twice", lambda make, folder: shutil.copytree(folder / "part-2", folder / "again-2"),
     ["part-1", "part-2", "again-2", "part-3"],
     "'part-2' and 'again-2' are both part 2 of 3: the parts overlap; give each part once"),
    ("folder_twice", lambda make, folder: (folder / "link-2").symlink_to("part-2"),
     ["part-1", "part-2", "link-2", "part-3"],
     "'part-2' and 'link-2' are the same folder: the parts overlap; give each part once"),
    ("run_in_two_parts", lambda make, folder: (make("both", "2/3"), make("both", "1/3")),
     ["both", "part-2", "part-3"],
     "the run of a on 32 is in both 'both' and 'part-2': the parts overlap"),
    ("missing_part", lambda make, folder: None, ["part-1", "part-3"],
     "part 2 of 3 is missing (its instance 32): give the folders of all 3 parts"),
    ("missing_parts", lambda make, folder: None, ["part-2"],
     "part 1 of 3 is missing (its instances 5 .. 8); part 3 of 3 is missing (its instance 93): "
     "give the folders of all 3 parts"),
    ("unfinished_part", lambda make, folder: drop_last_row(folder / "part-2" / "results.csv"),
     ["part-1", "part-2", "part-3"],
     "'part-2' (part 2 of 3) lacks 1 of its 2 runs, the first the run of b on 32: run its "
     "benchmark again to finish it"),
    ("no_campaign", lambda make, folder: (folder / "part-2" / "campaign.json").unlink(),
     ["part-1", "part-2", "part-3"],
     "'part-2' is no folder of a uflgen-benchmark campaign: it has no campaign.json"),
    ("no_folder", lambda make, folder: None, ["part-1", "part-2", "part-9"],
     "'part-9' is no folder of a part: there is no folder of that name"),
]


@pytest.mark.parametrize(("change", "folders", "message"), [case[1:] for case in MERGE_REFUSALS],
                         ids=[case[0] for case in MERGE_REFUSALS])
def test_merge_refuses_folders_that_are_not_the_whole_of_one_campaign(run_benchmark, tmp_path,
                                                                      change, folders, message):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM, "8": CODE_8_OPTIMUM,
                                                   "32": None, "93": None})

    def make(folder, shard, instances=PART_INSTANCES, solvers=PART_SOLVERS, extra=()):
        done = run_benchmark(*instances, *solvers, *extra, "--optima", optima, "--shard", shard,
                             "-o", folder)
        assert done.returncode == 0, done.stderr

    for part in (1, 2, 3):
        make(f"part-{part}", f"{part}/3")
    change(make, tmp_path)
    refused = run_benchmark("merge", *folders, "-o", "whole")
    assert refused.returncode == 2
    assert refused.stdout == ""
    assert message in refused.stderr
    assert not (tmp_path / "whole").exists()


def test_merge_refuses_a_folder_that_holds_results(run_benchmark, tmp_path):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})
    for folder in ("part", "whole"):
        done = run_benchmark("5", *PART_SOLVERS, "--optima", optima, "-o", folder)
        assert done.returncode == 0, done.stderr
    table = (tmp_path / "whole" / "results.csv").read_bytes()
    for target, message in (("whole", "the folder 'whole' holds results already: merge into a "
                                      "new folder"),
                            ("part", "-o part: the folder is one of the parts: merge into a new "
                                     "folder")):
        refused = run_benchmark("merge", "part", "-o", target)
        assert refused.returncode == 2
        assert message in refused.stderr
    assert (tmp_path / "whole" / "results.csv").read_bytes() == table


@pytest.mark.parametrize(("address", "message"), [
    ("tcp://127.0.0.1:{port}", "--scheduler: cannot reach the scheduler at "
                               "'tcp://127.0.0.1:{port}': Timed out trying to connect"),
    ("nonsense", "--scheduler: cannot reach the scheduler at 'nonsense': missing port number"),
], ids=["nothing_listens", "no_address"])
def test_a_scheduler_that_cannot_be_reached_is_refused_before_anything_runs(
        run_benchmark, tmp_path, address, message):
    with socket.socket() as bound:  # a port that nothing listens on
        bound.bind(("127.0.0.1", 0))
        port = bound.getsockname()[1]
        with dask.config.set({"distributed.comm.timeouts.connect": "0.5s"}):
            refused = run_benchmark("5", run_option("a", "touch ran; echo 1"), "-o", "out",
                                    "--scheduler", address.format(port=port))
    assert refused.returncode == 2
    assert message.format(port=port) in refused.stderr
    assert not (tmp_path / "ran").exists()
    assert not (tmp_path / "out" / "results.csv").exists()
