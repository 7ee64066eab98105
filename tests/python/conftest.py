"""The C++ programs the tests hold the module against; CTest names them in the environment."""

import os
import subprocess
import sys

import pytest


def built_program(variable):
    program = os.environ.get(variable)
    if program is None:
        pytest.skip(f"{variable} names no built program; run the tests through CTest")
    return program


@pytest.fixture(scope="session")
def program_writer():
    """tests/python/program_instance_writer: the program's own way to a file."""
    return built_program("UFLGEN_PROGRAM_WRITER")


@pytest.fixture(scope="session")
def cli():
    """uflgen-cli."""
    return built_program("UFLGEN_CLI")


@pytest.fixture(scope="session")
def benchmark_script():
    """uflgen-benchmark as the build makes it."""
    return built_program("UFLGEN_BENCHMARK")


@pytest.fixture
def run_benchmark(tmp_path, monkeypatch, capsys):
    """Runs uflgen-benchmark's main in this process, in a folder of its own, so that matplotlib
    is imported once for all tests; returns a CompletedProcess of its exit code and output.

    The profiles take most of a short benchmark's time, so they are drawn only with plot=True.
    With client, the runs go to the workers of that dask.distributed.Client.
    """
    from uflgen.benchmark import benchmark_run
    from uflgen.benchmark.command_line import main

    monkeypatch.chdir(tmp_path)

    def run(*arguments, plot=False, client=None):
        arguments = [str(argument) for argument in arguments]
        with monkeypatch.context() as patches:
            if not plot:
                patches.setattr(benchmark_run, "plot_profiles", lambda *_: [])
            try:
                exit_code = main(arguments, client=client)
            except SystemExit as exit:
                exit_code = exit.code
        captured = capsys.readouterr()
        return subprocess.CompletedProcess(arguments, exit_code, captured.out, captured.err)
    return run


@pytest.fixture
def benchmark_process(tmp_path):
    """Runs python3 -m uflgen.benchmark in a folder of its own; returns the CompletedProcess."""
    def run(*arguments, **options):
        return subprocess.run([sys.executable, "-m", "uflgen.benchmark", *map(str, arguments)],
                              capture_output=True, text=True, cwd=tmp_path, **options)
    return run
