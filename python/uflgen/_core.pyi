import os

import numpy
import numpy.typing
from typing import SupportsIndex

FACILITY_COUNT: int
CLIENT_COUNT: int
FINITE_ENTRIES_PER_ROW: int
LOWEST_COST: int
HIGHEST_COST: int
INFINITE_COST: int
FIXED_COST: int

def parse_code(text: str) -> int: ...
def cost_matrix(code: SupportsIndex) -> numpy.typing.NDArray[numpy.int32]: ...
def instance_text(code: SupportsIndex) -> str: ...
def write_instance(
    path: str | bytes | os.PathLike[str] | os.PathLike[bytes], code: SupportsIndex
) -> None: ...
