import os

import numpy
import numpy.typing
from typing import Callable, Iterable, Literal, SupportsIndex, TypedDict

__version__: str
FACILITY_COUNT: int
CLIENT_COUNT: int
FINITE_ENTRIES_PER_ROW: int
LOWEST_COST: int
HIGHEST_COST: int
INFINITE_COST: int
FIXED_COST: int
MAX_JOBS: int
FORMATS: dict[str, tuple[str, Callable[[SupportsIndex | Instance], str]]]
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
    @property
    def name(self) -> str | None: ...

# One line of uflgen-cli solve --json, in this order; a code's line has "code", an Instance's
# "file" instead, a family's instance "name" and then "code". Values are int for codes and whole
# instances, float with decimals.
class SolveFacts(TypedDict, total=False):
    name: str
    code: int
    file: str | None
    status: Literal["optimal", "time_limit", "interrupted", "infeasible"]
    value: int | float | None
    lower_bound: int | float | None
    open_facilities: list[int]
    unserved_clients: list[int]
    nodes: int
    seconds: float

# One line of uflgen-cli evaluate --json.
class EvaluationFacts(TypedDict, total=False):
    name: str
    code: int
    file: str | None
    value: int | float | None
    open_facilities: list[int]
    unserved_clients: list[int]
    assignment: list[int | None]

# The fields of a line of uflgen-cli stats --json for a code, without the code.
class StatsFields(TypedDict):
    finite_entries: int
    cost_histogram: tuple[int, ...]
    unserved_clients: tuple[int, ...]
    least_served: dict[str, int]
    most_served: dict[str, int]
    feasible: bool

# The fields of a line of uflgen-cli stats --json for a family's instance or a file; None for
# the names that the instance has not.
class SizedStatsFields(TypedDict):
    name: str | None
    code: int | None
    file: str | None
    facilities: int
    clients: int
    finite_entries: int
    lowest_cost: int | float
    highest_cost: int | float
    lowest_fixed_cost: int | float
    highest_fixed_cost: int | float
    unserved_clients: tuple[int, ...]
    least_served: dict[str, int]
    most_served: dict[str, int]
    feasible: bool

def parse_code(text: str) -> int: ...
def cost_matrix(code: SupportsIndex) -> numpy.typing.NDArray[numpy.int32]: ...
def instance_text(code: SupportsIndex | Instance) -> str: ...
def orlib_text(code: SupportsIndex | Instance) -> str: ...
def lp_text(code: SupportsIndex | Instance) -> str: ...
def mps_text(code: SupportsIndex | Instance) -> str: ...
def generate(name: str | SupportsIndex) -> Instance: ...
def stats(
    instance: SupportsIndex | str | Instance | bytes | os.PathLike[str] | os.PathLike[bytes],
) -> StatsFields | SizedStatsFields: ...
def write_instance(path: PathArgument, code: SupportsIndex) -> None: ...
def read_instance(
    path: PathArgument,
    format: str | None = None,
    fixed_cost: int | str | None = None,
) -> Instance: ...
def solve(
    code_or_instance: SupportsIndex | Instance | PathArgument,
    time_limit: float | None = None,
    jobs: int = 1,
) -> SolveFacts: ...
def evaluate(
    code_or_instance: SupportsIndex | Instance | PathArgument,
    open_facilities: Iterable[SupportsIndex],
) -> EvaluationFacts: ...

# The series core, for the package's own modules.
def code_range(item: str) -> range: ...
def checked_code(code: SupportsIndex) -> int: ...
def series_file_name(instance: str | SupportsIndex, format: str) -> str: ...
def series_instances(items: list[str | SupportsIndex]) -> list[int | str]: ...
def is_name(word: str) -> bool: ...
def instance_sizes(instance: str | SupportsIndex) -> tuple[int, int]: ...
def file_stem(instance: str | SupportsIndex) -> str: ...
def write_series_files(
    folder: PathArgument, instances: list[str | SupportsIndex], format: str
) -> list[tuple[str, list[int]]]: ...
def infeasible_series_warning(
    instances: list[tuple[str | SupportsIndex, list[int]]], series_size: int
) -> str | None: ...
def write_whole(path: PathArgument, data: bytes, fresh: bool = False) -> None: ...
def format_name(name: str) -> str: ...
def check_time_limit(seconds: float) -> None: ...
def parse_positive_seconds(text: str) -> float | None: ...
def not_positive_seconds_text(text: str) -> str: ...
def check_jobs(jobs: int) -> None: ...
def available_cpus() -> int: ...
def classify_instance_word(
    word: PathArgument,
) -> tuple[Literal["code", "range"], list[int | str]] | tuple[Literal["file"], None]: ...
def parse_shard(text: str) -> tuple[int, int]: ...
def shard_bounds(size: int, index: int, count: int) -> tuple[int, int]: ...
