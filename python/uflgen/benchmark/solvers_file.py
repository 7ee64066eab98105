"""DIR/solvers.csv: the command each solver name in the folder stands for, columns name,command.

A rerun skips the runs of a name that results.csv holds, which is right only while the name
stands for the same command; so a name whose results are kept may not be given another. A
folder from before this file, or a name without results, takes the command given now.
"""

from __future__ import annotations

import csv
import io
import shlex
from pathlib import Path

from .._core import write_whole
from .solver_command import Solver

COLUMNS = ["name", "command"]
# A command may hold any bytes the system gave as arguments, in UTF-8 or not; they come back the
# same.
ENCODING = {"encoding": "utf-8", "errors": "surrogateescape"}


def read_commands(path: Path) -> dict[str, str]:
    """The command of each name in ``path``, none when it does not exist; raise ValueError for a
    foreign or broken file."""
    if not path.exists():
        return {}
    with open(path, newline="", **ENCODING) as file:
        reader = csv.DictReader(file)
        if reader.fieldnames != COLUMNS:
            raise ValueError(f"{path} is no solvers file: its first line is not "
                             f"'{','.join(COLUMNS)}'")
        commands = {}
        for row in reader:
            # A short row lacks columns, a long one has the rest under None.
            if None in row or None in row.values():
                raise ValueError(f"{path}, line {reader.line_num}: not a row of "
                                 f"{','.join(COLUMNS)}")
            commands[row["name"]] = row["command"]
        return commands


def recorded_solver(name: str, command: str) -> Solver:
    """The solver of a name and the command the file records for it; raise ValueError for a
    command that does not split into words."""
    try:
        return Solver(name, tuple(shlex.split(command)))
    except ValueError as error:
        raise ValueError(f"the command of {name} recorded in solvers.csv cannot be split into "
                         f"words: {error}") from None


def _same_command(recorded: str, solver: Solver) -> bool:
    # Compared word by word, so that other spaces or quotes around the same words do not count.
    try:
        return tuple(shlex.split(recorded)) == solver.words
    except ValueError:
        return False


def check_commands(path: Path, solvers: list[Solver], names_with_results: set[str]) -> None:
    """Raise ValueError for the first solver whose name has results in the folder, made with
    another command than ``path`` records for it."""
    recorded = read_commands(path)
    for solver in solvers:
        if (solver.name in names_with_results and solver.name in recorded
                and not _same_command(recorded[solver.name], solver)):
            raise ValueError(f"--run {solver.name}: the results of {solver.name} in "
                             f"'{path.parent}' are those of another command "
                             f"({recorded[solver.name]}): give this one another name, or use "
                             "a new folder")


def record_commands(path: Path, solvers: list[Solver]) -> None:
    """Record the command of each solver in ``path``, beside those of other names kept there;
    the file is replaced whole, and only when it changes."""
    recorded = read_commands(path)
    commands = {**recorded, **{solver.name: solver.command for solver in solvers}}
    if path.exists() and commands == recorded:
        return
    text = io.StringIO(newline="")
    writer = csv.writer(text, lineterminator="\n")
    writer.writerow(COLUMNS)
    writer.writerows(commands.items())
    write_whole(str(path), text.getvalue().encode(**ENCODING))
