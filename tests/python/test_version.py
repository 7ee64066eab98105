"""The module carries the one version number of uflgen."""

import re
import subprocess

import uflgen


def test_version_is_the_one_uflgen_cli_prints(cli):
    printed = subprocess.run([cli, "--version"], capture_output=True, text=True, check=True)
    assert re.fullmatch(r"\d+\.\d+\.\d+", uflgen.__version__)
    assert printed.stdout == f"uflgen-cli {uflgen.__version__}\n"
