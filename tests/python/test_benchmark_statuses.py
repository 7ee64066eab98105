"""uflgen-benchmark judges every answer itself: the status, value and gap each stub must get."""

import os
import shlex
import sys

import pytest

import uflgen

from benchmark_stubs import (ALL_OPEN, CODE_5_ALL_OPEN_GAP, CODE_5_ALL_OPEN_VALUE, CODE_5_OPEN,
                             CODE_5_OPTIMUM, CODE_8_OPTIMUM, process_dies, processes_running,
                             read_rows, run_option, summary_table, write_optima)
from uflgen.benchmark.command_line import main

COMMAS = CODE_5_OPEN.replace(" ", ",")
# A shell command that prints a character (the second field) so many times (the first).
REPEATED = "head -c {} /dev/zero | tr '\\0' '{}'"

# name, the stub's script, and the status, value and gap_percent of its row on code 5.
STUBS = [
    ("right", f"echo {CODE_5_OPEN}", "optimal", str(CODE_5_OPTIMUM), "0.0000"),
    ("last_line_counts", f"echo 1; echo {COMMAS}; echo; echo '  '", "optimal",
     str(CODE_5_OPTIMUM), "0.0000"),
    ("twice_listed", f"echo 12 {CODE_5_OPEN}", "optimal", str(CODE_5_OPTIMUM), "0.0000"),
    ("reads_its_file", f'test -s "$0" && echo {CODE_5_OPEN}', "optimal", str(CODE_5_OPTIMUM),
     "0.0000"),
    ("json_right", f"echo '{{\"open_facilities\": [{COMMAS}]}}'", "optimal",
     str(CODE_5_OPTIMUM), "0.0000"),
    ("wrong_claim", f"echo '{{\"open_facilities\": [{ALL_OPEN.replace(' ', ',')}], "
     f"\"value\": {CODE_5_OPTIMUM}}}'", "feasible", str(CODE_5_ALL_OPEN_VALUE),
     CODE_5_ALL_OPEN_GAP),
    ("all_open", f"echo {ALL_OPEN}", "feasible", str(CODE_5_ALL_OPEN_VALUE), CODE_5_ALL_OPEN_GAP),
    ("facility_0", f"echo 0 {CODE_5_OPEN}", "invalid", "", ""),
    ("facility_101", f"echo {CODE_5_OPEN} 101", "invalid", "", ""),
    ("not_a_number", f"echo {CODE_5_OPEN} x", "invalid", "", ""),
    ("fraction", "echo 12.5", "invalid", "", ""),
    ("json_without_list", "echo '{\"open\": [12]}'", "invalid", "", ""),
    ("json_true", "echo '{\"open_facilities\": [true]}'", "invalid", "", ""),
    ("broken_json", "echo '{\"open_facilities\": [12'", "invalid", "", ""),
    ("only_commas", "echo ,,", "invalid", "", ""),
    ("unserved_client", "echo 1", "infeasible", "", ""),
    ("crash", f"echo {CODE_5_OPEN}; kill -SEGV $$", "failed", "", ""),
    ("exit_3", f"echo {CODE_5_OPEN}; exit 3", "failed", "", ""),
    ("no_answer_line", "echo; echo '  '", "failed", "", ""),
    # Python's parser recurses per bracket and gives up long before 100000 of them.
    ("json_too_deep", f"printf '{{\"open_facilities\": '; {REPEATED.format(100000, '[')}; "
     f"{REPEATED.format(100000, ']')}; echo '}}'", "invalid", "", ""),
    # Python refuses to read a number of 5000 digits.
    ("too_many_digits", f"{REPEATED.format(5000, '1')}; echo", "invalid", "", ""),
    ("answer_after_a_flood", f"{REPEATED.format(3000000, 'x')}; echo; echo {CODE_5_OPEN}",
     "optimal", str(CODE_5_OPTIMUM), "0.0000"),
    # An answer line longer than the log keeps of the output's end cannot be read whole.
    ("answer_line_too_long", f"{REPEATED.format(3000000, ' ')}; echo 12", "invalid", "", ""),
]


@pytest.fixture(scope="module")
def results_file(tmp_path_factory):
    """results.csv of one benchmark of every stub on code 5."""
    folder = tmp_path_factory.mktemp("statuses")
    optima = write_optima(folder / "known.csv", {"5": CODE_5_OPTIMUM})
    arguments = ["5", "-o", folder / "out", "--optima", optima,
                 *(run_option(name, script) for name, script, *_ in STUBS)]
    assert main([str(argument) for argument in arguments]) == 0
    return folder / "out" / "results.csv"


@pytest.mark.parametrize(("name", "script", "status", "value", "gap"), STUBS,
                         ids=[case[0] for case in STUBS])
def test_each_answer_gets_its_status(results_file, name, script, status, value, gap):
    [row] = [row for row in read_rows(results_file) if row["solver"] == name]
    assert (row["instance"], row["status"], row["value"], row["gap_percent"]) == (
        "5", status, value, gap)
    assert row["optimum"] == str(CODE_5_OPTIMUM)
    assert float(row["seconds"]) >= 0


def test_the_table_has_exactly_its_columns_and_a_row_per_run_in_order(results_file):
    lines = results_file.read_text().splitlines()
    # The first seven columns as they always were, then those added after them.
    assert lines[0] == ("solver,instance,status,seconds,value,optimum,gap_percent,"
                        "optimum_kind,cpu_seconds,peak_memory_kib,seed,time_limit,open_facilities")
    assert [row["solver"] for row in read_rows(results_file)] == [case[0] for case in STUBS]


def test_a_run_past_the_limit_is_killed_with_all_it_started(run_benchmark, tmp_path):
    # The sleep left behind is found by its words, not by a file it writes, since the kill may
    # come before it could write one: GNU sleep adds its arguments, and this one's are its own.
    left_behind = ["sleep", "1000", f"0.{os.getpid()}"]
    script = f"{' '.join(left_behind)} & sleep 1000"
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})
    finished = run_benchmark("5", "-o", "out", "--optima", optima, "--time-limit", "0.5",
                             run_option("sleeper", script))
    assert finished.returncode == 0, finished.stderr
    [row] = read_rows(tmp_path / "out" / "results.csv")
    assert (row["status"], row["value"], row["gap_percent"]) == ("timeout", "", "")
    assert float(row["seconds"]) >= 0.5
    assert all(process_dies(pid) for pid in processes_running(left_behind))


def test_error_output_is_kept_per_solver_and_instance(run_benchmark, tmp_path):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM, "8": CODE_8_OPTIMUM})
    finished = run_benchmark("5", "8", "-o", "out", "--optima", optima,
                             run_option("talker", f"echo said $0 >&2; echo {CODE_5_OPEN}"))
    assert finished.returncode == 0, finished.stderr
    for code in ("5", "8"):
        kept = (tmp_path / "out" / "logs" / "talker" / f"{code}.err").read_text()
        assert kept == f"said {tmp_path / 'out' / 'instances' / code}.txt\n"


@pytest.mark.parametrize(("format_name", "extension", "text"), [
    ("native", ".txt", uflgen.instance_text),
    ("orlib", ".orlib", uflgen.orlib_text),
    ("lp", ".lp", uflgen.lp_text),
    ("mps", ".mps", uflgen.mps_text),
    # In any case, as uflgen-cli takes it.
    ("Orlib", ".orlib", uflgen.orlib_text),
])
def test_each_instance_is_written_once_in_the_format_asked_for(run_benchmark, tmp_path,
                                                               format_name, extension, text):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})
    script = f'case "$0" in *{extension}) echo {CODE_5_OPEN};; esac'
    finished = run_benchmark("5", "-o", "out", "--optima", optima, "--format", format_name,
                             run_option("a", script), run_option("b", script))
    assert finished.returncode == 0, finished.stderr
    assert [row["status"] for row in read_rows(tmp_path / "out" / "results.csv")] == [
        "optimal", "optimal"]
    assert [path.name for path in (tmp_path / "out" / "instances").iterdir()] == [f"5{extension}"]
    assert (tmp_path / "out" / "instances" / f"5{extension}").read_bytes() == text(5).encode()


def test_runs_at_once_give_the_table_of_runs_one_by_one(run_benchmark, tmp_path):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM, "8": CODE_8_OPTIMUM,
                                                   "32": None})
    solvers = [run_option("five", f"echo {CODE_5_OPEN}"), run_option("all", f"echo {ALL_OPEN}"),
               run_option("crash", "kill -SEGV $$")]

    def table(folder, jobs):
        finished = run_benchmark("5", "8", "32", "-o", folder, "--optima", optima,
                                 "--jobs", jobs, *solvers)
        assert finished.returncode == 0, finished.stderr
        return [(row["solver"], row["instance"], row["status"], row["value"])
                for row in read_rows(tmp_path / folder / "results.csv")]

    assert table("at-once", 4) == table("one-by-one", 1)


# Fixed costs of 0 are allowed. Two facilities of fixed costs 0 and 5, one client that costs 0
# from either, in OR-Library's layout: {1} costs 0, the optimum; {2} and {1, 2} cost 5.
ZERO_OPTIMUM = "2 1\n0 0\n0 5\n1\n0 0\n"

# name, the stub's script, and the status, value and gap_percent of its row; the summary's
# mean and max gap.
ZERO_OPTIMUM_STUBS = [
    ("at_the_optimum", "echo 1", "optimal", "0", "0.0000", "0.00"),
    ("above_the_optimum", "echo 2", "feasible", "5", "inf", "inf"),
    ("both_open", "echo 1 2", "feasible", "5", "inf", "inf"),
]


@pytest.mark.parametrize(("name", "script", "status", "value", "gap", "summary_gap"),
                         ZERO_OPTIMUM_STUBS, ids=[case[0] for case in ZERO_OPTIMUM_STUBS])
def test_an_optimum_of_0_gives_a_gap_of_0_or_inf(run_benchmark, tmp_path, name, script, status,
                                                  value, gap, summary_gap):
    (tmp_path / "zero.orlib").write_text(ZERO_OPTIMUM)
    finished = run_benchmark("zero.orlib", "-o", "out", run_option(name, script))
    assert finished.returncode == 0, finished.stderr
    [row] = read_rows(tmp_path / "out" / "results.csv")
    assert (row["instance"], row["status"], row["value"], row["optimum"], row["gap_percent"]) == (
        "zero", status, value, "0", gap)
    [_, line] = summary_table(finished.stdout)
    assert line.split()[7:9] == [summary_gap, summary_gap]
    # The file reads back: a rerun skips the run and writes the same summary.
    rerun = run_benchmark("zero.orlib", "-o", "out", run_option(name, script))
    assert (rerun.returncode, rerun.stdout) == (0, finished.stdout)


def test_a_flood_of_output_keeps_a_log_of_its_first_and_last_part(run_benchmark, tmp_path):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})
    flood = f"{REPEATED.format(3000000, 'x')}; echo; echo {CODE_5_OPEN}"
    finished = run_benchmark("5", "-o", "out", "--optima", optima,
                             run_option("flood", f"{flood}; {{ {flood}; }} >&2"))
    assert finished.returncode == 0, finished.stderr
    # 64 KiB of the start; 256 KiB of the end, and 12 bytes more per facility of the instance,
    # 263344; of the 3000000 + 1 + 42 bytes printed, 2671163 are cut.
    start, end = 65536, 263344
    kept = ("x" * start + "\n[uflgen-benchmark: 2671163 bytes cut here]\n" +
            "x" * (end - 43) + f"\n{CODE_5_OPEN}\n")
    logs = tmp_path / "out" / "logs" / "flood"
    assert (logs / "5.out").read_text() == kept
    assert (logs / "5.err").read_text() == kept
    [row] = read_rows(tmp_path / "out" / "results.csv")
    assert row["status"] == "optimal"


def test_a_command_that_prints_without_end_is_stopped_at_its_limit_with_a_bounded_log(
        run_benchmark, tmp_path):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})
    finished = run_benchmark("5", "-o", "out", "--optima", optima, "--time-limit", "1",
                             run_option("endless", "yes 1"))
    assert finished.returncode == 0, finished.stderr
    [row] = read_rows(tmp_path / "out" / "results.csv")
    assert row["status"] == "timeout"
    log = (tmp_path / "out" / "logs" / "endless" / "5.out").read_text()
    assert log.startswith("1\n" * (65536 // 2) + "[uflgen-benchmark: ")
    assert len(log) <= 65536 + 263344 + len("\n[uflgen-benchmark: 18446744073709551615 bytes "
                                            "cut here]\n")


def pid_writer(pid_file):
    """A shell command that becomes a sleep, in the process that has written its pid to
    ``pid_file``."""
    return f"sh -c 'echo $$ > {pid_file}.new && mv {pid_file}.new {pid_file}; exec sleep 1000'"


def waiting_for(pid_file):
    return f"while [ ! -e {pid_file} ]; do sleep 0.01; done"


# How a run ends, as --time-limit makes it, and the status; the command leaves a process that
# left its session behind either way.
LEFT_IN_OTHER_SESSIONS = [
    ("at_its_end", [], f"echo {CODE_5_OPEN}", "optimal"),
    # Far above what starting the process takes; if a machine were slower still, nothing would
    # be left to kill.
    ("at_its_limit", ["--time-limit", "2"], "sleep 1000", "timeout"),
]


@pytest.mark.parametrize(("limit", "ending", "status"),
                         [case[1:] for case in LEFT_IN_OTHER_SESSIONS],
                         ids=[case[0] for case in LEFT_IN_OTHER_SESSIONS])
def test_a_process_that_left_the_runs_session_dies_with_the_run(run_benchmark, tmp_path, limit,
                                                                 ending, status):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})
    session, double_fork = tmp_path / "session.pid", tmp_path / "double_fork.pid"
    script = (f"setsid {pid_writer(session)} & ({pid_writer(double_fork)} &); "
              f"{waiting_for(session)}; {waiting_for(double_fork)}; {ending}")
    finished = run_benchmark("5", "-o", "out", "--optima", optima, *limit,
                             run_option("leaver", script))
    assert finished.returncode == 0, finished.stderr
    [row] = read_rows(tmp_path / "out" / "results.csv")
    assert row["status"] == status
    assert all(process_dies(int(pid.read_text())) for pid in (session, double_fork)
               if pid.exists())


def test_each_run_has_its_own_cpu_time_and_peak_memory(run_benchmark, tmp_path):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})
    # 256 MiB written, so that every page counts, and a few million additions; then a run that
    # takes next to nothing, which figures summed or kept over the runs would charge with them.
    heavy = shlex.join([sys.executable, "-c", "block = b'x' * (256 << 20); "
                        "sum(range(3 * 10 ** 6))"])
    finished = run_benchmark("5", "-o", "out", "--optima", optima,
                             run_option("heavy", f"{heavy}; echo {CODE_5_OPEN}"),
                             run_option("light", f"echo {CODE_5_OPEN}"))
    assert finished.returncode == 0, finished.stderr
    heavy_row, light_row = read_rows(tmp_path / "out" / "results.csv")
    assert int(heavy_row["peak_memory_kib"]) >= 256 << 10
    assert int(light_row["peak_memory_kib"]) < 64 << 10
    assert float(light_row["cpu_seconds"]) < float(heavy_row["cpu_seconds"])
