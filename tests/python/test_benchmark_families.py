"""uflgen-benchmark on names of a family's instances: named by their canonical names in the
tables, CSV-quoted where they hold commas, written for the solvers under their file stems, judged
against their optima, run again into the same folder, and refused when bad before anything
runs."""

import pytest

from benchmark_stubs import read_rows, run_option, write_optima

# The worked example of the uniform family (docs/families.md): opening facility 2 alone costs
# 1216 + 1481 + 1263 + 1809 + 1031 = 6800, the optimum; facility 1 alone costs
# 1605 + 1136 + 1538 + 1369 + 1986 = 7634.
EXAMPLE = "uniform,n=3,m=4:1"
EXAMPLE_STEM = "uniform_n-3_m-4_1"


def test_names_are_judged_under_their_canonical_names(run_benchmark, tmp_path):
    finished = run_benchmark("uniform,m=4,n=3:$1", "-o", "out", "--format", "orlib",
                             run_option("two", "echo 2"), run_option("one", "echo 1"))
    assert finished.returncode == 0, finished.stderr
    out = tmp_path / "out"
    assert [(row["solver"], row["instance"], row["status"], row["value"], row["optimum"])
            for row in read_rows(out / "results.csv")] == [
        ("two", EXAMPLE, "optimal", "6800", "6800"),
        ("one", EXAMPLE, "feasible", "7634", "6800"),
    ]
    # The name holds commas, so the csv module quotes it, and reads it back whole.
    assert f'"{EXAMPLE}"' in (out / "results.csv").read_text()
    assert read_rows(out / "optima.csv") == [{"instance": EXAMPLE, "optimum": "6800"}]
    assert [path.name for path in (out / "instances").iterdir()] == [f"{EXAMPLE_STEM}.orlib"]
    assert (out / "instances" / f"{EXAMPLE_STEM}.orlib").read_text().startswith("3 4\n4 1605\n")
    assert sorted(path.name for path in (out / "logs" / "two").iterdir()) == [
        f"{EXAMPLE_STEM}.err", f"{EXAMPLE_STEM}.out"]

    again = run_benchmark(EXAMPLE, "-o", "out", "--format", "orlib", run_option("two", "echo 2"),
                          run_option("one", "echo 1"))
    assert again.returncode == 0, again.stderr
    assert len(read_rows(out / "results.csv")) == 2


def test_known_optima_are_found_by_the_canonical_name(run_benchmark, tmp_path):
    optima = write_optima(tmp_path / "known.csv", {EXAMPLE: 6800})
    finished = run_benchmark("uniform,n=3,m=4,fixed=1000..2000:1", "-o", "out", "--optima",
                             optima, "--format", "lp", run_option("two", "echo 2"))
    assert finished.returncode == 0, finished.stderr
    [row] = read_rows(tmp_path / "out" / "results.csv")
    assert (row["instance"], row["status"], row["optimum"]) == (EXAMPLE, "optimal", "6800")


@pytest.mark.parametrize(("item", "message"), [
    ("unifrom:1", "unknown family 'unifrom': the families are standard, uniform and euclidean"),
    ("uniform,n=0:1", "n=0 is out of range: n is a whole number from 1 to 100000000"),
    ("uniform:3..1", "'uniform:3..1': range '3..1' is reversed: 3 is above 1"),
])
def test_a_bad_name_is_refused_before_anything_runs(item, message, run_benchmark, tmp_path):
    # A file of the name's name changes nothing: a word shaped like a name is a name.
    (tmp_path / item).write_text("3 4\n")
    refused = run_benchmark("7", item, "-o", "out", run_option("one", "echo 1"))
    assert refused.returncode == 2
    assert f"uflgen-benchmark: error: {message}\n" in refused.stderr
    assert not (tmp_path / "out").exists()
