"""The formats and statistics of uflgen-cli, offered by the module from the same C++ code."""

import re
import subprocess
import warnings

import numpy
import pytest

import uflgen

CODES = [331, 32, 0, -1, 2147483647, -2147483648]

TEXTS = {
    "native": uflgen.instance_text,
    "orlib": uflgen.orlib_text,
    "lp": uflgen.lp_text,
    "mps": uflgen.mps_text,
}


def text_and_warnings(text, subject):
    """The text of ``subject`` and the messages of the warnings it gave."""
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        made = text(subject)
    assert all(warning.category is UserWarning for warning in caught)
    return made, [str(warning.message) for warning in caught]


@pytest.mark.parametrize("code", CODES)
@pytest.mark.parametrize("format_name", TEXTS)
def test_text_is_what_uflgen_cli_shows(format_name, code, cli):
    shown = subprocess.run([cli, "show", str(code), "--format", format_name],
                           check=True, capture_output=True)
    text, messages = text_and_warnings(TEXTS[format_name], code)
    assert text.encode("ascii") == shown.stdout
    # Code 32 is infeasible, which orlib cannot say: both warn of it in the same words.
    warned = shown.stderr.decode("ascii")
    assert [f"uflgen-cli: warning: {message}\n" for message in messages] == (
        [warned] if warned else [])
    assert bool(messages) == (format_name == "orlib" and code == 32)


# orlib has no mark for an unavailable pair, so its text of an infeasible instance reads back as
# a feasible one; the warning names the instance as uflgen-cli does, and an Instance of arrays
# not at all.
UNREADABLE = ("the instance is infeasible, and its orlib text, which has no mark for an "
              "unavailable pair, reads back as feasible")
HAND_FILE = "i j g[ij]; 2 facilities, 2 clients, opening cost 5\n1 1 3\n2 1 4\n"
INSTANCE_WARNINGS = [
    ("code's Instance", lambda _: uflgen.generate(32),
     f"code 32: client 90 is served by no facility; {UNREADABLE}"),
    ("family's Instance", lambda _: uflgen.generate("standard,n=3,m=4,k=1:5"),
     f"standard,n=3,m=4,k=1:5: client 4 is served by no facility; {UNREADABLE}"),
    ("file's Instance", lambda path: uflgen.read_instance(path),
     "{path}: client 2 is served by no facility; " + UNREADABLE),
    ("Instance of arrays", lambda _: uflgen.Instance(
        [1, 2], [[1, uflgen.UNAVAILABLE, uflgen.UNAVAILABLE], [3, 4, uflgen.UNAVAILABLE]]),
     f"client 3 is served by no facility; {UNREADABLE}"),
    ("feasible Instance", lambda _: uflgen.generate("uniform,n=3,m=4:1"), None),
]


@pytest.mark.parametrize(("make", "message"), [row[1:] for row in INSTANCE_WARNINGS],
                         ids=[row[0] for row in INSTANCE_WARNINGS])
def test_an_orlib_text_that_reads_back_as_feasible_gives_a_warning(make, message, tmp_path):
    path = tmp_path / "hand.txt"
    path.write_text(HAND_FILE)
    instance = make(path)
    for format_name, text in TEXTS.items():
        _, messages = text_and_warnings(text, instance)
        assert messages == ([message.format(path=path)] if message and format_name == "orlib"
                            else []), format_name


def test_texts_of_331_hold_facility_1_serving_client_39_at_cost_3():
    orlib = uflgen.orlib_text(331).split("\n")
    assert orlib[:2] == ["100 100", "100 3000"]
    client_39 = 1 + 100 + 38 * 11  # after the sizes, the facilities and 38 clients of 11 lines
    assert orlib[client_39] == "1"  # the demand
    assert orlib[client_39 + 1].split()[0] == "3"  # the cost from facility 1
    assert re.search(r"\+ 3 assign_1_39\b", uflgen.lp_text(331))
    assert "\n assign_1_39 cost 3\n" in uflgen.mps_text(331)


# Facts that uflgen-cli stats prints for these codes.
KNOWN_STATS = [
    (331, uflgen.InstanceStats(1000, (231, 198, 165, 199, 207), (), uflgen.ClientService(25, 2),
                               uflgen.ClientService(8, 19), True)),
    (32, uflgen.InstanceStats(1000, (191, 194, 207, 206, 202), (90,), uflgen.ClientService(90, 0),
                              uflgen.ClientService(20, 19), False)),
]


@pytest.mark.parametrize(("code", "expected"), KNOWN_STATS)
def test_stats_of_known_codes(code, expected):
    assert uflgen.stats(code) == expected


def test_the_help_of_stats_names_what_it_returns():
    # Not the signature of the function it wraps, which returns a dict.
    assert uflgen.stats.__doc__.startswith("Return the facts of an instance")


def stats_by_numpy(code):
    costs = uflgen.cost_matrix(code)
    finite = costs < uflgen.INFINITE_COST
    served = finite.sum(axis=0)
    return uflgen.InstanceStats(
        finite_entries=int(finite.sum()),
        cost_histogram=tuple(numpy.bincount(costs[finite], minlength=5).tolist()),
        unserved_clients=tuple((numpy.flatnonzero(served == 0) + 1).tolist()),
        least_served=uflgen.ClientService(int(served.argmin()) + 1, int(served.min())),
        most_served=uflgen.ClientService(int(served.argmax()) + 1, int(served.max())),
        feasible=bool((served > 0).all()))


def test_stats_agree_with_the_matrix_counted_in_numpy():
    codes = range(-300, 300)
    assert any(not uflgen.stats(code).feasible for code in codes)
    for code in codes:
        assert uflgen.stats(code) == stats_by_numpy(code), code


def test_the_format_table_gives_each_name_its_extension_and_text():
    # The extensions uflgen-cli generate gives the files, in the order of its --format list.
    assert uflgen.FORMATS == {
        "native": (".txt", uflgen.instance_text),
        "orlib": (".orlib", uflgen.orlib_text),
        "lp": (".lp", uflgen.lp_text),
        "mps": (".mps", uflgen.mps_text),
    }


def test_every_format_of_uflgen_cli_has_its_function_by_name(cli):
    shown = subprocess.run([cli, "show", "--help"], check=True, capture_output=True,
                           text=True).stdout
    names, described = re.search(r"--format TEXT:\{([^}]*)\}.*\n +File format: (.*)",
                                 shown).groups()
    assert list(uflgen.FORMATS) == names.split(",")
    for name, (extension, text) in uflgen.FORMATS.items():
        assert name in described
        assert getattr(uflgen, text.__name__) is text
        assert text.__name__ in uflgen.__all__
        assert f"--format {name}``" in text.__doc__
        assert f"CODE{extension}." in text.__doc__


def test_the_most_jobs_are_those_of_uflgen_cli():
    assert uflgen.MAX_JOBS == 1024
