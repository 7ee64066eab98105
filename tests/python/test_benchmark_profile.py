"""The performance profiles of uflgen-benchmark: the curves of a hand-worked two-solver example,
and the plot, which is optional."""

import os
import textwrap

import pytest

from benchmark_stubs import CODE_5_OPEN, CODE_5_OPTIMUM, CODE_8_OPTIMUM, run_option, write_optima
from uflgen.benchmark.performance_profile import gap_profiles, time_profiles
from uflgen.benchmark.results_file import Result

# Two solvers on four instances:
#   instance 1: a 1 s optimal,    b 2 s at 5 %   -> time ratios a 1, b 2; b's log2 is 1
#   instance 2: a 4 s at 10 %,    b 1 s optimal  -> a 4 (log2 2), b 1
#   instance 3: a 2 s at 2 %,     b timeout      -> a 1, b at infinity
#   instance 4: a failed,         b invalid      -> both at infinity
EXAMPLE = [
    Result("a", "1", "optimal", 1.0, 100, 100, 0.0),
    Result("b", "1", "feasible", 2.0, 105, 100, 5.0),
    Result("a", "2", "feasible", 4.0, 110, 100, 10.0),
    Result("b", "2", "optimal", 1.0, 100, 100, 0.0),
    Result("a", "3", "feasible", 2.0, 102, 100, 2.0),
    Result("b", "3", "timeout", 9.0, None, 100, None),
    Result("a", "4", "failed", 0.5, None, 100, None),
    Result("b", "4", "invalid", 0.1, None, 100, None),
]
INSTANCES = ["1", "2", "3", "4"]


def test_time_profile_of_the_two_solver_example():
    assert time_profiles(EXAMPLE, ["a", "b"], INSTANCES) == {
        "a": [(0.0, 0.5), (2.0, 0.75)],
        "b": [(0.0, 0.25), (1.0, 0.5)],
    }


def test_gap_profile_of_the_two_solver_example():
    assert gap_profiles(EXAMPLE, ["a", "b"], INSTANCES) == {
        "a": [(0.0, 0.25), (2.0, 0.5), (10.0, 0.75)],
        "b": [(0.0, 0.25), (5.0, 0.5)],
    }


def test_a_run_under_the_tables_resolution_is_timed_at_that_resolution():
    # 0.0000 s is taken as 0.0001 s: b's 0.0004 s is then 4 times a's, log2 2.
    results = [Result("a", "1", "optimal", 0.0, 1, 1, 0.0),
               Result("b", "1", "optimal", 0.0004, 1, 1, 0.0)]
    assert time_profiles(results, ["a", "b"], ["1"]) == {"a": [(0.0, 1.0)], "b": [(2.0, 1.0)]}


def test_a_solver_without_a_single_answer_has_an_empty_curve():
    assert time_profiles(EXAMPLE, ["a", "c"], INSTANCES)["c"] == []


def benchmark_arguments(tmp_path):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM, "8": CODE_8_OPTIMUM})
    return ["5", "8", "-o", "out", "--optima", optima,
            run_option("right", f"echo {CODE_5_OPEN}"), run_option("one", "echo 1")]


def test_the_plot_is_an_svg_and_a_png_with_titles_axes_and_legend(run_benchmark, tmp_path):
    pytest.importorskip("matplotlib", reason="matplotlib draws the profiles; it is not installed")
    finished = run_benchmark(*benchmark_arguments(tmp_path), plot=True)
    assert finished.returncode == 0, finished.stderr
    assert finished.stderr == ""
    svg = (tmp_path / "out" / "profile.svg").read_text()
    # matplotlib keeps each text of the figure in a comment beside its glyphs.
    for text in ("Performance profiles over 2 instances", "Time", "Gap to the proven optimum",
                 "log2 of the seconds over the best solver", "gap %", "share of instances",
                 "right", "one"):
        assert f"<!-- {text}" in svg, text
    assert (tmp_path / "out" / "profile.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


def test_without_matplotlib_the_table_and_summary_come_with_a_note(benchmark_process, tmp_path):
    # A matplotlib that cannot be imported stands for one that is not installed.
    hidden = tmp_path / "hidden" / "matplotlib"
    hidden.mkdir(parents=True)
    (hidden / "__init__.py").write_text('raise ImportError("No module named \'matplotlib\'")\n')
    environment = dict(os.environ)
    environment["PYTHONPATH"] = os.pathsep.join(
        [str(tmp_path / "hidden"), environment.get("PYTHONPATH", "")])
    finished = benchmark_process(*benchmark_arguments(tmp_path), env=environment)
    assert finished.returncode == 0, finished.stderr
    assert finished.stderr == textwrap.dedent("""\
        uflgen-benchmark: no profile plot: matplotlib cannot be imported (No module named \
'matplotlib'); on Debian, apt-get install python3-matplotlib
        """)
    assert finished.stdout.splitlines()[1].split()[:3] == ["right", "2", "1"]
    assert (tmp_path / "out" / "summary.txt").read_text() == finished.stdout
    assert (tmp_path / "out" / "results.csv").exists()
    assert not (tmp_path / "out" / "profile.svg").exists()
    assert not (tmp_path / "out" / "profile.png").exists()


def test_an_infinite_gap_lies_at_infinity_in_the_gap_profile():
    # Above an optimum of 0 the gap is inf: like a run without an answer, it never counts.
    results = [Result("a", "1", "optimal", 1.0, 0, 0, 0.0),
               Result("a", "2", "feasible", 1.0, 5, 0, float("inf")),
               Result("b", "1", "feasible", 1.0, 5, 0, float("inf")),
               Result("b", "2", "optimal", 1.0, 0, 0, 0.0)]
    assert gap_profiles(results, ["a", "b"], ["1", "2"]) == {
        "a": [(0.0, 0.5)], "b": [(0.0, 0.5)]}


def test_the_legend_stands_off_the_curves_and_counts_what_each_solver_solved():
    pytest.importorskip("matplotlib", reason="matplotlib draws the profiles; it is not installed")
    from uflgen.benchmark.profile_plot import profile_figure
    # c ran on every instance and solved none.
    nothing = [Result("c", name, "failed", 1.0, None, 100, None) for name in INSTANCES]
    figure = profile_figure(EXAMPLE + nothing, ["a", "b", "c"], INSTANCES)
    figure.draw_without_rendering()
    time_axes, gap_axes = figure.axes
    legend = gap_axes.get_legend()
    assert [text.get_text() for text in legend.get_texts()] == [
        "a: 3 of 4 solved", "b: 2 of 4 solved", "c: 0 of 4 solved"]
    for axes in (time_axes, gap_axes):
        assert not legend.get_window_extent().overlaps(axes.get_window_extent())
        # The curve of c lies along 0, and a curve at 1 would too: inside the frame, not on it.
        bottom, top = axes.get_ylim()
        assert bottom < 0 and top > 1
        assert set(axes.get_lines()[2].get_ydata()) == {0.0}
        assert axes.get_xlim()[0] < 0


def test_the_gap_profile_says_how_many_gaps_are_to_a_bound():
    pytest.importorskip("matplotlib", reason="matplotlib draws the profiles; it is not installed")
    from uflgen.benchmark.profile_plot import profile_figure
    results = [Result("a", "1", "feasible", 1.0, 110, 100, 10.0, "bound"),
               Result("a", "2", "failed", 1.0, None, 100, None, "bound"),
               Result("a", "3", "optimal", 1.0, 100, 100, 0.0, "proven")]
    _, gap_axes = profile_figure(results, ["a"], ["1", "2", "3"]).axes
    assert gap_axes.get_title() == ("Gap to the proven optimum\n"
                                    "or to the best bound of a stopped proof (1 of the runs)")


def test_each_seed_of_a_solver_is_a_run_of_its_curve():
    # a ran with seeds 1 and 2 on two instances and solved three of the four runs; b once each.
    results = [Result("a", "1", "optimal", 1.0, 100, 100, 0.0, seed=1),
               Result("a", "1", "feasible", 2.0, 110, 100, 10.0, seed=2),
               Result("a", "2", "optimal", 1.0, 100, 100, 0.0, seed=1),
               Result("a", "2", "failed", 1.0, None, 100, None, seed=2),
               Result("b", "1", "optimal", 1.0, 100, 100, 0.0),
               Result("b", "2", "optimal", 4.0, 100, 100, 0.0)]
    assert gap_profiles(results, ["a", "b"], ["1", "2"]) == {
        "a": [(0.0, 0.5), (10.0, 0.75)], "b": [(0.0, 1.0)]}
    # The best on 1 and on 2 is 1 s: a's second seed on 1 is at log2 2 = 1, b's run on 2 at 2.
    assert time_profiles(results, ["a", "b"], ["1", "2"]) == {
        "a": [(0.0, 0.5), (1.0, 0.75)], "b": [(0.0, 0.5), (2.0, 1.0)]}
