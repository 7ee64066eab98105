"""The parts of uflgen-benchmark on their own: answer lines, commands, the summary."""

import subprocess

import pytest

from uflgen.benchmark.answer import InvalidAnswer, last_answer_line, open_facilities
from uflgen.benchmark.results_file import Result
from uflgen.benchmark.solver_command import Solver
from uflgen.benchmark.summary import shifted_geometric_mean, summary_text

ANSWERS = [
    ("3 1 2", {1, 2, 3}),
    ("3,1,2", {1, 2, 3}),
    ("3, 1,\t2", {1, 2, 3}),
    ("100 100", {100}),
    ('{"open_facilities": [7, 5], "value": 1}', {5, 7}),
    ('{"open_facilities": [], "value": 0}', InvalidAnswer),
    ('{"open_facilities": "7"}', InvalidAnswer),
    ('{"open_facilities": [7.0]}', InvalidAnswer),
    ('{"open_facilities": [false]}', InvalidAnswer),
    ('{"value": 7}', InvalidAnswer),
    ("{7}", InvalidAnswer),
    ("0", InvalidAnswer),
    ("101", InvalidAnswer),
    ("-1", InvalidAnswer),
    ("+1", InvalidAnswer),
    ("1e1", InvalidAnswer),
    ("1;2", InvalidAnswer),
    (",", InvalidAnswer),
    ("0000000000000000000000012", {12}),
    # More digits than Python converts, and more brackets than its parser nests.
    ("1" * 5000, InvalidAnswer),
    ('{"open_facilities": ' + "[" * 100000 + "]" * 100000 + "}", InvalidAnswer),
]


@pytest.mark.parametrize(("line", "expected"), ANSWERS,
                         ids=[line if len(line) < 30 else f"{line[:20]}...({len(line)})"
                              for line, _ in ANSWERS])
def test_answer_lines_of_an_instance_of_100_facilities(line, expected):
    if expected is InvalidAnswer:
        with pytest.raises(InvalidAnswer):
            open_facilities(line, 100)
    else:
        assert open_facilities(line, 100) == expected


@pytest.mark.parametrize(("output", "line"), [
    ("1 2\n3 4\n", "3 4"),
    ("1 2\n  3 4 \r\n\n \t\n", "3 4"),
    ("", None),
    ("\n  \n", None),
])
def test_the_answer_is_the_last_line_with_more_than_white_space(output, line):
    assert last_answer_line(output) == line


@pytest.mark.parametrize(("words", "arguments"), [
    (("solve",), ["solve", "/i/5.txt"]),
    (("solve", "{}", "-v"), ["solve", "/i/5.txt", "-v"]),
    (("solve", "--file={}", "--log={}.log"), ["solve", "--file=/i/5.txt", "--log=/i/5.txt.log"]),
    (("solve", "-t", "{time_limit}", "--seed={seed}"), ["solve", "-t", "2.5", "--seed=3",
                                                         "/i/5.txt"]),
    (("solve", "{}.{seed}.{time_limit}"), ["solve", "/i/5.txt.3.2.5"]),
    (("solve", "{seed}{}"), ["solve", "3/i/5.txt"]),
    (("solve", "{ seed }", "{{}}"), ["solve", "{ seed }", "{/i/5.txt}"]),
])
def test_the_instance_path_takes_the_place_of_each_mark_or_comes_last(words, arguments):
    assert Solver("s", words).arguments("/i/5.txt", "2.5", "3") == arguments


def test_a_path_that_holds_a_mark_is_not_read_for_marks_again():
    assert Solver("s", ("solve", "{}")).arguments("/i/{seed}.txt", "2.5", "3") == [
        "solve", "/i/{seed}.txt"]


def test_the_summary_counts_each_status_and_means_gaps_and_shifted_seconds():
    results = [
        Result("a", "1", "optimal", 1.0, 100, 100, 0.0),
        Result("a", "2", "feasible", 3.0, 110, 100, 10.0),
        Result("a", "3", "timeout", 7.0, None, 100, None),
        Result("b", "1", "invalid", 0.0, None, 100, None),
        Result("b", "2", "infeasible", 0.0, None, 100, None),
        Result("b", "3", "failed", 0.0, None, 100, None),
    ]
    table, notes = summary_text(results, ["a", "b"]).split("\n\n")
    lines = [line.split("  ") for line in table.splitlines()]
    assert [[cell.strip() for cell in line if cell.strip()] for line in lines] == [
        ["solver", "runs", "optimal", "feasible", "infeasible/invalid", "failed", "timeout",
         "mean gap %", "max gap %", "shifted geo. mean s"],
        # (2 × 4 × 8) ** (1 / 3) - 1 = 3
        ["a", "3", "1", "1", "0", "0", "1", "5.00", "10.00", "3.000"],
        ["b", "3", "0", "0", "2", "1", "0", "-", "-", "0.000"],
    ]
    assert notes == GAP_NOTE


GAP_NOTE = ("mean and max gap %: over each solver's optimal and feasible runs alone, the runs "
            "with a gap; a value above an optimum of 0 is inf away.\n")


def test_the_summary_says_which_gaps_are_to_a_bound_and_that_each_seed_is_a_run():
    # Instance 1's proof stopped at a bound of 90: two of a's three runs there have a gap to it,
    # the third none; b's run on 2 has its gap to an optimum proven.
    results = [
        Result("a", "1", "optimal", 1.0, 90, 90, 0.0, "bound", seed=1),
        Result("a", "1", "feasible", 1.0, 99, 90, 10.0, "bound", seed=2),
        Result("a", "1", "failed", 1.0, None, 90, None, "bound", seed=3),
        Result("b", "2", "feasible", 1.0, 110, 100, 10.0, "proven"),
    ]
    [table, notes] = summary_text(results, ["a", "b"]).split("\n\n")
    assert [line.split()[:2] for line in table.splitlines()[1:]] == [["a", "3"], ["b", "1"]]
    assert notes == GAP_NOTE + (
        "runs of those with their gap to the best bound of a proof that stopped at "
        "--proof-time-limit, not to a proven optimum: 2 (optimum_kind bound in results.csv); "
        "such a gap is at least the true one.\n"
        "runs: each seed of a command with {seed} is a run of its own.\n")


def test_shifted_geometric_mean_by_hand():
    assert shifted_geometric_mean([0.0, 3.0]) == pytest.approx(1.0)  # sqrt(1 × 4) - 1
    assert shifted_geometric_mean([1.0, 10.0], shift=2.0) == pytest.approx(4.0)  # sqrt(3 × 12) - 2
