"""The C++ programs the tests hold the module against; CTest names them in the environment."""

import os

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
