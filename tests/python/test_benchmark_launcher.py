"""The launcher of uflgen-benchmark's runs on its own: what it keeps of an output, what it reports,
and that no process of a run outlives it, with a cgroup of the run's own and without."""

import os
import pathlib
import shlex
import signal
import subprocess
import sys

import pytest

from benchmark_stubs import KILL_BOUND_SECONDS, process_dies
from uflgen.benchmark.process_run import LAUNCHER, Launchers

# The exit code of a launcher that ran nothing.
LAUNCHER_FAILED = 125


def launch(tmp_path, script, head=100, tail=100, cgroup="none", time_limit="none",
           parent=None):
    """Runs ``script`` in sh under the launcher; returns its exit code, its report as a dict,
    and the logs of standard output and standard error."""
    reader, writer = os.pipe()
    logs = tmp_path / "out.log", tmp_path / "err.log"
    with open(logs[0], "wb") as output, open(logs[1], "wb") as errors:
        launcher = subprocess.Popen(
            [LAUNCHER, str(os.getpid() if parent is None else parent), str(writer), time_limit,
             str(head), str(tail), cgroup, "sh", "-c", script],
            stdin=subprocess.DEVNULL, stdout=output, stderr=errors, pass_fds=(writer,),
            start_new_session=True)
    os.close(writer)
    launcher.wait()
    with open(reader, "rb") as report:
        fields = dict(field.split("=", 1) for field in report.read().decode().split())
    return launcher.returncode, fields, logs[0].read_bytes(), logs[1].read_bytes()


# The stream, the bytes kept from its start and from its end, the log, the bytes cut, and the
# offset in the log of the first line it holds whole. The stream has 25 bytes: aaaa\n at 0,
# bbbb\n at 5, cccc\n at 10, dddd\n at 15 and eeee\n at 20.
STREAM = b"aaaa\nbbbb\ncccc\ndddd\neeee\n"


def mark(cut):
    return f"[uflgen-benchmark: {cut} bytes cut here]\n".encode()


MARK_10 = mark(10)
KEPT = [
    ("all_fits", 20, 20, STREAM, 0, 0),
    ("exactly_fits", 12, 13, STREAM, 0, 0),
    # The last 8 bytes start inside dddd: the first whole line is eeee. The mark starts a line
    # of its own.
    ("tail_inside_a_line", 7, 8, b"aaaa\nbb\n" + MARK_10 + b"dd\neeee\n", 10,
     len(b"aaaa\nbb\n" + MARK_10 + b"dd\n")),
    # The last 10 start a line, which is whole.
    ("tail_at_a_line", 5, 10, b"aaaa\n" + MARK_10 + b"dddd\neeee\n", 10,
     len(b"aaaa\n" + MARK_10)),
    # No line starts in the last 4 bytes: the log holds no whole line at its end.
    ("no_whole_line", 10, 4, b"aaaa\nbbbb\n" + mark(11) + b"eee\n", 11,
     len(b"aaaa\nbbbb\n" + mark(11) + b"eee\n")),
]


@pytest.mark.parametrize(("head", "tail", "log", "cut", "whole_lines_from"),
                         [case[1:] for case in KEPT], ids=[case[0] for case in KEPT])
def test_the_log_keeps_the_first_and_last_bytes_and_says_what_was_cut(tmp_path, head, tail, log,
                                                                       cut, whole_lines_from):
    exit_code, report, output, errors = launch(tmp_path, f"printf '{STREAM.decode()}'",
                                               head=head, tail=tail)
    assert exit_code == 0
    assert output == log
    assert (report["output_cut"], report["output_whole_lines_from"]) == (
        str(cut), str(whole_lines_from))
    assert errors == b""


def test_standard_error_has_a_log_of_its_own_cut_alike(tmp_path):
    _, report, output, errors = launch(tmp_path, f"printf '{STREAM.decode()}' >&2; echo out",
                                       head=7, tail=8)
    assert output == b"out\n"
    assert errors == b"aaaa\nbb\n" + MARK_10 + b"dd\neeee\n"
    assert (report["output_cut"], report["errors_cut"]) == ("0", "10")


@pytest.mark.parametrize(("script", "exit_status"), [
    ("exit 0", 0),
    ("exit 3", 3 << 8),
    ("kill -SEGV $$", 11),
])
def test_the_report_gives_the_commands_wait_status(tmp_path, script, exit_status):
    _, report, _, _ = launch(tmp_path, script)
    assert (report["exit_status"], report["timed_out"], report["interrupted"]) == (
        str(exit_status), "0", "0")


def test_a_command_that_cannot_start_exits_126_with_a_message(tmp_path):
    reader, writer = os.pipe()
    with open(tmp_path / "err.log", "wb") as errors:
        subprocess.run([LAUNCHER, str(os.getpid()), str(writer), "none", "100", "100", "none",
                        str(tmp_path / "missing")], stderr=errors, pass_fds=(writer,), check=True)
    os.close(writer)
    with open(reader, "rb") as report:
        assert report.read().split()[0] == f"exit_status={126 << 8}".encode()
    assert (tmp_path / "err.log").read_text() == (
        f"cannot start {tmp_path / 'missing'}: No such file or directory\n")


def test_a_launcher_whose_parent_is_another_runs_nothing(tmp_path):
    # As when the benchmark has died before the launcher set its parent-death signal: the
    # launcher would never hear of its end.
    marker = tmp_path / "ran"
    exit_code, report, _, _ = launch(tmp_path, f"touch {marker}", parent=os.getpid() + 1)
    assert (exit_code, report) == (LAUNCHER_FAILED, {})
    assert not marker.exists()


def left_behind(tmp_path):
    """A script that leaves three processes behind, each writing its pid to a file of its own
    once it runs: in a session of its own, after a double fork, and a plain child; it ends once
    all three have written."""
    pids = [tmp_path / f"{name}.pid" for name in ("session", "double_fork", "child")]

    def sleeper(pid):
        return f"sh -c 'echo $$ > {pid}.new && mv {pid}.new {pid}; exec sleep 1000'"

    script = (f"setsid {sleeper(pids[0])} & ({sleeper(pids[1])} &) & {sleeper(pids[2])} & "
              + " ".join(f"while [ ! -e {pid} ]; do sleep 0.01; done;" for pid in pids))
    return script, pids


@pytest.mark.parametrize("cgroup", ["cgroup", "none"])
def test_every_process_a_run_leaves_dies_with_and_without_a_cgroup(tmp_path, cgroup):
    script, pids = left_behind(tmp_path)
    exit_code, report, _, _ = launch(tmp_path, script, cgroup=cgroup)
    assert (exit_code, report["exit_status"], report["unkilled"]) == (0, "0", "0")
    assert all(process_dies(int(pid.read_text())) for pid in pids)


def test_a_run_in_a_cgroup_of_its_own_leaves_no_cgroup_behind(tmp_path):
    _, report, output, _ = launch(tmp_path, "cat /proc/self/cgroup", cgroup="cgroup")
    if report["cgroup"] == "0":
        pytest.skip("no cgroup of version 2 can be made here")
    [line] = [line for line in output.decode().splitlines() if line.startswith("0::")]
    assert line.rsplit("/", 1)[1].startswith("uflgen-run-")
    mounts = pathlib.Path("/proc/self/mountinfo").read_text().splitlines()
    [point] = [mount.split()[4] for mount in mounts if " - cgroup2 " in mount][:1]
    assert not pathlib.Path(point + line[len("0::"):]).exists()


def test_the_time_limit_ends_the_command_and_all_it_started(tmp_path):
    script, pids = left_behind(tmp_path)
    exit_code, report, _, _ = launch(tmp_path, script + " sleep 1000", time_limit="2")
    assert (exit_code, report["timed_out"], report["exit_status"]) == (0, "1", "9")
    assert float(report["seconds"]) >= 2
    # A machine too busy to start them all within the limit has fewer to kill.
    assert all(process_dies(int(pid.read_text())) for pid in pids if pid.exists())


def test_cpu_time_and_peak_memory_are_the_commands_own(tmp_path):
    # 256 MiB written, so that every page counts, and a few million additions.
    work = [sys.executable, "-c", "block = b'x' * (256 << 20); sum(range(3 * 10 ** 6))"]
    _, heavy, _, _ = launch(tmp_path, shlex.join(work))
    _, light, _, _ = launch(tmp_path, "true")
    assert int(heavy["peak_memory_kib"]) >= 256 << 10
    # The launcher's own figures, and those of the runs before, are not the light one's.
    assert int(light["peak_memory_kib"]) < 64 << 10
    assert float(light["cpu_seconds"]) < float(heavy["cpu_seconds"])


def test_a_launcher_added_after_the_runs_were_stopped_is_stopped_too():
    # As a run that a thread was starting when the benchmark stopped: it must not run on.
    launchers = Launchers()
    launchers.stop()
    starting = subprocess.Popen(["sleep", "1000"])
    launchers.add(starting)
    assert starting.wait(timeout=KILL_BOUND_SECONDS) == -signal.SIGTERM
