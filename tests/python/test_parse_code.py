"""uflgen.parse_code follows the program's rules for a typed code, messages included."""

import json

import pytest

import uflgen

from data_folder import DATA

# The table that the C++ tests of the conversion read as well.
CASES = json.loads((DATA / "instance_codes.json").read_text())
ACCEPTED = [case for case in CASES if "code" in case]
REFUSED = [case for case in CASES if "message" in case]


def names(cases):
    return [case["name"] for case in cases]


@pytest.mark.parametrize("case", ACCEPTED, ids=names(ACCEPTED))
def test_good_text_gives_its_code(case):
    assert uflgen.parse_code(case["text"]) == case["code"]


@pytest.mark.parametrize("case", REFUSED, ids=names(REFUSED))
def test_bad_text_raises_value_error_quoting_it(case):
    with pytest.raises(ValueError) as raised:
        uflgen.parse_code(case["text"])
    assert str(raised.value) == case["message"]


def test_a_text_that_cannot_be_encoded_is_quoted_with_its_escape():
    with pytest.raises(ValueError) as raised:
        uflgen.parse_code("33\udc801")
    assert str(raised.value) == r"'33\udc801' is not a valid integer value"


@pytest.mark.parametrize("value", [b"331", bytearray(b"331"), 331, None], ids=repr)
def test_only_str_is_a_text(value):
    with pytest.raises(TypeError):
        uflgen.parse_code(value)
