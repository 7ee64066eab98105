"""The performance profiles drawn side by side into DIR/profile.svg and DIR/profile.png.

One legend beside both, off the curves, names each solver with the number of its runs that
ended with a feasible answer; a solver without any has its line along 0, which the axes keep
clear of the frame, as they keep the share 1. matplotlib is optional: without it,
plot_profiles says why there is no plot and the rest of the benchmark stands.
"""

from __future__ import annotations

from pathlib import Path

from .performance_profile import Curve, gap_profiles, solved_counts, time_profiles
from .results_file import Result, gaps_to_a_bound

FILE_NAMES = ("profile.svg", "profile.png")
# Room to the right of the last step, so that a curve's final share shows as a line.
MARGIN = 1.1
# Room beyond the shares 0 and 1 and left of x = 0, so that a curve there is not hidden by the
# frame: a share of the height, and of the width.
SHARE_MARGIN = 0.04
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


def _draw(axes, curves: dict[str, Curve], title: str, label: str,
          names: dict[str, str]) -> None:
    right = MARGIN * max([1.0] + [x for curve in curves.values() for x, _ in curve])
    for index, (solver, curve) in enumerate(curves.items()):
        xs = [0.0] + [x for x, _ in curve] + [right]
        shares = [0.0] + [share for _, share in curve]
        axes.step(xs, shares + shares[-1:], where="post", label=names[solver],
                  linestyle=LINE_STYLES[index % len(LINE_STYLES)])
    axes.set(title=title, xlabel=label, ylabel="share of instances",
             xlim=(-SHARE_MARGIN * right, right), ylim=(-SHARE_MARGIN, 1 + SHARE_MARGIN))
    axes.grid(alpha=0.3)


def profile_figure(results: list[Result], solvers: list[str], instances: list[str]):
    """The figure of the time and the gap profile, a matplotlib Figure.

    Raises PlotUnavailable when matplotlib is missing.
    """
    figure = _figure()
    time_axes, gap_axes = figure.subplots(1, 2)
    names = {solver: f"{solver}: {solved} of {runs} solved"
             for solver, (solved, runs) in solved_counts(results, solvers, instances).items()}
    _draw(time_axes, time_profiles(results, solvers, instances), "Time",
          "log2 of the seconds over the best solver's", names)
    bounded = gaps_to_a_bound(results)
    gap_title = "Gap to the proven optimum" + (
        f"\nor to the best bound of a stopped proof ({bounded} of the runs)" if bounded else "")
    _draw(gap_axes, gap_profiles(results, solvers, instances), gap_title, "gap %", names)
    # Beside the axes, where no curve runs; the tight layout makes room for it.
    gap_axes.legend(loc="upper left", bbox_to_anchor=(1.02, 1.0), borderaxespad=0)
    figure.suptitle(f"Performance profiles over {len(instances)} instances "
                    "(a run without a feasible answer lies at infinity)")
    return figure


def plot_profiles(folder: Path, results: list[Result], solvers: list[str],
                  instances: list[str]) -> list[Path]:
    """Draw the time and the gap profile; return the files written.

    Raises PlotUnavailable when matplotlib is missing.
    """
    figure = profile_figure(results, solvers, instances)
    paths = [folder / name for name in FILE_NAMES]
    for path in paths:
        figure.savefig(path, dpi=PNG_DOTS_PER_INCH)
    return paths
