"""A bar on standard error that follows the runs, drawn only when standard error is a terminal."""

from __future__ import annotations

import sys

WIDTH = 40
# Moves to the start of the line and erases it.
CLEAR_LINE = "\r\033[K"


class ProgressBar:
    def __init__(self, total: int, label: str) -> None:
        self._total = total
        self._label = label
        self._done = 0
        self._visible = total > 0 and sys.stderr.isatty()
        self._draw("")

    def advance(self, last: str) -> None:
        """Count one more run done; ``last`` names it beside the bar."""
        self._done += 1
        self._draw(last)

    def close(self) -> None:
        """Erase the bar, so that what follows on standard error starts on a clean line."""
        if self._visible:
            sys.stderr.write(CLEAR_LINE)
            sys.stderr.flush()

    def _draw(self, last: str) -> None:
        if not self._visible:
            return
        filled = self._done * WIDTH // self._total
        sys.stderr.write(f"{CLEAR_LINE}{self._label} [{'#' * filled}{'.' * (WIDTH - filled)}] "
                           f"{self._done}/{self._total} {last}")
        sys.stderr.flush()
