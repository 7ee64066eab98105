"""A solver under test: its name and its command, from a --run NAME=COMMAND option.

The command is split like a shell word list and never handed to a shell, so nothing in it, in an
instance's path or in a result is ever executed as shell text. In its words {} stands for the
instance file's path, {time_limit} for the time limit in seconds and {seed} for the run's seed.
"""

from __future__ import annotations

import dataclasses
import re
import shlex
import shutil

PATH_MARK = "{}"
TIME_LIMIT_MARK = "{time_limit}"
SEED_MARK = "{seed}"
# One pass over each word, so that a path or a number put in is never read for marks again.
_MARKS = re.compile("|".join(re.escape(mark) for mark in (PATH_MARK, TIME_LIMIT_MARK, SEED_MARK)))
# The name becomes a folder under logs/ and a label in the table, so it stays one plain word.
_NAME = re.compile(r"[A-Za-z0-9][A-Za-z0-9._+-]*")


@dataclasses.dataclass(frozen=True)
class Solver:
    name: str
    words: tuple[str, ...]

    @property
    def command(self) -> str:
        """The command as one text that splits into its words again."""
        return shlex.join(self.words)

    def holds(self, mark: str) -> bool:
        return any(mark in word for word in self.words)

    @property
    def is_seeded(self) -> bool:
        """Whether the command takes a seed, and so runs once per seed of --repeat."""
        return self.holds(SEED_MARK)

    def arguments(self, instance_path: str, time_limit: str = "", seed: str = "") -> list[str]:
        """The command for one run: each mark replaced by its text, and the path appended when
        no word holds {}."""
        texts = {PATH_MARK: instance_path, TIME_LIMIT_MARK: time_limit, SEED_MARK: seed}
        words = [_MARKS.sub(lambda mark: texts[mark.group()], word) for word in self.words]
        return words if self.holds(PATH_MARK) else [*words, instance_path]


def parse_run_option(text: str) -> Solver:
    """Return the solver of ``NAME=COMMAND``; raise ValueError naming what is wrong with it.

    The first word of the command must name a program that can be started: a path to an
    executable file, or a name found on PATH.
    """
    name, mark, command = text.partition("=")
    if not mark:
        raise ValueError(f"--run '{text}' is not NAME=COMMAND")
    if not _NAME.fullmatch(name):
        raise ValueError(f"--run '{text}': the name '{name}' is not a letter or digit followed "
                         "by letters, digits, '.', '_', '+' or '-'")
    try:
        words = tuple(shlex.split(command))
    except ValueError as error:
        raise ValueError(f"--run {name}: the command cannot be split into words: {error}") from None
    if not words:
        raise ValueError(f"--run {name}: the command is empty")
    if shutil.which(words[0]) is None:
        raise ValueError(f"--run {name}: the program '{words[0]}' cannot be started: it is no "
                         "executable file and not found on PATH")
    return Solver(name, words)
