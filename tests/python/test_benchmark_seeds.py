"""uflgen-benchmark's seeds and time limit in the commands: a command with {seed} runs once per
seed of --repeat, each run a row of its own; {time_limit} gives the limit in seconds."""

from benchmark_stubs import (CODE_5_OPEN, CODE_5_OPTIMUM, CODE_8_OPTIMUM, read_rows, run_option,
                             summary_table, write_optima)


def test_a_command_with_a_seed_runs_once_per_seed_and_one_without_once(run_benchmark, tmp_path):
    optima = write_optima(tmp_path / "known.csv", {"5": CODE_5_OPTIMUM, "8": CODE_8_OPTIMUM})
    counter = tmp_path / "runs"
    seeded = run_option("seeded", f"echo x >> {counter}; echo seed {{seed}} within "
                                  f"{{time_limit}} s >&2; echo {CODE_5_OPEN}")
    plain = run_option("plain", f"echo {CODE_5_OPEN}")
    arguments = ("5", "8", "-o", "out", "--optima", optima, "--repeat", "3", "--time-limit", "50",
                 seeded, plain)
    finished = run_benchmark(*arguments)
    assert finished.returncode == 0, finished.stderr
    assert [(row["solver"], row["instance"], row["seed"], row["time_limit"], row["status"])
            for row in read_rows(tmp_path / "out" / "results.csv")] == [
        ("seeded", "5", "1", "50", "optimal"), ("seeded", "5", "2", "50", "optimal"),
        ("seeded", "5", "3", "50", "optimal"), ("seeded", "8", "1", "50", "infeasible"),
        ("seeded", "8", "2", "50", "infeasible"), ("seeded", "8", "3", "50", "infeasible"),
        ("plain", "5", "", "50", "optimal"), ("plain", "8", "", "50", "infeasible")]
    logs = tmp_path / "out" / "logs"
    assert (logs / "seeded" / "seed-2" / "8.err").read_text() == "seed 2 within 50 s\n"
    assert (logs / "plain" / "5.out").read_text() == f"{CODE_5_OPEN}\n"
    assert [line.split()[:3] for line in summary_table(finished.stdout)[1:]] == [
        ["seeded", "6", "3"], ["plain", "2", "1"]]
    assert "runs: each seed of a command with {seed} is a run of its own." in finished.stdout
    # A rerun finds every seed's run done.
    again = run_benchmark(*arguments)
    assert again.returncode == 0, again.stderr
    assert counter.read_text() == "x\n" * 6
