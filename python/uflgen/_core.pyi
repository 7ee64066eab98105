import os

import numpy
import numpy.typing
from typing import Any, Literal, SupportsIndex

__version__: str
FACILITY_COUNT: int
CLIENT_COUNT: int
FINITE_ENTRIES_PER_ROW: int
LOWEST_COST: int
HIGHEST_COST: int
INFINITE_COST: int
FIXED_COST: int
UNAVAILABLE: int

PathArgument = str | bytes | os.PathLike[str] | os.PathLike[bytes]

class Instance:
    def __init__(
        self,
        fixed_costs: numpy.typing.ArrayLike,
        costs: numpy.typing.ArrayLike,
        decimals: int = 0,
    ) -> None: ...
    @property
    def facility_count(self) -> int: ...
    @property
    def client_count(self) -> int: ...
    @property
    def decimals(self) -> int: ...
    @property
    def fixed_costs(self) -> numpy.typing.NDArray[numpy.int64]: ...
    @property
    def costs(self) -> numpy.typing.NDArray[numpy.int64]: ...
    @property
    def path(self) -> str | None: ...

# The facts of one uflgen-cli solve --json line: code or file, status, value, lower_bound,
# open_facilities, unserved_clients, nodes, seconds.
SolveFacts = dict[str, Any]
# The facts of one uflgen-cli evaluate --json line: code or file, value, open_facilities,
# unserved_clients, assignment.
EvaluationFacts = dict[str, Any]

def parse_code(text: str) -> int: ...
def cost_matrix(code: SupportsIndex) -> numpy.typing.NDArray[numpy.int32]: ...
def instance_text(code: SupportsIndex) -> str: ...
def orlib_text(code: SupportsIndex) -> str: ...
def lp_text(code: SupportsIndex) -> str: ...
def mps_text(code: SupportsIndex) -> str: ...
def stats(code: SupportsIndex) -> dict[str, Any]: ...
def write_instance(path: PathArgument, code: SupportsIndex) -> None: ...
def read_instance(
    path: PathArgument,
    format: Literal["native", "orlib"] | None = None,
    fixed_cost: int | str | None = None,
) -> Instance: ...
def solve(
    code_or_instance: SupportsIndex | Instance,
    time_limit: float | None = None,
    jobs: int = 1,
) -> SolveFacts: ...
def evaluate(
    code_or_instance: SupportsIndex | Instance, open_facilities: list[int]
) -> EvaluationFacts: ...
