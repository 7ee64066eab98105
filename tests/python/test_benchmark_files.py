"""uflgen-benchmark on instance files: read by uflgen, given to the solvers as they are, named
by the file, with optima of any decimals; and every run gets its instance file as uflgen wrote
it, whatever a solver did to it before."""

import pytest

import uflgen

from benchmark_stubs import (CODE_5_OPEN, CODE_5_OPTIMUM, CODE_8_OPTIMUM, read_rows, run_option,
                             write_optima)

# Three facilities, two clients, in OR-Library's layout. By hand: {3} costs 5.5 + 9 + 3 = 17.5,
# {1} 10 + 1 + 8 = 19, {2} 20 + 4 + 2 = 26, {1, 3} 15.5 + 1 + 3 = 19.5, and every larger set more:
# the optimum is 17.5.
TINY = "3 2\n100 10\n100 20\n100 5.5\n1\n1 4 9\n1\n8 2 3\n"


def test_files_are_read_named_copied_and_judged(run_benchmark, tmp_path):
    (tmp_path / "tiny.orlib").write_text(TINY)
    (tmp_path / "given").mkdir()
    (tmp_path / "given" / "mine.txt").write_text(uflgen.instance_text(5), newline="")
    optima = write_optima(tmp_path / "known.csv", {"mine": CODE_5_OPTIMUM})
    finished = run_benchmark("tiny.orlib", "given/mine.txt", "-o", "out", "--optima", optima,
                             "--format", "lp", run_option("three", "echo 3"),
                             run_option("one", "echo 1"),
                             run_option("five", f"echo {CODE_5_OPEN}"))
    assert finished.returncode == 0, finished.stderr
    assert [(row["solver"], row["instance"], row["status"], row["value"], row["optimum"],
             row["gap_percent"]) for row in read_rows(tmp_path / "out" / "results.csv")] == [
        ("three", "tiny", "optimal", "17.5", "17.5", "0.0000"),
        ("three", "mine", "infeasible", "", str(CODE_5_OPTIMUM), ""),
        ("one", "tiny", "feasible", "19", "17.5", "8.5714"),  # 1.5 / 17.5
        ("one", "mine", "infeasible", "", str(CODE_5_OPTIMUM), ""),
        ("five", "tiny", "invalid", "", "17.5", ""),  # facility 12 and more are not in it
        ("five", "mine", "optimal", str(CODE_5_OPTIMUM), str(CODE_5_OPTIMUM), "0.0000"),
    ]
    # Proven, as the only optimum not given.
    assert read_rows(tmp_path / "out" / "optima.csv") == [{"instance": "tiny", "optimum": "17.5"}]
    instances = tmp_path / "out" / "instances"
    assert sorted(path.name for path in instances.iterdir()) == ["mine.txt", "tiny.orlib"]
    assert (instances / "tiny.orlib").read_text() == TINY
    assert (instances / "mine.txt").read_bytes() == uflgen.instance_text(5).encode()


def test_two_instances_of_one_name_are_refused(run_benchmark, tmp_path):
    (tmp_path / "5.orlib").write_text(TINY)
    refused = run_benchmark("3..6", "5.orlib", "-o", "out", run_option("one", "echo 1"))
    assert refused.returncode == 2
    assert ("uflgen-benchmark: error: more than one instance is named 5: the tables need one "
            "name per instance") in refused.stderr


# What a solver may do to the file it is given; each case then answers code 5's optimum.
TAMPERINGS = [
    ("overwritten", 'echo 1 > "$0"'),
    ("appended_to", 'echo 1 >> "$0"'),
    ("emptied", ': > "$0"'),
    ("deleted", 'rm "$0"'),
    ("replaced_by_a_link", 'rm "$0"; ln -s /dev/null "$0"'),
    ("replaced_by_a_pipe", 'rm "$0"; mkfifo "$0"'),
    ("overwritten_and_locked", 'echo 1 > "$0"; chmod 0 "$0"'),
]


def checking_stub(expected):
    """Answers code 5's optimum only when its file is a regular file of exactly the bytes of
    ``expected``; a pipe in its place is not read, which would wait for a writer."""
    return f'test -f "$0" && ! test -L "$0" && cmp -s "$0" {expected} && echo {CODE_5_OPEN}'


@pytest.mark.parametrize("tampering", [case[1] for case in TAMPERINGS],
                         ids=[case[0] for case in TAMPERINGS])
def test_every_run_gets_the_instance_file_as_uflgen_wrote_it(run_benchmark, tmp_path, tampering):
    expected = tmp_path / "expected.txt"
    expected.write_text(uflgen.instance_text(5), newline="")
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})
    arguments = ["5", "-o", "out", "--optima", optima,
                 run_option("tamperer", f"{tampering}; echo {CODE_5_OPEN}"),
                 run_option("checker", checking_stub(expected))]
    finished = run_benchmark(*arguments)
    assert finished.returncode == 0, finished.stderr
    assert [(row["solver"], row["status"])
            for row in read_rows(tmp_path / "out" / "results.csv")] == [
        ("tamperer", "optimal"), ("checker", "optimal")]
    # The tamperer ran last on nothing, but the folder holds the instance again, so a rerun
    # with another solver is not refused as if the folder held another instance.
    kept = tmp_path / "out" / "instances" / "5.txt"
    assert kept.is_file() and not kept.is_symlink()
    assert kept.read_bytes() == expected.read_bytes()
    assert [path.name for path in kept.parent.iterdir()] == ["5.txt"]
    rerun = run_benchmark(*arguments, run_option("later", checking_stub(expected)))
    assert rerun.returncode == 0, rerun.stderr
    assert [(row["solver"], row["status"])
            for row in read_rows(tmp_path / "out" / "results.csv")] == [
        ("tamperer", "optimal"), ("checker", "optimal"), ("later", "optimal")]


def test_a_file_instance_changed_by_a_solver_is_copied_again_from_what_was_read(run_benchmark,
                                                                                tmp_path):
    (tmp_path / "tiny.orlib").write_text(TINY)
    expected = tmp_path / "expected.orlib"
    expected.write_text(TINY)
    # The tamperer changes the file it is given and also the one it was copied from, which
    # the copy is not taken from again.
    tampering = f'echo 1 > "$0"; echo 1 > {tmp_path / "tiny.orlib"}; echo 3'
    check = f'cmp -s "$0" {expected} && echo 3'
    finished = run_benchmark("tiny.orlib", "-o", "out", run_option("tamperer", tampering),
                             run_option("checker", check))
    assert finished.returncode == 0, finished.stderr
    assert [(row["solver"], row["status"])
            for row in read_rows(tmp_path / "out" / "results.csv")] == [
        ("tamperer", "optimal"), ("checker", "optimal")]
    assert (tmp_path / "out" / "instances" / "tiny.orlib").read_text() == TINY


def test_an_untouched_file_is_checked_without_making_its_text_again(run_benchmark, tmp_path,
                                                                     monkeypatch):
    from uflgen.benchmark import instances
    made = []
    monkeypatch.setitem(instances.FORMAT_TEXTS, "native",
                        lambda code: made.append(code) or uflgen.instance_text(code))
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM, "8": CODE_8_OPTIMUM})
    solvers = [run_option(name, f"echo {CODE_5_OPEN}") for name in ("a", "b", "c")]
    finished = run_benchmark("5", "8", "-o", "out", "--optima", optima, *solvers)
    assert finished.returncode == 0, finished.stderr
    assert made == [5, 8]
    # The rerun makes each text once, to compare it with the kept file, and code 5's again
    # after a solver changed its file, for that file only.
    tamperer = run_option("tamperer", 'case "$0" in */5.txt) echo 1 > "$0";; esac; echo 1')
    again = run_benchmark("5", "8", "-o", "out", "--optima", optima, *solvers, tamperer)
    assert again.returncode == 0, again.stderr
    assert made == [5, 8, 5, 8, 5]


def test_a_folder_put_in_place_of_the_file_stops_the_benchmark(run_benchmark, tmp_path):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM})
    stopped = run_benchmark("5", "-o", "out", "--optima", optima,
                            run_option("tamperer", f'rm "$0"; mkdir "$0"; echo {CODE_5_OPEN}'),
                            run_option("next", f"echo {CODE_5_OPEN}"))
    assert stopped.returncode == 1
    kept = tmp_path / "out" / "instances" / "5.txt"
    assert stopped.stderr == f"uflgen-benchmark: [Errno 21] Is a directory: '{kept.absolute()}'\n"
    assert read_rows(tmp_path / "out" / "results.csv") == []
