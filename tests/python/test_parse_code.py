"""uflgen.parse_code follows the program's rules for a typed code, messages included."""

import pytest

import uflgen

GOOD_TEXTS = [
    ("331", 331),
    ("   331", 331),
    ("+331", 331),
    ("0331", 331),
    ("$14B", 331),
    ("x14B", 331),
    ("X14b", 331),
    ("0x14b", 331),
    ("0X14B", 331),
    ("-7", -7),
    ("2147483647", 2147483647),
    ("-2147483648", -2147483648),
    ("$FFFFFFFF", -1),
    ("0xffffffff", -1),
    ("$80000000", -2147483648),
    ("$000000001", 1),
    ("-0", 0),
    ("+0", 0),
    ("0", 0),
    ("$0", 0),
]

BAD_TEXTS = [
    ("331 ", "'331 ' is not a valid integer value"),
    ("", "'' is not a valid integer value"),
    ("   ", "'   ' is not a valid integer value"),
    ("-", "'-' is not a valid integer value"),
    ("$", "'$' is not a valid integer value"),
    ("0x", "'0x' is not a valid integer value"),
    ("3.5", "'3.5' is not a valid integer value"),
    ("1e3", "'1e3' is not a valid integer value"),
    ("-$10", "'-$10' is not a valid integer value"),
    ("33 1", "'33 1' is not a valid integer value"),
    ("\t331", "'\t331' is not a valid integer value"),
    ("2147483648", "'2147483648' is not a valid integer value"),
    ("-2147483649", "'-2147483649' is not a valid integer value"),
    ("$123456789", "'$123456789' is not a valid integer value"),
    ("３３１", "'３３１' is not a valid integer value"),
]


@pytest.mark.parametrize(("text", "code"), GOOD_TEXTS)
def test_good_text_gives_its_code(text, code):
    assert uflgen.parse_code(text) == code


@pytest.mark.parametrize(("text", "message"), BAD_TEXTS)
def test_bad_text_raises_value_error_quoting_it(text, message):
    with pytest.raises(ValueError) as raised:
        uflgen.parse_code(text)
    assert str(raised.value) == message
