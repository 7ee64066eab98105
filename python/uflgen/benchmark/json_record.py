"""The JSON files of a benchmark folder that record what its runs belong to: conditions.json and
campaign.json, read back whole or refused whole."""

from __future__ import annotations

import json
from pathlib import Path
from typing import Callable, TypeVar

from .._core import write_whole

Record = TypeVar("Record")


def read_record(path: Path, what: str, facts_record: Callable[[object], Record]) -> Record | None:
    """The record of the facts in ``path`` as ``facts_record`` makes it, None when the file does
    not exist; raise ValueError naming it as no ``what`` file when it is no JSON or
    ``facts_record`` finds the facts foreign, raising ValueError, TypeError or KeyError."""
    if not path.exists():
        return None
    try:
        return facts_record(json.loads(path.read_bytes()))
    except (ValueError, TypeError, KeyError, RecursionError):
        raise ValueError(f"{path} is no {what} file of uflgen-benchmark: remove it, or use a "
                         "new folder") from None


def write_record(path: Path, facts: dict) -> None:
    """Write the facts into ``path``, whole or not at all."""
    write_whole(str(path), (json.dumps(facts, indent=1) + "\n").encode())
