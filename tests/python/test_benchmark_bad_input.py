"""uflgen-benchmark refuses bad input with exit code 2, naming the fault, before anything runs."""

import os

import pytest

import uflgen

from benchmark_stubs import KILL_BOUND_SECONDS, read_rows, stub, write_optima

# A command that leaves a mark when it runs, which no refused benchmark may leave.
MARKING = stub("touch ran; echo 1")

# The arguments after the code, and what the message must say.
CASES = [
    ("name_twice", ["--run", f"a={MARKING}", "--run", f"a={MARKING}"], "the name a is given twice"),
    ("empty_command", ["--run", "a="], "--run a: the command is empty"),
    ("blank_command", ["--run", "a=  "], "--run a: the command is empty"),
    ("no_name", ["--run", f"={MARKING}"], "the name '' is not"),
    ("name_with_slash", ["--run", f"a/b={MARKING}"], "the name 'a/b' is not"),
    ("not_name_and_command", ["--run", "true"], "--run 'true' is not NAME=COMMAND"),
    ("unbalanced_quote", ["--run", "a=echo 'x"], "--run a: the command cannot be split"),
    ("program_missing", ["--run", "a=no-such-program-anywhere {}"],
     "the program 'no-such-program-anywhere' cannot be started"),
    ("program_path_missing", ["--run", "a=/no/such/program"],
     "the program '/no/such/program' cannot be started"),
    ("program_not_executable", ["--run", "a=./plain.txt"],
     "the program './plain.txt' cannot be started"),
    ("folder_below_a_file", ["--run", f"a={MARKING}", "-o", "plain.txt/out"],
     "cannot write into the folder 'plain.txt/out': Not a directory"),
    ("time_limit_zero", ["--run", f"a={MARKING}", "--time-limit", "0"],
     "'0' is not a positive number of seconds"),
    ("time_limit_text", ["--run", f"a={MARKING}", "--time-limit", "soon"],
     "'soon' is not a positive number of seconds"),
    ("jobs_zero", ["--run", f"a={MARKING}", "--jobs", "0"], "'0' is not a number of jobs"),
    # The syntax of uflgen-cli's --time-limit, whose check the benchmark shares.
    ("time_limit_with_a_sign", ["--run", f"a={MARKING}", "--time-limit", "+5"],
     "'+5' is not a positive number of seconds"),
    ("jobs_beyond_the_most", ["--run", f"a={MARKING}", "--jobs", "1025"],
     "'1025' is not a number of jobs 1 .. 1024"),
    ("jobs_with_a_cluster", ["--run", f"a={MARKING}", "--jobs", "2", "--scheduler",
                             "tcp://127.0.0.1:1"],
     "--jobs: the runs of a cluster go to its workers, as many at once as they have threads"),
    ("shard_zero", ["--run", f"a={MARKING}", "--shard", "0/3"],
     "argument --shard: '0/3' is not K/N with 1 <= K <= N"),
    ("shard_more_than_instances", ["--run", f"a={MARKING}", "--shard", "1/2"],
     "--shard 1/2: the list names only 1 instance for 2 shards"),
    ("format_unknown", ["--run", f"a={MARKING}", "--format", "xml"], "invalid choice: 'xml'"),
    ("optima_missing", ["--run", f"a={MARKING}", "--optima", "none.csv"],
     "--optima: cannot read 'none.csv': No such file or directory"),
    ("optima_not_csv", ["--run", f"a={MARKING}", "--optima", "plain.txt"],
     "--optima: plain.txt: the first line must be 'instance,optimum'"),
    ("optima_long_row", ["--run", f"a={MARKING}", "--optima", "long.csv"],
     "--optima: long.csv, line 2: more columns than instance,optimum"),
    ("optima_nan", ["--run", f"a={MARKING}", "--optima", "nan.csv"],
     "--optima: nan.csv, line 3: 'nan' is not a number of 0 or more, nor empty for an "
     "infeasible instance"),
    ("optima_negative", ["--run", f"a={MARKING}", "--optima", "negative.csv"],
     "--optima: negative.csv, line 2: '-1' is not a number of 0 or more"),
    ("optima_inf", ["--run", f"a={MARKING}", "--optima", "inf.csv"],
     "--optima: inf.csv, line 2: 'inf' is not a number of 0 or more"),
    ("optima_a_device", ["--run", f"a={MARKING}", "--optima", "/dev/zero"],
     "--optima: '/dev/zero' is a character device, not a regular file"),
    ("optima_twice", ["--run", f"a={MARKING}", "--optima", "twice.csv"],
     "--optima: twice.csv, line 4: instance 5 is given another optimum at line 2"),
    ("time_limit_mark_without_limit", ["--run", f"a={stub('echo {time_limit}')}"],
     "--run a: the command holds {time_limit}, but no --time-limit is given"),
    ("repeat_zero", ["--run", f"a={MARKING}", "--repeat", "0"],
     "'0' is not a number of seeds 1 .. 10000"),
    ("proof_time_limit_nan", ["--run", f"a={MARKING}", "--proof-time-limit", "nan"],
     "'nan' is not a positive number of seconds"),
    ("no_run", [], "the following arguments are required: --run"),
    ("unknown_option", ["--run", f"a={MARKING}", "--fast"], "unrecognized arguments: --fast"),
]


@pytest.mark.parametrize(("arguments", "message"), [case[1:] for case in CASES],
                         ids=[case[0] for case in CASES])
def test_bad_input_is_refused_before_anything_runs(run_benchmark, tmp_path, arguments, message):
    (tmp_path / "plain.txt").write_text("not a program\n")
    (tmp_path / "long.csv").write_text("instance,optimum\n5,100,7\n")
    (tmp_path / "nan.csv").write_text("instance,optimum\n5,100\n8,nan\n")
    (tmp_path / "negative.csv").write_text("instance,optimum\n5,-1\n")
    (tmp_path / "inf.csv").write_text("instance,optimum\n5,inf\n")
    (tmp_path / "twice.csv").write_text("instance,optimum\n5,100\n5,100\n5,90\n")
    arguments = ["-o", "out", *arguments] if "-o" not in arguments else arguments
    refused = run_benchmark("5", *arguments)
    assert refused.returncode == 2
    assert message in refused.stderr
    assert refused.stdout == ""
    assert not (tmp_path / "ran").exists()
    assert not (tmp_path / "out" / "results.csv").exists()


# Items that are neither codes nor ranges nor files, with the message of uflgen-cli and the
# reader's.
NO_FILE = ", and no instance file has that name"
BAD_ITEMS = [
    ("x", "'x' is not a valid integer value" + NO_FILE),
    ("5..1", "range '5..1' is reversed: 5 is above 1" + NO_FILE),
    ("1..x", "range '1..x': 'x' is not a valid integer value" + NO_FILE),
    ("no-such-file.txt", "'no-such-file.txt' is not a valid integer value" + NO_FILE),
    ("no-folder/5.txt", "cannot read 'no-folder/5.txt': No such file or directory"),
    (".", "cannot read '.': Is a directory"),
    ("unreadable.txt", "cannot read 'unreadable.txt': Permission denied"),
    ("not-an-instance.txt", "not-an-instance.txt"),
]


@pytest.mark.parametrize(("item", "message"), BAD_ITEMS)
def test_bad_item_is_refused_before_anything_runs(run_benchmark, tmp_path, item, message):
    if item == "unreadable.txt" and os.geteuid() == 0:
        pytest.skip("root reads a file without read permission")
    (tmp_path / "unreadable.txt").write_text(uflgen.instance_text(5))
    (tmp_path / "unreadable.txt").chmod(0)
    (tmp_path / "not-an-instance.txt").write_text("1 2 3\nfour\n")
    refused = run_benchmark("5", item, "-o", "out", "--run", f"a={MARKING}")
    assert refused.returncode == 2
    assert f"uflgen-benchmark: error: {message}" in refused.stderr
    assert not (tmp_path / "ran").exists()


def test_no_codes_at_all_is_refused(run_benchmark):
    refused = run_benchmark("-o", "out", "--run", f"a={MARKING}")
    assert refused.returncode == 2
    assert "the following arguments are required: CODES|FILES" in refused.stderr


def test_a_range_that_starts_with_a_minus_is_a_range_in_its_place(run_benchmark, tmp_path):
    # Held infeasible so that nothing is proven; the answer opens too little to contradict it.
    optima = write_optima(tmp_path / "known.csv", dict.fromkeys(["-1", "0", "1", "7"]))
    finished = run_benchmark("-1..1", "-o", "out", "--optima", optima, "--run",
                             f"a={stub('echo 1')}", "7")
    assert finished.returncode == 0, finished.stderr
    assert [row["instance"] for row in read_rows(tmp_path / "out" / "results.csv")] == [
        "-1", "0", "1", "7"]


# Rows of results.csv that no run writes, as a hand may edit them, and what the refusal says of
# each after "out/results.csv, line 3: not a row of solver,...,gap_percent: ".
RESULT_ROWS = [
    ("all_wrong", "ok,331,bogus,nan,-5,inf,nan",
     "status 'bogus' is not one of optimal, feasible, infeasible, invalid, failed, timeout"),
    ("seconds_nan", "a,5,failed,nan,,,", "seconds 'nan' is not a number of seconds"),
    ("seconds_negative", "a,5,failed,-1,,,", "seconds '-1' is not a number of seconds"),
    ("value_nan", "a,5,feasible,1,nan,100,0", "value 'nan' is not a cost"),
    ("optimum_negative", "a,5,feasible,1,100,-5,0", "optimum '-5' is not a cost"),
    ("gap_nan", "a,5,feasible,1,110,100,nan", "gap_percent 'nan' is not a gap in percent"),
    ("no_seconds", "a,5,failed,,,,", "it has no seconds"),
    ("solved_without_value", "a,5,optimal,1,,100,0",
     "a run of status optimal has a value, an optimum and a gap"),
    ("failed_with_value", "a,5,failed,1,100,100,",
     "a run of status failed has no value and no gap"),
    ("below_the_optimum", "a,5,feasible,1,90,100,0", "its value 90 is below its optimum 100"),
    ("inf_gap_above_a_positive_optimum", "a,5,feasible,1,110,100,inf",
     "only a value above an optimum of 0 has a gap of inf"),
    # Cells that are each well formed, but not together: a value, status or gap edited alone.
    ("optimal_above_its_optimum", "a,5,optimal,1,110,100,10",
     "its status optimal is not that of its value 110 to its optimum 100"),
    ("feasible_at_its_optimum", "a,5,feasible,1,100,100,0",
     "its status feasible is not that of its value 100 to its optimum 100"),
    ("gap_of_another_value", "a,5,feasible,1,110,100,5",
     "its gap 5 is not the 10.0000 of its value 110 to its optimum 100"),
    ("finite_gap_above_an_optimum_of_0", "a,5,feasible,1,110,0,10",
     "its gap 10 is not the inf of its value 110 to its optimum 0"),
    ("a_run_twice", "a,8,failed,2.5,,,", "it records the run of a on 8 again, after line 2"),
]
NEW_COLUMN_ROWS = [
    ("optimum_kind", "a,5,failed,1,,,,guessed,,,,,",
     "optimum_kind 'guessed' is not one of proven, given, bound"),
    ("cpu_seconds", "a,5,failed,1,,,,,inf,,,,", "cpu_seconds 'inf' is not a number of seconds"),
    ("peak_memory", "a,5,failed,1,,,,,,1.5,,,", "peak_memory_kib '1.5' is not a number of KiB"),
    ("seed_zero", "a,5,failed,1,,,,,,,0,,", "seed '0' is not a seed 1, 2, ..."),
    ("time_limit_zero", "a,5,failed,1,,,,,,,,0,", "time_limit '0' is not a positive number of seconds"),
    ("facility_zero", "a,5,infeasible,1,,,,,,,,,0 3",
     "open_facilities '0 3' is not facility numbers from 1"),
]
FIRST_COLUMNS = "solver,instance,status,seconds,value,optimum,gap_percent"
EVERY_COLUMN = (FIRST_COLUMNS +
                ",optimum_kind,cpu_seconds,peak_memory_kib,seed,time_limit,open_facilities")


@pytest.mark.parametrize(("header", "row", "message"),
                         [(FIRST_COLUMNS, *case[1:]) for case in RESULT_ROWS] +
                         [(EVERY_COLUMN, *case[1:]) for case in NEW_COLUMN_ROWS],
                         ids=[case[0] for case in RESULT_ROWS + NEW_COLUMN_ROWS])
def test_a_row_of_results_that_no_run_writes_is_refused_naming_its_line(run_benchmark, tmp_path,
                                                                        header, row, message):
    (tmp_path / "out").mkdir()
    good = "a,8,failed,1.0000,,,"
    text = f"{header}\n{good}{',' * header[len(FIRST_COLUMNS):].count(',')}\n{row}\n"
    (tmp_path / "out" / "results.csv").write_text(text)
    refused = run_benchmark("5", "-o", "out", "--run", f"a={MARKING}")
    assert refused.returncode == 2
    assert refused.stderr.splitlines()[-1] == (
        f"uflgen-benchmark: error: out/results.csv, line 3: not a row of {header}: {message}")
    assert not (tmp_path / "ran").exists()
    assert (tmp_path / "out" / "results.csv").read_text() == text


@pytest.mark.parametrize(("name", "text", "message"), [
    ("results.csv", "name,time\nx,1\n", "out/results.csv is no results file"),
    ("results.csv", "solver,instance,status,seconds,value,optimum,gap_percent\na,5,failed\n",
     "out/results.csv, line 2: not a row of solver,instance,status"),
    ("results.csv", "solver,instance,status,seconds,value,optimum,gap_percent\n"
     "a,5,failed,soon,,,\n", "out/results.csv, line 2: not a row of solver,instance,status"),
    ("optima.csv", "instance,optimum\n5\n", "out/optima.csv, line 2: no optimum"),
    ("optima.csv", "instance,optimum\n5,many\n", "out/optima.csv, line 2: 'many' is not a number"),
    ("optima.csv", "instance,optimum\n5,100,7\n",
     "out/optima.csv, line 2: more columns than instance,optimum"),
    ("optima.csv", "instance,optimum\n5,nan\n", "out/optima.csv, line 2: 'nan' is not a number"),
    ("bounds.csv", "instance,optimum\n5,-1\n", "out/bounds.csv, line 2: '-1' is not a number"),
    ("optima.csv", "instance,optimum\n5,100\n5,\n",
     "out/optima.csv, line 3: instance 5 is given another optimum at line 2"),
    ("conditions.json", '{"format": "native"}',
     "out/conditions.json is no conditions file of uflgen-benchmark"),
    ("conditions.json", '{"format": "native", "time_limit": -1, "proof_time_limit": 300, '
     '"repeat": 1, "uflgen_version": "1", "given_optima": {}}',
     "out/conditions.json is no conditions file of uflgen-benchmark"),
    ("solvers.csv", "solver,program\na,true\n",
     "out/solvers.csv is no solvers file: its first line is not 'name,command'"),
    ("solvers.csv", "name,command\na\n", "out/solvers.csv, line 2: not a row of name,command"),
    ("solvers.csv", "name,command\na,true,false\n",
     "out/solvers.csv, line 2: not a row of name,command"),
])
def test_a_folder_with_a_foreign_or_broken_table_is_refused(run_benchmark, tmp_path, name, text,
                                                            message):
    (tmp_path / "out").mkdir()
    (tmp_path / "out" / name).write_text(text)
    refused = run_benchmark("5", "-o", "out", "--run", f"a={MARKING}")
    assert refused.returncode == 2
    assert message in refused.stderr
    assert not (tmp_path / "ran").exists()
    assert (tmp_path / "out" / name).read_text() == text


# Where the benchmark keeps a file of its own, a named pipe would hold it for ever as it opens the
# file, before the runs or after them; the benchmark runs in a process of its own, so that a wait
# cannot hold up the suite.
@pytest.mark.parametrize("name", ["benchmark.lock", "results.csv", "optima.csv", "bounds.csv",
                                  "solvers.csv", "conditions.json", "campaign.json",
                                  "summary.txt", "profile.svg",
                                  "profile.png", "logs/a/5.out", "logs/a/seed-1/5.err"])
def test_a_named_pipe_among_the_folders_files_is_refused_without_waiting_on_it(
        benchmark_process, tmp_path, name):
    pipe = tmp_path / "out" / name
    pipe.parent.mkdir(parents=True)
    os.mkfifo(pipe)
    refused = benchmark_process("5", "-o", "out", "--run", f"a={MARKING}",
                                timeout=KILL_BOUND_SECONDS)
    assert refused.returncode == 2
    assert refused.stderr.splitlines()[-1] == (
        f"uflgen-benchmark: error: 'out/{name}' is a named pipe, not a regular file, where the "
        "benchmark keeps one of its files: remove it, or use a new folder")
    assert not (tmp_path / "ran").exists()


@pytest.mark.parametrize("name", ["results.csv", "campaign.json", "logs/a/5.out"])
def test_merge_refuses_a_named_pipe_among_a_parts_files_without_waiting_on_it(
        benchmark_process, tmp_path, name):
    pipe = tmp_path / "part" / name
    pipe.parent.mkdir(parents=True)
    os.mkfifo(pipe)
    refused = benchmark_process("merge", "part", "-o", "out", timeout=KILL_BOUND_SECONDS)
    assert refused.returncode == 2
    assert refused.stderr.splitlines()[-1] == (
        f"uflgen-benchmark merge: error: 'part/{name}' is a named pipe, not a regular file, where the "
        "benchmark keeps one of its files: remove it, or use a new folder")
    assert not (tmp_path / "out").exists()
