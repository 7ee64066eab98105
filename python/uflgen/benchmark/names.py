"""The names of the tables: each solver and each instance has one of its own."""

from __future__ import annotations

import collections


def repeated(names: list[str]) -> list[str]:
    """The names given more than once, in the order they first come."""
    counts = collections.Counter(names)
    return [name for name in counts if counts[name] > 1]
