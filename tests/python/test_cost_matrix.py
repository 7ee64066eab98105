"""uflgen.cost_matrix gives the program's instances as numpy arrays."""

from concurrent.futures import ThreadPoolExecutor

import numpy
import pytest

import uflgen

CODES = [331, 0, 1, -1, 2147483647, -2147483648, 123456789]


def test_code_331_gives_the_worked_example():
    costs = uflgen.cost_matrix(331)
    assert costs[0, 38] == 3  # facility 1, client 39: the first draw
    first_row_clients = numpy.flatnonzero(costs[0] < uflgen.INFINITE_COST) + 1
    assert first_row_clients.tolist() == [4, 8, 26, 38, 39, 57, 68, 72, 82, 91]
    assert costs[0, first_row_clients - 1].tolist() == [1, 0, 4, 4, 3, 3, 0, 0, 0, 2]
    last_row_clients = numpy.flatnonzero(costs[99] < uflgen.INFINITE_COST) + 1
    assert last_row_clients[-1] == 90
    assert costs[99, 89] == 0


def test_constants_are_the_models():
    assert (uflgen.FACILITY_COUNT, uflgen.CLIENT_COUNT) == (100, 100)
    assert uflgen.FINITE_ENTRIES_PER_ROW == 10
    assert (uflgen.LOWEST_COST, uflgen.HIGHEST_COST) == (0, 4)
    assert uflgen.INFINITE_COST == 50000
    assert uflgen.FIXED_COST == 3000


@pytest.mark.parametrize("code", CODES)
def test_every_row_has_ten_costs_and_the_rest_unavailable(code):
    costs = uflgen.cost_matrix(code)
    assert costs.shape == (100, 100)
    assert costs.dtype == numpy.int32
    assert costs.flags.c_contiguous
    finite = costs < uflgen.INFINITE_COST
    assert (finite.sum(axis=1) == 10).all()
    assert ((costs[finite] >= 0) & (costs[finite] <= 4)).all()
    assert (costs[~finite] == 50000).all()


def test_each_call_returns_an_array_of_its_own():
    first = uflgen.cost_matrix(331)
    first[0, 38] = -5
    assert uflgen.cost_matrix(331)[0, 38] == 3
    assert first[0, 38] == -5


def test_numpy_integers_are_codes():
    assert uflgen.cost_matrix(numpy.int64(331))[0, 38] == 3
    assert uflgen.cost_matrix(numpy.uint32(331))[0, 38] == 3


@pytest.mark.parametrize("code", [331.0, "331", None])
def test_a_code_that_is_no_integer_raises_type_error(code):
    with pytest.raises(TypeError):
        uflgen.cost_matrix(code)


# Python counts a bool among the ints, but True is a slip, not code 1.
@pytest.mark.parametrize("code", [True, False, numpy.True_])
@pytest.mark.parametrize("call", [uflgen.cost_matrix, uflgen.instance_text, uflgen.stats,
                                  uflgen.solve, lambda code: uflgen.evaluate(code, [1])])
def test_a_bool_is_no_code(call, code):
    with pytest.raises(TypeError, match="an instance code is an int, not "):
        call(code)


@pytest.mark.parametrize("code", [2147483648, -2147483649, 0xFFFFFFFF, 2**63, -2**70])
@pytest.mark.parametrize("call", [uflgen.cost_matrix, uflgen.instance_text])
def test_a_code_outside_32_bits_raises_overflow_error(call, code):
    with pytest.raises(OverflowError, match=f"instance code {code} is outside"):
        call(code)


def test_threads_generating_at_once_get_the_instances_of_their_codes():
    codes = range(-1000, 1000)
    expected = [uflgen.cost_matrix(code) for code in codes]
    with ThreadPoolExecutor(max_workers=8) as pool:
        generated = list(pool.map(uflgen.cost_matrix, codes))
    mismatched = [code for code, want, got in zip(codes, expected, generated)
                  if not numpy.array_equal(want, got)]
    assert mismatched == []
