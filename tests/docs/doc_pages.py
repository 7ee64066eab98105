"""The pages of the manual and the fenced blocks they hold.

How a contributor marks an example (the words after the fence's language, which GitHub does not
show):

    ```sh runnable            a shell block that the tests run as written, with bash -e
    ```python runnable        a Python block that the tests run with the module's interpreter
    ```sh runnable exit=2     a block whose documented exit status is 2, not 0
    ```text output            lines that the runnable block just before it prints, in order
    ```sh not-runnable        an example the tests leave alone: long, or needing a cluster,
                              a display, root's absence, the network or an install

Every sh, bash, shell, console and python block carries one of runnable and not-runnable, so
that a new example is a choice and never forgotten. In an output block, `...` stands for any
text, and each line must match a whole line of what the block printed (standard output and
standard error together), the lines in their order but not necessarily adjacent.

The runnable blocks of a page run in order, in one temporary folder of their own, as a reader
runs them from a clone with a build in build/: the folder holds a copy of the repository and
build/ linking the build, and PATH starts with the build's programs. So an example may read
tests/data/ or examples/, and makes its own files under names the repository does not use.
"""

import dataclasses
import pathlib
import re

SHELL_LANGUAGES = {"sh", "bash", "shell", "console"}
EXAMPLE_LANGUAGES = SHELL_LANGUAGES | {"python"}
RUNNABLE = "runnable"
NOT_RUNNABLE = "not-runnable"
OUTPUT = "output"

FENCE = re.compile(r"^(?P<indent>\s*)(?P<fence>`{3,}|~{3,})(?P<info>.*)$")


@dataclasses.dataclass
class Block:
    page: pathlib.Path
    line: int  # of the opening fence, from 1
    language: str
    marks: list
    text: str

    @property
    def where(self):
        return f"{self.page.name}:{self.line}"

    @property
    def runnable(self):
        return RUNNABLE in self.marks

    @property
    def expected_exit(self):
        for mark in self.marks:
            if mark.startswith("exit="):
                return int(mark.removeprefix("exit="))
        return 0


def pages(source):
    """The README and every page of docs/."""
    return [source / "README.md"] + sorted((source / "docs").glob("*.md"))


def blocks(page):
    """The fenced blocks of a page, in order; a fence may be indented, as in a list item."""
    found = []
    lines = page.read_text(encoding="utf-8").split("\n")
    opened = None
    for number, line in enumerate(lines, start=1):
        match = FENCE.match(line)
        if opened is None:
            if match and "`" not in match["info"]:
                words = match["info"].split()
                opened = (number, match["indent"], match["fence"], words, [])
            continue
        start, indent, fence, words, body = opened
        if match and match["fence"].startswith(fence) and not match["info"].strip():
            language = words[0] if words else ""
            text = "".join(line + "\n" for line in body)
            found.append(Block(page, start, language, words[1:], text))
            opened = None
        else:
            body.append(line.removeprefix(indent))
    return found


def expected_line_pattern(text):
    """An output line as written in the manual: `...` stands for any text."""
    return re.compile(".*".join(re.escape(part) for part in text.strip().split("...")))
