"""One run of a command: its own process group, a time limit, its output kept in files.

The output goes to files rather than pipes, so that a child the command leaves behind holding
them open cannot keep the run from ending.
"""

from __future__ import annotations

import dataclasses
import os
import signal
import subprocess
import threading
import time
from pathlib import Path


# The shell's exit code for a program that it finds but cannot execute, such as a script
# without a #! line.
CANNOT_START = 126


@dataclasses.dataclass(frozen=True)
class RunOutcome:
    exit_code: int
    timed_out: bool
    seconds: float


# The commands running now; in a session of their own, they do not see the benchmark's Ctrl-C.
_running: set[subprocess.Popen[bytes]] = set()
_running_lock = threading.Lock()


def _kill_group(process: subprocess.Popen[bytes]) -> None:
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def kill_running() -> None:
    """Kill the process group of every command still running, when the benchmark stops early."""
    with _running_lock:
        for process in _running:
            _kill_group(process)


def run_command(arguments: list[str], time_limit: float | None,
                output_path: Path, error_path: Path) -> RunOutcome:
    """Run ``arguments`` with standard output and standard error written to the two files.

    A run past ``time_limit`` seconds has its whole process group killed. Once the command has
    ended, whatever it started and left running is killed too, so that it takes no time from the
    next run.
    """
    with open(output_path, "wb") as output, open(error_path, "wb") as errors:
        started = time.perf_counter()
        try:
            process = subprocess.Popen(arguments, stdin=subprocess.DEVNULL, stdout=output,
                                       stderr=errors, start_new_session=True)
        except OSError as error:
            errors.write(f"cannot start {arguments[0]}: {error.strerror}\n".encode())
            return RunOutcome(CANNOT_START, False, time.perf_counter() - started)
        with _running_lock:
            _running.add(process)
        try:
            exit_code = process.wait(timeout=time_limit)
            timed_out = False
        except subprocess.TimeoutExpired:
            timed_out = True
        seconds = time.perf_counter() - started
        _kill_group(process)
        if timed_out:
            exit_code = process.wait()
        with _running_lock:
            _running.discard(process)
    return RunOutcome(exit_code, timed_out, seconds)
