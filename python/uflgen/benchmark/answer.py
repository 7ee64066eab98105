"""The answer of a solver: the facilities it opens, read from the last non-empty line it prints.

The line holds facility numbers from 1, separated by spaces or commas, or a JSON object whose
"open_facilities" lists them. Anything the object says besides, such as a cost, is ignored: the
cost is always found again from the open set.
"""

from __future__ import annotations

import json
import re

_SEPARATORS = re.compile(r"[\s,]+")
# More digits than any facility number has, leading zeros apart; Python refuses to convert some
# thousands of them, and a word of more is as wrong as a word of letters.
_DECIMAL = re.compile(r"0*[0-9]{1,18}")


class InvalidAnswer(ValueError):
    """The answer line names something other than facilities of the instance."""


def last_answer_line(output: str) -> str | None:
    """Return the last line of ``output`` that holds more than white space, stripped, or None."""
    for line in reversed(output.splitlines()):
        if line.strip():
            return line.strip()
    return None


def _listed_numbers(line: str) -> list[object]:
    if not line.startswith("{"):
        return [int(word) if _DECIMAL.fullmatch(word) else word
                for word in _SEPARATORS.split(line) if word]
    try:
        listed = json.loads(line)["open_facilities"]
    except (ValueError, TypeError, KeyError):
        raise InvalidAnswer("not a JSON object with \"open_facilities\"") from None
    except RecursionError:
        # The parser recurses per level of nesting: a line of brackets reaches Python's limit.
        raise InvalidAnswer("JSON nested deeper than Python reads") from None
    if not isinstance(listed, list):
        raise InvalidAnswer("\"open_facilities\" is not a list")
    return listed


def open_facilities(line: str, facility_count: int) -> frozenset[int]:
    """Return the facilities, numbered from 1, that the answer ``line`` opens.

    Raises InvalidAnswer for a word that is not a whole number, a number outside
    1 .. ``facility_count``, or an answer that opens nothing.
    """
    numbers = _listed_numbers(line)
    for number in numbers:
        # bool is an int to Python, but true is no facility number.
        if not isinstance(number, int) or isinstance(number, bool):
            raise InvalidAnswer(f"{json.dumps(number)} is not a facility number")
        if not 1 <= number <= facility_count:
            raise InvalidAnswer(f"facility {number} is outside 1 .. {facility_count}")
    if not numbers:
        raise InvalidAnswer("no facility is open")
    return frozenset(numbers)
