"""The folder tests/data, which the C++ tests read as well; CTest names it in the environment, as
it names the built programs."""

import os
import pathlib

DATA = pathlib.Path(os.environ.get("UFLGEN_TEST_DATA", pathlib.Path(__file__).parents[1] / "data"))
