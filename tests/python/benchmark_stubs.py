"""Tiny solver commands for uflgen-benchmark's tests, and the facts of code 5 that they answer on.

Every stub is a shell one-liner run as ``sh -c SCRIPT {}``: the instance's path is its $0.
"""

import csv
import shlex

#: Code 5's optimum and the facilities that reach it, as the README's table of optima gives them.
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


def read_rows(path):
    with open(path, newline="") as file:
        return list(csv.DictReader(file))
