"""Tiny solver commands for uflgen-benchmark's tests, and the facts of code 5 that they answer on.

Every stub is a shell one-liner run as ``sh -c SCRIPT {}``: the instance's path is its $0.
"""

import csv
import pathlib
import shlex
import time

#: Far longer than a killed process takes to die, however busy the machine.
KILL_BOUND_SECONDS = 60

#: Code 5's optimum and the facilities that reach it, as the table of optima in docs/solver.md
#: gives them.
CODE_5_OPTIMUM = 42139
CODE_5_OPEN = "12 38 50 52 59 65 68 72 73 75 76 87 88 91"
#: Code 8's, from the same table.
CODE_8_OPTIMUM = 42168
CODE_8_OPEN = "6 16 18 25 35 50 64 70 76 87 89 91 95 99"
#: Every facility open: 100 × 3000 plus 8, the sum of each client's cheapest cost in code 5
#: (cost_matrix(5).min(axis=0).sum()); the gap is 257869 / 42139 in percent.
ALL_OPEN = " ".join(str(facility) for facility in range(1, 101))
CODE_5_ALL_OPEN_VALUE = 300008
CODE_5_ALL_OPEN_GAP = "611.9486"


def stub(script):
    """The COMMAND of a --run option that runs ``script`` in sh."""
    return shlex.join(["sh", "-c", script, "{}"])


def run_option(name, script):
    return f"--run={name}={stub(script)}"


def write_optima(path, optima):
    """An --optima file of {instance name: optimum or None}."""
    with open(path, "w", newline="") as file:
        writer = csv.writer(file)
        writer.writerow(["instance", "optimum"])
        writer.writerows([name, "" if optimum is None else optimum]
                         for name, optimum in optima.items())
    return path


# What a run measures, which no two runs need share.
MEASURES = ("seconds", "cpu_seconds", "peak_memory_kib")


def without_measures(rows):
    """The rows of results.csv without the columns that a run measures."""
    return [{column: value for column, value in row.items() if column not in MEASURES}
            for row in rows]


def summary_table(summary):
    """The lines of a summary's table, without the notes after it."""
    return summary.split("\n\n", 1)[0].splitlines()


def read_rows(path):
    with open(path, newline="") as file:
        return list(csv.DictReader(file))


def _is_alive(pid):
    try:
        stat = pathlib.Path(f"/proc/{pid}/stat").read_text()
    except FileNotFoundError:
        return False
    # A zombie has died and only waits for its parent to collect it.
    return stat.rsplit(")", 1)[1].split()[0] not in ("Z", "X")


def processes_running(arguments):
    """The pids of the processes whose command line is ``arguments``, a list of words."""
    wanted = "".join(word + "\0" for word in arguments).encode()
    pids = []
    for entry in pathlib.Path("/proc").iterdir():
        try:
            if entry.name.isdigit() and (entry / "cmdline").read_bytes() == wanted:
                pids.append(int(entry.name))
        except (FileNotFoundError, ProcessLookupError):  # it ended while the folder was read
            pass
    return pids


def process_dies(pid):
    """True once the process has died of the kill it was sent, which takes the system a moment.

    The bound only keeps a process that lives on from hanging the tests.
    """
    give_up = time.monotonic() + KILL_BOUND_SECONDS
    while _is_alive(pid):
        if time.monotonic() > give_up:
            return False
        time.sleep(0.01)
    return True
