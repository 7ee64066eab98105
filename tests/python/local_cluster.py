"""A Dask cluster of worker processes on this machine, one thread each, for the tests of the
module and of the benchmark on a cluster."""

import logging


def start_cluster(workers):
    from dask.distributed import LocalCluster
    return LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                        dashboard_address=":0", silence_logs=logging.CRITICAL)
