"""uflgen-benchmark on instance files: read by uflgen, given to the solvers as they are, named
by the file, with optima of any decimals."""

import uflgen

from benchmark_stubs import CODE_5_OPEN, CODE_5_OPTIMUM, read_rows, run_option, write_optima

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
