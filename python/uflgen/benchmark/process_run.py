"""One run of a command, under a launcher of its own: the program ``launcher`` beside this module.

The launcher is the command's subreaper and, where the system lets it, puts the command in a
cgroup of its own. It ends the command at the time limit, and once the command has ended kills
every process it left behind, also those that left its session or process group, so that they
take no time from the next run; it keeps of each output stream a log of the first and the last
part, saying how much was cut between them; and it reports the command's own CPU time and peak
memory, from wait4 of its process. It sets its parent-death signal itself and then checks that
the benchmark is still its parent, so that the benchmark's end, even by SIGKILL, ends the run.
"""

from __future__ import annotations

import dataclasses
import os
import signal
import subprocess
import threading
from pathlib import Path

LAUNCHER = Path(__file__).with_name("launcher")
#: The bytes of each output stream that its log keeps from the start, and at least from the end.
HEAD_BYTES = 64 * 1024
TAIL_BYTES = 256 * 1024
#: How long past the time limit the launcher may take to end the run: it gives up killing after
#: 10 s, so beyond this it is broken.
LAUNCHER_PATIENCE_SECONDS = 60.0


@dataclasses.dataclass(frozen=True)
class RunOutcome:
    #: As subprocess gives it: negative for a signal; None when the command could not be collected.
    exit_code: int | None
    timed_out: bool
    seconds: float
    cpu_seconds: float
    peak_memory_kib: int
    #: The whole lines at the end of the output that the log holds: all of it when nothing was cut.
    output: str
    output_cut: bool


class RunBroken(Exception):
    """The run could not be made or watched to its end: the launcher failed or was stopped."""


class Launchers:
    """The launchers of a benchmark's runs in progress, to be stopped when the benchmark stops
    early. Once stopped, it stops each launcher added after too: a run that was starting as the
    benchmark stopped cannot be missed."""

    def __init__(self) -> None:
        self._running: set[subprocess.Popen[bytes]] = set()
        self._stopped = False
        self._lock = threading.Lock()

    def stop(self) -> None:
        """Ask the launcher of every run, going or to come, to end it."""
        with self._lock:
            self._stopped = True
            for process in self._running:
                process.send_signal(signal.SIGTERM)

    def add(self, process: subprocess.Popen[bytes]) -> None:
        with self._lock:
            self._running.add(process)
            if self._stopped:
                process.send_signal(signal.SIGTERM)

    def discard(self, process: subprocess.Popen[bytes]) -> None:
        with self._lock:
            self._running.discard(process)


def _time_text(seconds: float | None) -> str:
    return "none" if seconds is None else repr(seconds)


def _launch(arguments: list[str], time_limit: float | None, output_path: Path,
            error_path: Path, tail_bytes: int, launchers: Launchers) -> tuple[int, str]:
    """Run the launcher to its end; return its exit code and its report."""
    report_reader, report_writer = os.pipe()
    try:
        with open(output_path, "wb") as output, open(error_path, "wb") as errors:
            try:
                process = subprocess.Popen(
                    [str(LAUNCHER), str(os.getpid()), str(report_writer), _time_text(time_limit),
                     str(HEAD_BYTES), str(tail_bytes), "cgroup", *arguments],
                    stdin=subprocess.DEVNULL, stdout=output, stderr=errors,
                    pass_fds=(report_writer,), start_new_session=True)
            except OSError as error:
                raise RunBroken(f"cannot start the launcher '{LAUNCHER}': "
                                f"{error.strerror}") from None
        os.close(report_writer)
        report_writer = -1
        launchers.add(process)
        try:
            process.wait(None if time_limit is None
                         else time_limit + LAUNCHER_PATIENCE_SECONDS)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            raise RunBroken(f"the launcher '{LAUNCHER}' did not end the run") from None
        finally:
            launchers.discard(process)
        with open(report_reader, "rb", closefd=False) as report:
            return process.returncode, report.read().decode()
    finally:
        os.close(report_reader)
        if report_writer >= 0:
            os.close(report_writer)


def _kept_output(path: Path, whole_lines_from: int) -> str:
    with open(path, "rb") as log:
        log.seek(whole_lines_from)
        return log.read().decode(errors="replace")


def run_command(arguments: list[str], time_limit: float | None, output_path: Path,
                error_path: Path, tail_bytes: int, launchers: Launchers) -> RunOutcome:
    """Run ``arguments`` with the logs of standard output and standard error in the two files,
    each keeping at least ``tail_bytes`` of its end, its launcher among ``launchers``.

    Raises RunBroken when the launcher fails or is stopped before the run ends (as
    Launchers.stop stops it), and OSError when a log cannot be written.
    """
    exit_code, report_text = _launch(arguments, time_limit, output_path, error_path, tail_bytes,
                                     launchers)
    report = dict(field.split("=", 1) for field in report_text.split())
    if not report:
        raise RunBroken(f"the launcher ended with {exit_code} and no report: see {error_path}")
    if report["interrupted"] == "1":
        raise RunBroken("the run was stopped from outside the benchmark")
    if report["log_error"] != "0":
        error = int(report["log_error"])
        raise OSError(error, os.strerror(error), str(output_path.parent))
    status = report["exit_status"]
    return RunOutcome(
        None if status == "none" else os.waitstatus_to_exitcode(int(status)),
        report["timed_out"] == "1", float(report["seconds"]), float(report["cpu_seconds"]),
        int(report["peak_memory_kib"]),
        _kept_output(output_path, int(report["output_whole_lines_from"])),
        report["output_cut"] != "0")
