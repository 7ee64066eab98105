"""uflgen-benchmark in a folder used before: a run killed part-way resumes and gives the same
table; optima are proven once, kept, or taken as given and checked against every answer."""

import json
import os

import pytest

import uflgen

from benchmark_stubs import (CODE_5_OPEN, CODE_5_OPTIMUM, CODE_8_OPEN, CODE_8_OPTIMUM, read_rows,
                             run_option, summary_table, without_measures, write_optima)

OPTIMA = {"5": CODE_5_OPTIMUM, "8": CODE_8_OPTIMUM, "32": None}


def counting_stub(counter, kill_at):
    """Answers code 5's optimum, counting its runs in ``counter``; the run numbered ``kill_at``
    kills the benchmark, the parent of its launcher, before it answers."""
    return (f'n=$(( $(cat {counter} 2>/dev/null || echo 0) + 1 )); echo $n > {counter}; '
            f'[ $n -eq {kill_at} ] && kill -KILL $(cut -d " " -f 4 /proc/$PPID/stat); '
            f'echo {CODE_5_OPEN}')


def test_a_benchmark_killed_part_way_resumes_to_the_same_table(benchmark_process, tmp_path):
    optima = write_optima(tmp_path / "known.csv", OPTIMA)
    counter = tmp_path / "runs"

    def benchmark(folder):
        return benchmark_process("5", "8", "32", "-o", folder, "--optima", optima,
                             run_option("first", counting_stub(counter, kill_at=2)),
                             run_option("second", f"echo {CODE_8_OPEN}"))

    killed = benchmark("out")
    assert killed.returncode == -9
    # Runs go instance by instance: first on 5, second on 5, then first on 8, its second run.
    assert [(row["solver"], row["instance"])
            for row in read_rows(tmp_path / "out" / "results.csv")] == [("first", "5"),
                                                                        ("second", "5")]
    assert counter.read_text() == "2\n"

    resumed = benchmark("out")
    assert resumed.returncode == 0, resumed.stderr
    # Only the runs that were missing ran: first on 8 again, and on 32.
    assert counter.read_text() == "4\n"

    whole = benchmark("whole")
    assert whole.returncode == 0, whole.stderr
    assert without_measures(read_rows(tmp_path / "out" / "results.csv")) == without_measures(
        read_rows(tmp_path / "whole" / "results.csv"))
    assert [(row["solver"], row["instance"], row["status"])
            for row in read_rows(tmp_path / "out" / "results.csv")] == [
        ("first", "5", "optimal"), ("first", "8", "infeasible"),
        ("first", "32", "infeasible"), ("second", "5", "infeasible"),
        ("second", "8", "optimal"), ("second", "32", "infeasible"),
    ]
    # The summaries agree but for the times.
    assert [line.split()[:-1] for line in resumed.stdout.splitlines()] == [
        line.split()[:-1] for line in whole.stdout.splitlines()]


def test_a_rerun_with_another_solver_runs_only_that_one_and_keeps_the_rest(run_benchmark, tmp_path):
    optima = write_optima(tmp_path / "known.csv", OPTIMA)
    first = run_benchmark("5", "-o", "out", "--optima", optima,
                          run_option("old", f"echo {CODE_5_OPEN}"))
    assert first.returncode == 0, first.stderr
    again = run_benchmark("5", "8", "-o", "out", "--optima", optima,
                          run_option("new", f"echo {CODE_8_OPEN}"))
    assert again.returncode == 0, again.stderr
    assert [(row["solver"], row["instance"], row["status"])
            for row in read_rows(tmp_path / "out" / "results.csv")] == [
        ("new", "5", "infeasible"), ("new", "8", "optimal"), ("old", "5", "optimal")]
    # The summary is of the solvers and instances asked for.
    assert [line.split()[0] for line in summary_table(again.stdout)] == ["solver", "new"]


def test_optima_are_proven_once_and_kept_in_the_folder(run_benchmark, tmp_path):
    proven = run_benchmark("32", "5", "-o", "out", run_option("right", f"echo {CODE_5_OPEN}"))
    assert proven.returncode == 0, proven.stderr
    assert read_rows(tmp_path / "out" / "optima.csv") == [
        {"instance": "32", "optimum": ""}, {"instance": "5", "optimum": str(CODE_5_OPTIMUM)}]
    assert [(row["instance"], row["status"], row["optimum"])
            for row in read_rows(tmp_path / "out" / "results.csv")] == [
        ("32", "infeasible", ""), ("5", "optimal", str(CODE_5_OPTIMUM))]

    # A kept optimum is read, not proven again: this one, a lower bound, makes the gap positive.
    write_optima(tmp_path / "out" / "optima.csv", {"32": None, "5": 42000})
    again = run_benchmark("5", "-o", "out", run_option("later", f"echo {CODE_5_OPEN}"))
    assert again.returncode == 0, again.stderr
    [later] = [row for row in read_rows(tmp_path / "out" / "results.csv")
               if row["solver"] == "later"]
    # 139 / 42000 in percent
    assert (later["status"], later["optimum"], later["gap_percent"]) == (
        "feasible", "42000", "0.3310")


@pytest.mark.parametrize(("held", "message"), [
    ("42140", "instance 5 is held to have the optimum 42140, but the open facilities "
              f"{CODE_5_OPEN} cost {CODE_5_OPTIMUM}"),
    (None, f"instance 5 is held to be infeasible, but the open facilities {CODE_5_OPEN} cost "
           f"{CODE_5_OPTIMUM}"),
])
def test_an_answer_that_beats_a_given_optimum_stops_the_benchmark(run_benchmark, tmp_path,
                                                                  held, message):
    optima = write_optima(tmp_path / "known.csv", {"5": held})
    stopped = run_benchmark("5", "-o", "out", "--optima", optima,
                            run_option("right", f"echo {CODE_5_OPEN}"))
    assert stopped.returncode == 1
    assert stopped.stderr == f"uflgen-benchmark: {message}\n"
    assert read_rows(tmp_path / "out" / "results.csv") == []


def test_a_folder_that_holds_another_instance_of_the_same_name_is_refused(run_benchmark,
                                                                           tmp_path):
    for folder, code in (("a", 5), ("b", 8)):
        (tmp_path / folder).mkdir()
        (tmp_path / folder / "inst.txt").write_text(uflgen.instance_text(code), newline="")
    optima = write_optima(tmp_path / "known.csv", {"inst": CODE_5_OPTIMUM})
    counter = tmp_path / "runs"
    stub = run_option("counted", f"echo x >> {counter}; echo {CODE_5_OPEN}")
    first = run_benchmark("a/inst.txt", "-o", "out", "--optima", optima, stub)
    assert first.returncode == 0, first.stderr
    # Code 8's instance under the name that code 5's has in out/: its results are not 8's.
    other = run_benchmark("b/inst.txt", "-o", "out", "--optima", optima, stub)
    assert other.returncode == 2
    assert "'out/instances/inst.txt' holds another instance than the one named inst" in (
        other.stderr)
    assert counter.read_text() == "x\n"
    same = run_benchmark("a/inst.txt", "-o", "out", "--optima", optima, stub)
    assert same.returncode == 0, same.stderr
    assert counter.read_text() == "x\n"


def test_each_instance_is_made_once_per_benchmark_and_a_kept_one_is_not_rewritten(
        run_benchmark, tmp_path, monkeypatch):
    from uflgen.benchmark import instances
    made = []
    monkeypatch.setitem(instances.FORMAT_TEXTS, "native",
                        lambda code: made.append(code) or uflgen.instance_text(code))
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})
    arguments = ("5", "-o", "out", "--optima", optima, run_option("right", f"echo {CODE_5_OPEN}"))
    assert run_benchmark(*arguments).returncode == 0
    assert made == [5]
    kept = tmp_path / "out" / "instances" / "5.txt"
    os.utime(kept, ns=(0, 0))  # a time no write could leave
    # The rerun makes the text once, to compare it with the kept file, and leaves that file.
    assert run_benchmark(*arguments).returncode == 0
    assert made == [5, 5]
    assert kept.stat().st_mtime_ns == 0
    assert kept.read_bytes() == uflgen.instance_text(5).encode()
    assert [path.name for path in kept.parent.iterdir()] == ["5.txt"]


def test_a_name_whose_results_came_from_another_command_is_refused(run_benchmark, tmp_path):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM, "8": CODE_8_OPTIMUM})
    first = run_benchmark("5", "-o", "out", "--optima", optima,
                          run_option("greedy", f"echo {CODE_5_OPEN}"))
    assert first.returncode == 0, first.stderr
    results = (tmp_path / "out" / "results.csv").read_text()
    solvers = (tmp_path / "out" / "solvers.csv").read_text()
    assert read_rows(tmp_path / "out" / "solvers.csv") == [
        {"name": "greedy", "command": f"sh -c 'echo {CODE_5_OPEN}' '{{}}'"}]
    # Another command under the name, on an instance it has no result for yet, beside a new
    # solver: nothing runs, nothing in the folder changes.
    changed = run_benchmark("5", "8", "-o", "out", "--optima", optima,
                            run_option("new", "touch ran; echo 1"),
                            run_option("greedy", "touch ran; echo 1"))
    assert changed.returncode == 2
    assert changed.stderr.splitlines()[-1] == (
        "uflgen-benchmark: error: --run greedy: the results of greedy in 'out' are those of "
        f"another command (sh -c 'echo {CODE_5_OPEN}' '{{}}'): give this one another name, or "
        "use a new folder")
    assert changed.stdout == ""
    assert not (tmp_path / "ran").exists()
    assert (tmp_path / "out" / "results.csv").read_text() == results
    assert (tmp_path / "out" / "solvers.csv").read_text() == solvers
    assert not (tmp_path / "out" / "instances" / "8.txt").exists()


@pytest.mark.parametrize("command", [
    f"sh  -c 'echo {CODE_5_OPEN}'  {{}}",
    f'"sh" -c "echo {CODE_5_OPEN}" {{}}',
], ids=["other_spaces", "other_quotes"])
def test_the_same_words_are_the_same_command(run_benchmark, tmp_path, command):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})
    first = run_benchmark("5", "-o", "out", "--optima", optima,
                          run_option("greedy", f"echo {CODE_5_OPEN}"))
    assert first.returncode == 0, first.stderr
    again = run_benchmark("5", "-o", "out", "--optima", optima, f"--run=greedy={command}")
    assert again.returncode == 0, again.stderr
    assert again.stdout == first.stdout


def test_a_folder_without_recorded_commands_takes_those_given_and_records_them(run_benchmark,
                                                                               tmp_path):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM, "8": CODE_8_OPTIMUM})
    first = run_benchmark("5", "-o", "out", "--optima", optima,
                          run_option("greedy", f"echo {CODE_5_OPEN}"),
                          run_option("other", "echo 1"))
    assert first.returncode == 0, first.stderr
    # As a folder of a version that kept no commands leaves it.
    (tmp_path / "out" / "solvers.csv").unlink()
    counter = tmp_path / "runs"
    taken = run_option("greedy", f"echo x >> {counter}; echo {CODE_5_OPEN}")
    resumed = run_benchmark("5", "8", "-o", "out", "--optima", optima, taken)
    assert resumed.returncode == 0, resumed.stderr
    # Its run on 5 is kept, the one on 8 is made by the command given now.
    assert counter.read_text() == "x\n"
    assert read_rows(tmp_path / "out" / "solvers.csv") == [
        {"name": "greedy", "command": f"sh -c 'echo x >> {counter}; echo {CODE_5_OPEN}' '{{}}'"}]
    # From then on the name holds to that command, and a name of results that were never
    # recorded takes the one given for it.
    refused = run_benchmark("5", "8", "-o", "out", "--optima", optima,
                            run_option("greedy", f"echo {CODE_5_OPEN}"))
    assert refused.returncode == 2
    assert "--run greedy: the results of greedy in 'out' are those of another command" in (
        refused.stderr)
    other = run_benchmark("5", "-o", "out", "--optima", optima, run_option("other", "echo 2"))
    assert other.returncode == 0, other.stderr
    assert [row["name"] for row in read_rows(tmp_path / "out" / "solvers.csv")] == [
        "greedy", "other"]


def test_a_name_recorded_without_results_may_take_another_command(run_benchmark, tmp_path):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})
    (tmp_path / "out").mkdir()
    # As a benchmark stopped before its first run leaves the folder.
    (tmp_path / "out" / "solvers.csv").write_text("name,command\ngreedy,sh -c 'echo 1'\n")
    taken = run_benchmark("5", "-o", "out", "--optima", optima,
                          run_option("greedy", f"echo {CODE_5_OPEN}"))
    assert taken.returncode == 0, taken.stderr
    assert read_rows(tmp_path / "out" / "solvers.csv") == [
        {"name": "greedy", "command": f"sh -c 'echo {CODE_5_OPEN}' '{{}}'"}]
    assert [row["status"] for row in read_rows(tmp_path / "out" / "results.csv")] == ["optimal"]


# The options of a first benchmark into a folder and of a rerun, and the end of the message
# that refuses the rerun: each changes what a result would be.
GIVEN_5 = ["--optima", "given_5.csv"]
CHANGED_CONDITIONS = [
    ("format", [], ["--format", "lp"], "were made with --format native, not --format lp"),
    ("time_limit_added", [], ["--time-limit", "50"],
     "were made with no --time-limit, not --time-limit 50"),
    ("time_limit_changed", ["--time-limit", "50"], ["--time-limit", "60.5"],
     "were made with --time-limit 50, not --time-limit 60.5"),
    ("proof_time_limit", [], ["--proof-time-limit", "60"],
     "were made with --proof-time-limit 300, not --proof-time-limit 60"),
    ("repeat", [], ["--repeat", "2"], "were made with --repeat 1, not --repeat 2"),
    ("optimum_changed", GIVEN_5, ["--optima", "given_other_5.csv"],
     f"of instance 5 in 'out' were made with the optimum {CODE_5_OPTIMUM} given for it, not "
     f"the optimum {CODE_5_OPTIMUM - 1}"),
    ("optimum_dropped", GIVEN_5, [],
     f"of instance 5 in 'out' were made with the optimum {CODE_5_OPTIMUM} given for it, not no "
     "optimum"),
    ("optimum_added", [], GIVEN_5,
     f"of instance 5 in 'out' were made with no optimum given for it, not the optimum "
     f"{CODE_5_OPTIMUM}"),
    ("infeasible_given", GIVEN_5, ["--optima", "given_infeasible_5.csv"],
     f"of instance 5 in 'out' were made with the optimum {CODE_5_OPTIMUM} given for it, not "
     "infeasible"),
]


@pytest.mark.parametrize(("first", "rerun", "message"),
                         [case[1:] for case in CHANGED_CONDITIONS],
                         ids=[case[0] for case in CHANGED_CONDITIONS])
def test_a_rerun_under_other_conditions_is_refused_naming_the_condition(run_benchmark, tmp_path,
                                                                         first, rerun, message):
    write_optima(tmp_path / "given_5.csv", {"5": CODE_5_OPTIMUM})
    write_optima(tmp_path / "given_other_5.csv", {"5": CODE_5_OPTIMUM - 1})
    write_optima(tmp_path / "given_infeasible_5.csv", {"5": None})
    made = run_benchmark("5", "-o", "out", *first, run_option("right", f"echo {CODE_5_OPEN}"))
    assert made.returncode == 0, made.stderr
    results = (tmp_path / "out" / "results.csv").read_text()
    refused = run_benchmark("5", "-o", "out", *rerun, run_option("new", "touch ran; echo 1"))
    assert refused.returncode == 2
    assert refused.stderr.splitlines()[-1].endswith(f"{message}: give the same, or use a new "
                                                    "folder")
    assert not (tmp_path / "ran").exists()
    assert (tmp_path / "out" / "results.csv").read_text() == results


def test_a_rerun_under_another_version_of_uflgen_is_refused(run_benchmark, tmp_path,
                                                            monkeypatch):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})
    arguments = ("5", "-o", "out", "--optima", optima, run_option("right", f"echo {CODE_5_OPEN}"))
    assert run_benchmark(*arguments).returncode == 0
    made_with = uflgen.__version__
    monkeypatch.setattr(uflgen, "__version__", "999.0.0")
    refused = run_benchmark(*arguments)
    assert refused.returncode == 2
    assert (f"the results in 'out' were made with uflgen {made_with}, not uflgen "
            "999.0.0") in refused.stderr


def test_what_changes_no_result_kept_is_taken(run_benchmark, tmp_path):
    write_optima(tmp_path / "given_5.csv", {"5": CODE_5_OPTIMUM})
    write_optima(tmp_path / "given_5_and_8.csv", {"5": CODE_5_OPTIMUM, "8": CODE_8_OPTIMUM,
                                                  "9": None})
    counter = tmp_path / "runs"
    counted = run_option("counted", f"echo x >> {counter}; echo {CODE_5_OPEN}")
    first = run_benchmark("5", "-o", "out", "--optima", "given_5.csv", counted)
    assert first.returncode == 0, first.stderr
    # Runs at once, and an optimum given for an instance without results yet.
    again = run_benchmark("5", "8", "-o", "out", "--optima", "given_5_and_8.csv", "--jobs", "3",
                          counted)
    assert again.returncode == 0, again.stderr
    assert counter.read_text() == "x\nx\n"
    # The optima given now are recorded for the instances of the benchmark.
    conditions = json.loads((tmp_path / "out" / "conditions.json").read_text())
    assert conditions["given_optima"] == {"5": CODE_5_OPTIMUM, "8": CODE_8_OPTIMUM}


def test_a_folder_without_results_takes_other_conditions(run_benchmark, tmp_path):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})
    (tmp_path / "out").mkdir()
    # As a benchmark stopped before its first run leaves the folder, with a bound found under
    # its limit on proofs.
    (tmp_path / "out" / "conditions.json").write_text(json.dumps({
        "format": "lp", "time_limit": 5, "proof_time_limit": 1, "repeat": 3,
        "uflgen_version": "0.1", "given_optima": {"5": 1}}))
    (tmp_path / "out" / "bounds.csv").write_text("instance,optimum\n8,1\n")
    taken = run_benchmark("5", "-o", "out", "--optima", optima,
                          run_option("right", f"echo {CODE_5_OPEN}"))
    assert taken.returncode == 0, taken.stderr
    assert json.loads((tmp_path / "out" / "conditions.json").read_text()) == {
        "format": "native", "time_limit": None, "proof_time_limit": 300.0, "repeat": 1,
        "uflgen_version": uflgen.__version__, "given_optima": {"5": CODE_5_OPTIMUM}}
    assert not (tmp_path / "out" / "bounds.csv").exists()


def test_a_folder_from_before_the_new_columns_and_conditions_is_resumed(run_benchmark, tmp_path):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})
    (tmp_path / "out").mkdir()
    # Its results.csv of the first seven columns, without conditions.json.
    (tmp_path / "out" / "results.csv").write_text(
        "solver,instance,status,seconds,value,optimum,gap_percent\n"
        f"old,5,optimal,0.5000,{CODE_5_OPTIMUM},{CODE_5_OPTIMUM},0.0000\n")
    resumed = run_benchmark("5", "-o", "out", "--optima", optima, "--time-limit", "50",
                            run_option("old", "touch ran; echo 1"),
                            run_option("new", f"echo {CODE_5_OPEN}"))
    assert resumed.returncode == 0, resumed.stderr
    assert not (tmp_path / "ran").exists()
    old, new = read_rows(tmp_path / "out" / "results.csv")
    assert old == {"solver": "old", "instance": "5", "status": "optimal", "seconds": "0.5000",
                   "value": str(CODE_5_OPTIMUM), "optimum": str(CODE_5_OPTIMUM),
                   "gap_percent": "0.0000", "optimum_kind": "", "cpu_seconds": "",
                   "peak_memory_kib": "", "seed": "", "time_limit": "", "open_facilities": ""}
    assert (new["optimum_kind"], new["time_limit"], new["open_facilities"]) == (
        "given", "50", CODE_5_OPEN)
    assert json.loads((tmp_path / "out" / "conditions.json").read_text())["time_limit"] == 50


def stopped_proofs(monkeypatch, bound):
    """Makes every proof stop at its time limit with ``bound``, above it the best value found;
    returns the time limits the proofs were given."""
    limits = []

    def solve(subject, time_limit=None, jobs=1):
        limits.append(time_limit)
        return {"status": "time_limit", "value": bound + 200, "lower_bound": bound}

    monkeypatch.setattr(uflgen, "solve", solve)
    return limits


def test_a_proof_stopped_at_its_limit_judges_the_runs_against_its_bound(run_benchmark, tmp_path,
                                                                         monkeypatch):
    limits = stopped_proofs(monkeypatch, 42000)
    finished = run_benchmark("5", "-o", "out", "--proof-time-limit", "7",
                             run_option("right", f"echo {CODE_5_OPEN}"))
    assert finished.returncode == 0, finished.stderr
    assert limits == [7.0]
    [row] = read_rows(tmp_path / "out" / "results.csv")
    # 139 / 42000 in percent: an upper bound of the true gap, 0.
    assert (row["status"], row["value"], row["optimum"], row["optimum_kind"],
            row["gap_percent"]) == ("feasible", str(CODE_5_OPTIMUM), "42000", "bound", "0.3310")
    assert read_rows(tmp_path / "out" / "bounds.csv") == [{"instance": "5", "optimum": "42000"}]
    assert not (tmp_path / "out" / "optima.csv").exists()
    assert ("runs of those with their gap to the best bound of a proof that stopped at "
            "--proof-time-limit, not to a proven optimum: 1") in finished.stdout
    # The bound is kept: a rerun with another solver is judged against it, without a proof.
    again = run_benchmark("5", "-o", "out", "--proof-time-limit", "7",
                          run_option("later", f"echo {CODE_5_OPEN}"))
    assert again.returncode == 0, again.stderr
    assert limits == [7.0]
    assert [row["optimum_kind"] for row in read_rows(tmp_path / "out" / "results.csv")] == [
        "bound", "bound"]


def test_an_answer_that_reaches_the_bound_is_optimal_and_one_below_it_stops_the_benchmark(
        run_benchmark, tmp_path, monkeypatch):
    stopped_proofs(monkeypatch, CODE_5_OPTIMUM)
    reached = run_benchmark("5", "-o", "out", run_option("right", f"echo {CODE_5_OPEN}"))
    assert reached.returncode == 0, reached.stderr
    [row] = read_rows(tmp_path / "out" / "results.csv")
    assert (row["status"], row["gap_percent"], row["optimum_kind"]) == ("optimal", "0.0000",
                                                                        "bound")
    stopped_proofs(monkeypatch, CODE_5_OPTIMUM + 1)
    beaten = run_benchmark("5", "-o", "beaten", run_option("right", f"echo {CODE_5_OPEN}"))
    assert beaten.returncode == 1
    assert beaten.stderr == (
        f"uflgen-benchmark: instance 5 is held to cost at least {CODE_5_OPTIMUM + 1}, the bound "
        f"of its proof, but the open facilities {CODE_5_OPEN} cost {CODE_5_OPTIMUM}\n")


def test_the_proof_of_an_optimum_has_a_limit_by_default(run_benchmark, monkeypatch):
    limits = stopped_proofs(monkeypatch, 42000)
    assert run_benchmark("5", "-o", "out", run_option("right", "echo 1")).returncode == 0
    assert limits == [300.0]


def test_a_real_proof_far_longer_than_its_limit_stops_with_a_bound(run_benchmark, tmp_path):
    # Code 8's proof takes tens of thousands of nodes; a millisecond holds a few at most.
    finished = run_benchmark("8", "-o", "out", "--proof-time-limit", "0.001",
                             run_option("right", f"echo {CODE_8_OPEN}"))
    assert finished.returncode == 0, finished.stderr
    [row] = read_rows(tmp_path / "out" / "results.csv")
    assert (row["status"], row["value"], row["optimum_kind"]) == (
        "feasible", str(CODE_8_OPTIMUM), "bound")
    assert float(row["optimum"]) < CODE_8_OPTIMUM
