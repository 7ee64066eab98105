"""uflgen.solve and uflgen.evaluate: the facts of uflgen-cli's --json lines, on codes and on
instances made from arrays."""

import json
import pickle
import signal
import subprocess
import sys
import time

import numpy
import pytest

import uflgen

X = uflgen.UNAVAILABLE

# At two decimals: fixed costs 2.50, 4.00 and 1.25. Client 3 needs facility 2 or 3, client 2
# facility 1 or 2. By hand: {2} costs 4.00 + 0.20 + 0.20 + 0.30 = 4.70, {1, 3} costs
# 3.75 + 0.10 + 1.00 + 0.05 = 4.90, {2, 3} costs 5.70 and every larger set more.
SMALL = dict(
    fixed_costs=[250, 400, 125],
    costs=[[10, 100, X],
           [20, 20, 30],
           [300, X, 5]],
    decimals=2,
)


def small_instance():
    return uflgen.Instance(**SMALL)


def test_solve_of_a_small_instance_gives_its_hand_worked_optimum():
    facts = uflgen.solve(small_instance())
    assert facts["file"] is None
    assert facts["status"] == "optimal"
    assert facts["value"] == facts["lower_bound"] == 4.7
    assert facts["open_facilities"] == [2]
    assert facts["unserved_clients"] == []


def test_solve_of_a_code_is_the_json_line_of_uflgen_cli(cli):
    shown = subprocess.run([cli, "solve", "32", "--json"], check=True,
                           capture_output=True, text=True).stdout
    assert uflgen.solve(32) == json.loads(shown)


def test_solve_reports_an_infeasible_instance_at_once():
    facts = uflgen.solve(uflgen.Instance([1, 1], [[0, X], [2, X]]))
    assert facts["status"] == "infeasible"
    assert facts["value"] is None and facts["lower_bound"] is None
    assert facts["unserved_clients"] == [2]


@pytest.mark.parametrize("arguments, error", [
    (dict(time_limit=0), ValueError),
    (dict(time_limit=float("nan")), ValueError),
    (dict(jobs=0), ValueError),
    (dict(jobs=1025), ValueError),
])
def test_solve_refuses_bad_options(arguments, error):
    with pytest.raises(error):
        uflgen.solve(small_instance(), **arguments)


@pytest.mark.parametrize("open_facilities, value, unserved, assignment", [
    ([1, 3], 4.9, [], [1, 1, 3]),
    ([3, 1], 4.9, [], [1, 1, 3]),
    ([2], 4.7, [], [2, 2, 2]),
    # 7.75 + 0.10 + 0.20 + 0.05: client 2 from facility 2, client 3 from facility 3.
    ([1, 2, 3], 8.1, [], [1, 2, 3]),
    ([1], None, [3], [1, 1, None]),
    ([3], None, [2], [3, None, 3]),
    ([], None, [1, 2, 3], [None, None, None]),
])
def test_evaluate_gives_hand_computed_costs(open_facilities, value, unserved, assignment):
    facts = uflgen.evaluate(small_instance(), open_facilities)
    assert facts["value"] == value
    assert facts["open_facilities"] == sorted(open_facilities)
    assert facts["unserved_clients"] == unserved
    assert facts["assignment"] == assignment


@pytest.mark.parametrize("open_facilities", [[0], [4], [2, 2]])
def test_evaluate_refuses_facilities_outside_the_instance_or_twice(open_facilities):
    with pytest.raises(ValueError, match="facility"):
        uflgen.evaluate(small_instance(), open_facilities)


# bool is an int to Python, but True is no facility number, as uflgen-benchmark holds too; nor is
# numpy's bool, which an array of bools holds and which numpy lets pass for an index.
@pytest.mark.parametrize("open_facilities", [[True], [6, False], [6.0], ["6"], [None], "6",
                                             numpy.array([True]), [6, numpy.False_]])
def test_evaluate_refuses_what_is_no_facility_number(open_facilities):
    with pytest.raises(TypeError, match="open_facilities must hold facility numbers, not "):
        uflgen.evaluate(331, open_facilities)


def test_evaluate_takes_any_ints_in_any_iterable():
    expected = uflgen.evaluate(331, [6, 10])
    assert uflgen.evaluate(331, numpy.array([6, 10])) == expected
    assert uflgen.evaluate(331, (number for number in (numpy.int8(6), 10))) == expected
    with pytest.raises(ValueError, match="facility 1099511627776 is beyond"):
        uflgen.evaluate(331, [2 ** 40])


def test_evaluate_of_a_code_costs_its_matrix():
    costs = uflgen.cost_matrix(331).astype(numpy.int64)
    open_facilities = [6, 10, 11, 35, 45, 54, 62, 66, 70, 80, 85, 91, 94, 97, 99]
    rows = costs[numpy.array(open_facilities) - 1]
    expected = uflgen.FIXED_COST * len(open_facilities) + int(rows.min(axis=0).sum())
    assert uflgen.evaluate(331, open_facilities)["value"] == expected == 45126


def test_instance_keeps_its_arrays_exactly():
    instance = small_instance()
    assert (instance.facility_count, instance.client_count, instance.decimals) == (3, 3, 2)
    assert instance.fixed_costs.tolist() == SMALL["fixed_costs"]
    assert instance.costs.tolist() == SMALL["costs"]
    assert instance.costs.dtype == numpy.int64


@pytest.mark.parametrize("arguments, error", [
    (dict(fixed_costs=[1.5], costs=[[1]]), TypeError),
    (dict(fixed_costs=[1], costs=[1]), ValueError),
    (dict(fixed_costs=[1, 2], costs=[[1]]), ValueError),
    (dict(fixed_costs=[-1], costs=[[1]]), ValueError),
    (dict(fixed_costs=[1], costs=[[1]], decimals=19), ValueError),
    (dict(fixed_costs=[2 ** 62, 2 ** 62], costs=[[0], [0]]), OverflowError),
])
def test_instance_refuses_what_it_cannot_hold_exactly(arguments, error):
    with pytest.raises(error):
        uflgen.Instance(**arguments)


def test_an_instance_pickles_with_its_arrays_and_path(tmp_path):
    path = tmp_path / "small.orlib"
    path.write_text("2 2\n10 1.5\n10 2.25\n1\n0.5 3\n1\n4 0.25\n")
    for instance in (small_instance(), uflgen.read_instance(path)):
        copy = pickle.loads(pickle.dumps(instance))
        assert copy.costs.tolist() == instance.costs.tolist()
        assert copy.fixed_costs.tolist() == instance.fixed_costs.tolist()
        assert (copy.decimals, copy.path) == (instance.decimals, instance.path)
        assert uflgen.solve(copy)["value"] == uflgen.solve(instance)["value"]


# Code 14 takes one thread seconds to prove (some 3 s here). A second thread says when the main
# one has reached the call, which holds the GIL only until the solve releases it. The first
# Ctrl-C raises KeyboardInterrupt, the test's later ones are ignored. The handler names the code
# it interrupts: the module's, when it runs inside the solve; json's, when the signal waits for
# the solve to end and is handled as the answer is read.
LONG_SOLVE = """
import signal, sys, threading, time
import uflgen
def interrupt_once(*_):
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    print(sys._getframe(1).f_code.co_name, flush=True)
    raise KeyboardInterrupt
signal.signal(signal.SIGINT, interrupt_once)
main = threading.main_thread().ident
def say_when_solving():
    while sys._current_frames()[main].f_lineno != SOLVE_LINE:
        time.sleep(0.01)
    print("solving", flush=True)
SOLVE_LINE = sys._getframe().f_lineno + 2  # the line of the call
threading.Thread(target=say_when_solving, daemon=True).start()
uflgen.solve(14, jobs=1)
"""
#: Far longer than a solve takes to stop at Ctrl-C, however busy the machine.
INTERRUPT_BOUND_SECONDS = 60


def test_ctrl_c_stops_a_solve_with_keyboard_interrupt():
    child = subprocess.Popen([sys.executable, "-c", LONG_SOLVE], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline() == "solving\n"
        # The line comes just before the call: Ctrl-C is sent again until one meets the solve.
        give_up = time.monotonic() + INTERRUPT_BOUND_SECONDS
        while child.poll() is None and time.monotonic() < give_up:
            child.send_signal(signal.SIGINT)
            try:
                child.wait(timeout=0.1)
            except subprocess.TimeoutExpired:
                pass
    finally:
        if child.poll() is None:
            child.kill()
        output, errors = child.communicate()
    assert output == "<module>\n"
    assert child.returncode == -signal.SIGINT, errors
    assert errors.splitlines()[-1] == "KeyboardInterrupt", errors
