"""The performance profiles drawn side by side into DIR/profile.svg and DIR/profile.png.

matplotlib is optional: without it, plot_profiles says why there is no plot and the rest of the
benchmark stands.
"""

from __future__ import annotations

from pathlib import Path

from .performance_profile import Curve, gap_profiles, time_profiles
from .results_file import Result

FILE_NAMES = ("profile.svg", "profile.png")
# Room to the right of the last step, so that a curve's final share shows as a line.
MARGIN = 1.1
PNG_DOTS_PER_INCH = 120
# Solvers that tie draw one curve over another; the styles keep each in sight.
LINE_STYLES = ("-", "--", ":", "-.")


class PlotUnavailable(Exception):
    """The plot cannot be drawn here; the message says why."""


def _figure():
    # The Figure alone draws into files and never opens a window, whatever display there is.
    try:
        from matplotlib.figure import Figure
    except ImportError as error:
        raise PlotUnavailable(f"no profile plot: matplotlib cannot be imported ({error}); on "
                              "Debian, apt-get install python3-matplotlib") from None
    return Figure(figsize=(11, 4.5), layout="tight")


def _draw(axes, curves: dict[str, Curve], title: str, label: str) -> None:
    right = MARGIN * max([1.0] + [x for curve in curves.values() for x, _ in curve])
    for index, (solver, curve) in enumerate(curves.items()):
        xs = [0.0] + [x for x, _ in curve] + [right]
        shares = [0.0] + [share for _, share in curve]
        axes.step(xs, shares + shares[-1:], where="post", label=solver,
                  linestyle=LINE_STYLES[index % len(LINE_STYLES)])
    axes.set(title=title, xlabel=label, ylabel="share of instances", xlim=(0, right),
             ylim=(0, 1.02))
    axes.grid(alpha=0.3)
    axes.legend(loc="lower right")


def plot_profiles(folder: Path, results: list[Result], solvers: list[str],
                  instances: list[str]) -> list[Path]:
    """Draw the time and the gap profile; return the files written.

    Raises PlotUnavailable when matplotlib is missing.
    """
    figure = _figure()
    time_axes, gap_axes = figure.subplots(1, 2)
    _draw(time_axes, time_profiles(results, solvers, instances), "Time",
          "log2 of the seconds over the best solver's")
    _draw(gap_axes, gap_profiles(results, solvers, instances), "Gap to the proven optimum",
          "gap %")
    figure.suptitle(f"Performance profiles over {len(instances)} instances "
                    "(a run without a feasible answer lies at infinity)")
    paths = [folder / name for name in FILE_NAMES]
    for path in paths:
        figure.savefig(path, dpi=PNG_DOTS_PER_INCH)
    return paths
