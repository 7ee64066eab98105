"""The proofs and runs of a benchmark on the workers of a Dask cluster, recorded here as each
ends.

Each instance's file goes to the cluster once, scattered as data named by its SHA-256, and stays
there while a proof or a run of it is to come. Every instance without an optimum is proven on a
worker; its runs follow once it is, and the runs of the others at once. A worker makes and judges
a run as this machine would (on_workers), and its result and logs come back: the logs go into
the folder and the result into results.csv as each run ends. Dask runs again elsewhere what a
worker that died was making; data that died with it is scattered again and its tasks submitted
anew, so every run is recorded once. When the benchmark stops early, the runs still going on the
workers are ended through the campaign's token.
"""

from __future__ import annotations

import collections
import contextlib
import dataclasses
import functools
import time
import uuid
from typing import TYPE_CHECKING, Union

from distributed import Future, as_completed

from . import on_workers
from .benchmark_run import Benchmark, Records, Run, run_text
from .instances import Instance, ShippedInstance
from .judging import OptimumBeaten
from .one_run import log_folder, log_paths
from .optima import Optimum
from .process_run import RunBroken
from .progress_bar import ProgressBar
from .solver_command import Solver

if TYPE_CHECKING:
    from distributed import Client

#: The prefix of the name of an instance's data on the cluster, before its SHA-256.
DATA_PREFIX = "uflgen-instance-"
#: How often the data is scattered before the benchmark gives up, and the pause between tries:
#: a scatter fails when a worker it goes to dies meanwhile, which the scheduler learns within a
#: second or so.
SCATTER_TRIES = 5
SCATTER_PAUSE_SECONDS = 1.0
#: How often a task is submitted again after its data was lost with the workers that held it
#: before the benchmark gives up: as often as Dask runs a task again whose worker died.
LOST_DATA_TRIES = 3


class _Shipments:
    """The instances' data on the cluster, each scattered while some task of it is to come."""

    def __init__(self, client: Client, format_name: str) -> None:
        self._client = client
        self._format_name = format_name
        self._shipped: dict[str, ShippedInstance] = {}
        # By digest: two instances of the same bytes share their data.
        self._futures: dict[str, Future] = {}
        self._tasks: collections.Counter[str] = collections.Counter()

    def ship(self, instances: list[Instance]) -> None:
        """Scatter the data of the instances that the cluster does not hold, in one go."""
        data = {}
        for instance in instances:
            shipped = self._shipped.get(instance.name)
            future = None if shipped is None else self._futures.get(shipped.digest)
            if future is None or future.status != "finished":
                shipped, data[shipped.digest] = instance.shipped(self._format_name)
                self._shipped[instance.name] = shipped
        if not data:
            return
        for attempt in range(1, SCATTER_TRIES + 1):
            try:
                futures = self._client.scatter({DATA_PREFIX + digest: value
                                                for digest, value in data.items()})
                break
            except Exception as error:
                # A worker it went to died meanwhile, which fails a scatter in more ways than
                # OSError; the scheduler soon knows.
                if attempt == SCATTER_TRIES:
                    raise RunBroken(f"the instances cannot be given to the cluster: "
                                    f"{error}") from None
                time.sleep(SCATTER_PAUSE_SECONDS)
        for digest in data:
            self._futures[digest] = futures[DATA_PREFIX + digest]

    def take(self, instance: Instance) -> tuple[ShippedInstance, Future]:
        """The shipped facts of the instance and the future of its data, shipped, for one task
        more."""
        shipped = self._shipped[instance.name]
        self._tasks[shipped.digest] += 1
        return shipped, self._futures[shipped.digest]

    def give_back(self, instance: Instance) -> None:
        """One task of the instance fewer; its data leaves the cluster when none is left."""
        digest = self._shipped[instance.name].digest
        self._tasks[digest] -= 1
        if self._tasks[digest] == 0:
            del self._futures[digest]


@dataclasses.dataclass(frozen=True)
class _Proof:
    instance: Instance

    @property
    def text(self) -> str:
        return f"the proof of instance {self.instance.name}"


@dataclasses.dataclass(frozen=True)
class _Run:
    solver: Solver
    instance: Instance
    seed: int | None
    optimum: Optimum

    @property
    def text(self) -> str:
        seed = "" if self.seed is None else f" with seed {self.seed}"
        return f"the run of {self.solver.name} on {self.instance.name}{seed}"


_Job = Union[_Proof, _Run]


class _Campaign:
    """The tasks of one benchmark on the cluster, submitted and taken back as they end."""

    def __init__(self, client: Client, benchmark: Benchmark) -> None:
        self._client = client
        self._benchmark = benchmark
        self._shipments = _Shipments(client, benchmark.format_name)
        self.token = uuid.uuid4().hex
        self.jobs: dict[str, tuple[Future, _Job]] = {}
        # With their results, which come while the loop records those before.
        self.finished = as_completed(with_results=True, raise_errors=False)
        self._losses: collections.Counter[_Job] = collections.Counter()

    def ship(self, instances: list[Instance]) -> None:
        self._shipments.ship(instances)

    def submit_again(self, job: _Job) -> None:
        """Submit the job anew after its instance's data was lost with the workers that held
        it, scattering the data again."""
        self._losses[job] += 1
        if self._losses[job] > LOST_DATA_TRIES:
            raise RunBroken(f"{job.text}: the instance's data was lost with the workers that "
                            f"held it {self._losses[job]} times")
        self._shipments.ship([job.instance])
        self.submit([job])

    def submit(self, jobs: list[_Job]) -> None:
        """Submit the jobs, all proofs or all runs, in one go: the client looks up the source
        of the code that submits, for Dask's dashboard, at each submission, which costs more
        than a task."""
        if not jobs:
            return
        benchmark = self._benchmark
        shipped, data = zip(*(self._shipments.take(job.instance) for job in jobs))
        if isinstance(jobs[0], _Proof):
            task = functools.partial(on_workers.prove, benchmark.proof_time_limit)
            futures = self._client.map(task, shipped, data, pure=False)
        else:
            task = functools.partial(on_workers.run, self.token, benchmark.format_name,
                                     benchmark.time_limit)
            futures = self._client.map(task, [job.solver for job in jobs], shipped, data,
                                       [job.seed for job in jobs],
                                       [job.optimum for job in jobs], pure=False)
        for future, job in zip(futures, jobs):
            self.jobs[future.key] = future, job
            self.finished.add(future)

    def job(self, future: Future) -> _Job:
        return self.jobs[future.key][1]

    def take_back(self, future: Future) -> None:
        """Forget the task of ``future``, which has ended, once what follows from it is
        submitted: its instance's data leaves the cluster when no task of it is left."""
        _, job = self.jobs.pop(future.key)
        self._shipments.give_back(job.instance)

    def stop(self) -> None:
        """Cancel the tasks to come, and end the runs going on the workers."""
        self._client.cancel([future for future, _ in self.jobs.values()])
        # The cluster may be gone by now, which leaves nothing to stop.
        with contextlib.suppress(Exception):
            self._client.run(on_workers.stop_runs, self.token)


def _failure(job: _Job, failure: BaseException) -> BaseException:
    """What the benchmark stops with for a task that failed: what the task raised where the
    benchmark raises the same itself, else RunBroken naming the job and the failure, such as a
    worker killed by every try (KilledWorker)."""
    if isinstance(failure, (OptimumBeaten, RunBroken, OSError)):
        return failure
    return RunBroken(f"{job.text} failed on the cluster: {type(failure).__name__}: {failure}")


def run_on_cluster(client: Client, benchmark: Benchmark, pending: list[Run],
                   optima: dict[str, Optimum], unproven: list[Instance],
                   records: Records) -> None:
    """Prove the instances of ``unproven`` and make the pending runs on the client's workers,
    recording each as it ends; ``optima`` holds the optima of the other instances, and gets
    those proven."""
    campaign = _Campaign(client, benchmark)
    waiting: dict[str, list[Run]] = collections.defaultdict(list)
    progress = ProgressBar(len(unproven) + len(pending), "proofs and runs")
    try:
        campaign.ship(list({instance.name: instance for _, instance, _ in pending}.values()))
        campaign.submit([_Proof(instance) for instance in unproven])
        for solver, instance, seed in pending:
            if instance.name not in optima:
                waiting[instance.name].append((solver, instance, seed))
        campaign.submit([_Run(solver, instance, seed, optima[instance.name])
                         for solver, instance, seed in pending if instance.name in optima])
        for future, outcome in campaign.finished:
            job = campaign.job(future)
            if future.status == "cancelled":
                # Only this benchmark cancels its tasks, and it stops then: the data of the
                # task's instance was lost with the workers that held it.
                campaign.submit_again(job)
            elif future.status == "error":
                raise _failure(job, outcome)
            elif isinstance(job, _Proof):
                name = job.instance.name
                optima[name] = outcome
                records.proven(name, optima[name])
                campaign.submit([_Run(solver, instance, seed, optima[name])
                                 for solver, instance, seed in waiting.pop(name, [])])
                progress.advance(f"instance {name} proven")
            else:
                result, output, errors = outcome
                logs = log_folder(benchmark.folder, result.solver, result.seed)
                logs.mkdir(parents=True, exist_ok=True)
                for path, data in zip(log_paths(logs, job.instance), (output, errors)):
                    path.write_bytes(data)
                records.ran(result)
                progress.advance(run_text(result))
            campaign.take_back(future)
    except BaseException:
        campaign.stop()
        raise
    finally:
        progress.close()
