"""Benchmark solvers of the uncapacitated facility location problem over a series of instances.

The command uflgen-benchmark, also run as ``python3 -m uflgen.benchmark``, runs each solver's
command on every instance, judges each answer by costing its open facilities with uflgen against
the instance's proven optimum, and writes the results, a summary and performance profiles. See
``uflgen-benchmark --help``.
"""
