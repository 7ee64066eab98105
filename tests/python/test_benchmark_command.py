"""uflgen-benchmark as a program: the script the build makes, its progress bar on a terminal,
its silence when standard error is piped, Ctrl-C, and a standard output that takes nothing."""

import os
import pty
import resource
import signal
import subprocess
import sys
import time

import pytest

import uflgen

from benchmark_stubs import (CODE_5_OPEN, CODE_5_OPTIMUM, CODE_8_OPTIMUM, KILL_BOUND_SECONDS,
                             process_dies, read_rows, run_option, summary_table, write_optima)


def arguments(tmp_path):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM, "8": CODE_8_OPTIMUM})
    return ["5", "8", "-o", tmp_path / "out", "--optima", optima,
            run_option("right", f"echo {CODE_5_OPEN}")]


def terminal_error_output(command):
    """Runs ``command`` with standard error on a terminal; returns what it drew there."""
    controller, terminal = pty.openpty()
    try:
        finished = subprocess.run(command, stdout=subprocess.PIPE, stderr=terminal)
    finally:
        os.close(terminal)
    drawn = b""
    try:
        while chunk := os.read(controller, 4096):
            drawn += chunk
    except OSError:  # the terminal's other end is closed: everything has been read
        pass
    os.close(controller)
    assert finished.returncode == 0
    return drawn.decode()


def test_a_terminal_gets_a_progress_bar_that_is_erased_at_the_end(tmp_path):
    drawn = terminal_error_output([sys.executable, "-m", "uflgen.benchmark",
                                   *map(str, arguments(tmp_path))])
    assert "runs [" + "." * 40 + "] 0/2" in drawn
    assert "runs [" + "#" * 20 + "." * 20 + "] 1/2 right 5: optimal" in drawn
    assert "runs [" + "#" * 40 + "] 2/2 right 8: infeasible" in drawn
    assert drawn.endswith("\r\033[K")


def test_piped_error_output_gets_no_bar(benchmark_process, tmp_path):
    finished = benchmark_process(*arguments(tmp_path))
    assert finished.returncode == 0
    assert finished.stderr == ""
    assert finished.stdout.splitlines()[1].split()[:4] == ["right", "2", "1", "0"]


def test_the_built_script_runs_the_benchmark(benchmark_script, tmp_path):
    finished = subprocess.run([benchmark_script, *map(str, arguments(tmp_path))],
                              capture_output=True, text=True, env={"PATH": os.environ["PATH"]})
    assert finished.returncode == 0, finished.stderr
    assert finished.stdout == (tmp_path / "out" / "summary.txt").read_text()
    helped = subprocess.run([benchmark_script, "--help"], capture_output=True, text=True,
                            env={"PATH": os.environ["PATH"]})
    assert helped.stdout.startswith("usage: uflgen-benchmark ")
    versioned = subprocess.run([benchmark_script, "--version"], capture_output=True, text=True,
                               env={"PATH": os.environ["PATH"]})
    assert versioned.stdout == f"uflgen-benchmark {uflgen.__version__}\n"


def wait_until(condition, process):
    """Waits until ``condition()`` holds; fails if ``process`` ends first."""
    while not condition():
        assert process.poll() is None, process.communicate()
        time.sleep(0.01)


def has_row_of(solver, path):
    return path.exists() and solver in [row["solver"] for row in read_rows(path)]


def test_ctrl_c_ends_the_running_command_and_keeps_the_finished_runs(tmp_path):
    pid_file = tmp_path / "slow.pid"
    slow = f"echo $$ > {pid_file}.new && mv {pid_file}.new {pid_file}; sleep 1000"
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})
    benchmark = subprocess.Popen(
        [sys.executable, "-m", "uflgen.benchmark", "5", "-o", str(tmp_path / "out"), "--optima",
         str(optima), run_option("quick", f"echo {CODE_5_OPEN}"), run_option("slow", slow)],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    # The slow command starts as soon as the quick one ends, which may be before the benchmark
    # has recorded the quick run: both are waited for.
    wait_until(lambda: pid_file.exists() and has_row_of("quick", tmp_path / "out" / "results.csv"),
               benchmark)
    benchmark.send_signal(signal.SIGINT)
    _, errors = benchmark.communicate(timeout=KILL_BOUND_SECONDS)
    assert benchmark.returncode == 130
    assert errors == (f"uflgen-benchmark: interrupted; the runs finished before are in "
                      f"{tmp_path / 'out' / 'results.csv'}\n")
    assert [row["solver"] for row in read_rows(tmp_path / "out" / "results.csv")] == ["quick"]
    assert process_dies(int(pid_file.read_text()))


def full_output(command):
    with open("/dev/full", "wb") as full:
        return subprocess.run(command, stdout=full, stderr=subprocess.PIPE, text=True)


def closed_output(command):
    return subprocess.run(["sh", "-c", 'exec "$@" >&-', "sh", *command],
                          stderr=subprocess.PIPE, text=True)


def pipe_without_reader(command):
    reader, writer = os.pipe()
    os.close(reader)
    try:
        return subprocess.run(command, stdout=writer, stderr=subprocess.PIPE, text=True)
    finally:
        os.close(writer)


@pytest.mark.parametrize(("output", "reason"), [
    (full_output, "No space left on device"),
    (closed_output, "Bad file descriptor"),
    (pipe_without_reader, "Broken pipe"),
], ids=["full", "closed", "without_reader"])
def test_a_summary_that_standard_output_does_not_take_ends_with_a_message_and_1(tmp_path,
                                                                                 output, reason):
    finished = output([sys.executable, "-m", "uflgen.benchmark", *map(str, arguments(tmp_path))])
    assert finished.returncode == 1
    assert finished.stderr == (f"uflgen-benchmark: cannot write the summary: {reason}; it is in "
                               f"{tmp_path / 'out' / 'summary.txt'}\n")
    # The benchmark itself is complete.
    assert [(row["instance"], row["status"])
            for row in read_rows(tmp_path / "out" / "results.csv")] == [
        ("5", "optimal"), ("8", "infeasible")]
    [header, line] = summary_table((tmp_path / "out" / "summary.txt").read_text())
    assert header.split()[:2] == ["solver", "runs"]
    assert line.split()[:4] == ["right", "2", "1", "0"]


def pid_writer(pid_file):
    """A shell command that becomes a sleep, in a process that has written its pid to
    ``pid_file``."""
    return f"sh -c 'echo $$ > {pid_file}.new && mv {pid_file}.new {pid_file}; exec sleep 1000'"


@pytest.mark.parametrize("ending", [signal.SIGINT, signal.SIGTERM, signal.SIGKILL],
                         ids=["ctrl_c", "terminated", "killed"])
def test_the_end_of_the_benchmark_ends_every_process_of_its_run(tmp_path, ending):
    # The command, a child in a session of its own and one its parent left behind.
    pids = [tmp_path / f"{name}.pid" for name in ("command", "session", "orphan")]
    script = (f"setsid {pid_writer(pids[1])} & ({pid_writer(pids[2])} &); "
              f"exec {pid_writer(pids[0])}")
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})
    benchmark = subprocess.Popen(
        [sys.executable, "-m", "uflgen.benchmark", "5", "-o", str(tmp_path / "out"), "--optima",
         str(optima), run_option("slow", script)],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    wait_until(lambda: all(pid.exists() for pid in pids), benchmark)
    benchmark.send_signal(ending)
    benchmark.communicate(timeout=KILL_BOUND_SECONDS)
    assert benchmark.returncode in (130, -ending)
    assert all(process_dies(int(pid.read_text())) for pid in pids)


def test_a_second_benchmark_into_a_folder_in_use_is_refused(benchmark_process, tmp_path):
    started, go = tmp_path / "started", tmp_path / "go"
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})
    first = subprocess.Popen(
        [sys.executable, "-m", "uflgen.benchmark", "5", "-o", str(tmp_path / "out"), "--optima",
         str(optima), run_option("waiting", f"touch {started}; while [ ! -e {go} ]; do sleep "
                                            f"0.01; done; echo {CODE_5_OPEN}")],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    wait_until(started.exists, first)
    second = benchmark_process("5", "-o", "out", "--optima", optima,
                               run_option("other", "touch ran; echo 1"))
    go.touch()
    _, errors = first.communicate(timeout=KILL_BOUND_SECONDS)
    assert first.returncode == 0, errors
    assert second.returncode == 2
    assert second.stderr.splitlines()[-1] == (
        "uflgen-benchmark: error: another uflgen-benchmark is running into the folder 'out': "
        "wait for it to end, or use another folder")
    assert not (tmp_path / "ran").exists()
    assert [row["solver"] for row in read_rows(tmp_path / "out" / "results.csv")] == ["waiting"]
    # The lock goes with the benchmark that held it.
    third = benchmark_process("5", "-o", "out", "--optima", optima,
                              run_option("other", "echo 1"))
    assert third.returncode == 0, third.stderr


def test_a_log_that_cannot_be_written_stops_the_benchmark_with_a_message(tmp_path):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})
    flood = f"head -c 3000000 /dev/zero | tr '\\0' x; echo; echo {CODE_5_OPEN}"
    # Files of up to 200000 bytes: the instance and the tables fit, the log's last part not.
    limited = subprocess.run(
        [sys.executable, "-m", "uflgen.benchmark", "5", "-o", "out", "--optima", optima,
         run_option("flood", flood), run_option("next", f"echo {CODE_5_OPEN}")],
        capture_output=True, text=True, cwd=tmp_path,
        preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (200000, 200000)))
    assert limited.returncode == 1
    assert limited.stderr == "uflgen-benchmark: [Errno 27] File too large: 'out/logs/flood'\n"
    assert read_rows(tmp_path / "out" / "results.csv") == []
