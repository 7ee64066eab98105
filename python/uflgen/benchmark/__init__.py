"""Benchmark solvers of the uncapacitated facility location problem over a series of instances.

The command uflgen-benchmark, also run as ``python3 -m uflgen.benchmark``, runs each solver's
command on every instance, judges each answer by costing its open facilities with uflgen against
the instance's proven optimum, and writes the results, a summary and performance profiles. See
``uflgen-benchmark --help``. From Python, ``main(arguments, client=client)`` runs it with the
words of a command line, on the workers of a dask.distributed.Client when one is given, and
returns its exit code.
"""

from .command_line import main

__all__ = ["main"]
