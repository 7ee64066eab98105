#!/usr/bin/env python3
"""A greedy heuristic to benchmark with uflgen-benchmark: greedy.py [--drop] INSTANCE.txt

Reads a native instance file, opens one facility at a time, always the one that lowers the
total cost most, until none does, and prints the open facilities. With --drop it then closes
facilities while that lowers the cost. A client with no open facility costs 50000.
"""

import collections
import sys

FIXED_COST, UNSERVED = 3000, 50000
costs = collections.defaultdict(dict)  # costs[facility][client], for the pairs the file lists
with open(sys.argv[-1]) as file:
    for line in list(file)[1:]:
        if line.strip():
            facility, client, cost = map(int, line.split())
            costs[facility][client] = cost
clients = {client for row in costs.values() for client in row}


def total(facilities):
    return FIXED_COST * len(facilities) + sum(
        min([costs[f][c] for f in facilities if c in costs[f]], default=UNSERVED) for c in clients)


cheapest, opened = dict.fromkeys(clients, UNSERVED), set()
while True:
    saving = {f: sum(max(0, cheapest[c] - cost) for c, cost in row.items()) - FIXED_COST
              for f, row in costs.items() if f not in opened}
    best = max(saving, key=saving.get, default=None)
    if best is None or saving[best] <= 0:
        break
    opened.add(best)
    cheapest.update({c: min(cheapest[c], cost) for c, cost in costs[best].items()})
while "--drop" in sys.argv and (closable := [f for f in opened
                                             if total(opened - {f}) < total(opened)]):
    opened.remove(min(closable, key=lambda f: total(opened - {f})))
print(*sorted(opened))
