"""The codes that a series names, in the syntax of uflgen-cli.

Each item is one code in the window's syntax ("331", "-1", "$14B", "0x14b") or an inclusive range
"A..B" of such codes, ordered by their signed values. The messages are uflgen-cli's own.
"""

from __future__ import annotations

import uflgen

RANGE_MARK = ".."


def _range_end(item: str, end: str) -> int:
    try:
        return uflgen.parse_code(end)
    except ValueError as error:
        raise ValueError(f"range '{item}': {error}") from None


def code_item(item: str) -> range:
    """Return the codes that ``item`` names, or raise ValueError with uflgen-cli's message."""
    first, mark, last = item.partition(RANGE_MARK)
    if not mark:
        code = uflgen.parse_code(item)
        return range(code, code + 1)
    start, stop = _range_end(item, first), _range_end(item, last)
    if start > stop:
        raise ValueError(f"range '{item}' is reversed: {start} is above {stop}")
    return range(start, stop + 1)
