"""What the workers of a Dask cluster do for a benchmark: prove an instance's optimum, and make
and judge a run exactly as the benchmark does on its own machine, under the same launcher.

Each worker keeps the instances it is given in a folder of its own below the worker's local
directory, which Dask removes with the worker: no folder is shared between the machines. A run's
logs are written there too, and go back to the client with its result, leaving none behind.
Every run of a campaign on a worker is among the launchers of the campaign's token, which
stop_runs stops.
"""

from __future__ import annotations

import collections
import threading
from pathlib import Path

from distributed import get_worker

from .instances import Instance, LandedInstance, ShippedInstance
from .one_run import log_paths, run_once
from .optima import Optimum
from .process_run import Launchers
from .results_file import Result
from .solver_command import Solver

#: The instances a worker keeps made, the last used: made again from their files' bytes, a file's
#: instance is read again, which a large one makes dear.
KEPT_INSTANCES = 8

_lock = threading.Lock()
# By all the shipped facts: two instances of the same bytes under two names share their data,
# not their names.
_instances: collections.OrderedDict[ShippedInstance, Instance] = collections.OrderedDict()
_launchers: dict[str, Launchers] = {}


def _folder() -> Path:
    folder = Path(get_worker().local_directory) / "uflgen-benchmark"
    folder.mkdir(exist_ok=True)
    return folder


def _instance_folder(shipped: ShippedInstance) -> Path:
    # By the digest, so that instances of one name from two campaigns do not meet.
    return _folder() / "instances" / shipped.digest


def _landed(shipped: ShippedInstance, data: bytes) -> Instance:
    with _lock:
        if shipped in _instances:
            _instances.move_to_end(shipped)
            return _instances[shipped]
        folder = _instance_folder(shipped)
        folder.mkdir(parents=True, exist_ok=True)
        instance = _instances[shipped] = LandedInstance(shipped, data, folder)
        if len(_instances) > KEPT_INSTANCES:
            _instances.popitem(last=False)
        return instance


def _campaign_launchers(token: str) -> Launchers:
    with _lock:
        return _launchers.setdefault(token, Launchers())


def prove(time_limit: float, shipped: ShippedInstance, data: bytes) -> Optimum:
    """The optimum of the instance, proven on one thread of the worker, as its runs are made; or
    the best bound where the proof stopped at ``time_limit`` seconds."""
    return _landed(shipped, data).optimum(1, time_limit)


def run(token: str, format_name: str, time_limit: float | None, solver: Solver,
        shipped: ShippedInstance, data: bytes, seed: int | None,
        optimum: Optimum) -> tuple[Result, bytes, bytes]:
    """The result of the run and its two logs, standard output's and standard error's."""
    instance = _landed(shipped, data)
    # A folder per thread of the worker, whose run writes its logs anew over the last run's.
    logs = _folder() / "logs" / str(threading.get_ident())
    result = run_once(solver, instance, seed, _instance_folder(shipped), logs, format_name,
                      time_limit, optimum, _campaign_launchers(token))
    output, errors = log_paths(logs, instance)
    try:
        return result, output.read_bytes(), errors.read_bytes()
    finally:
        output.unlink()
        errors.unlink()


def stop_runs(token: str) -> None:
    """End every run of the campaign ``token`` on this worker, going or to come."""
    _campaign_launchers(token).stop()
