"""The statuses of a run, as results.csv names them; judging says how each is found."""

OPTIMAL = "optimal"
FEASIBLE = "feasible"
INFEASIBLE = "infeasible"
INVALID = "invalid"
FAILED = "failed"
TIMEOUT = "timeout"
#: The statuses in the order the summary counts them.
STATUSES = (OPTIMAL, FEASIBLE, INFEASIBLE, INVALID, FAILED, TIMEOUT)
#: The runs that end with a feasible open set, whose cost and gap are known.
SOLVED = (OPTIMAL, FEASIBLE)
