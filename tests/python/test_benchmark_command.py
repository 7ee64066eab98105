"""uflgen-benchmark as a program: the script the build makes, its progress bar on a terminal and
its silence when standard error is piped."""

import os
import pty
import subprocess
import sys

from benchmark_stubs import CODE_5_OPEN, CODE_5_OPTIMUM, CODE_8_OPTIMUM, run_option, write_optima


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
