"""DIR/campaign.json: the campaign that the runs of a benchmark folder belong to.

A campaign is the solvers and the whole list of instances of a command line; a folder holds the
runs of one part of it, K of N as --shard K/N cuts the list, or the whole of it, 1 of 1. Each
benchmark records the campaign of its command line, so that uflgen-benchmark merge can tell
whether folders are the parts of one campaign, and which part is missing.
"""

from __future__ import annotations

import dataclasses
from pathlib import Path

from .._core import shard_bounds
from .json_record import read_record, write_record


@dataclasses.dataclass(frozen=True)
class Campaign:
    #: The names of the solvers and of every instance of the list, in the order given.
    solvers: list[str]
    instances: list[str]
    #: The folder's part of the list, ``part`` of ``parts``, from 1.
    part: int = 1
    parts: int = 1

    @property
    def part_instances(self) -> list[str]:
        """The instances of the folder's part, in order."""
        begin, end = shard_bounds(len(self.instances), self.part, self.parts)
        return self.instances[begin:end]

    @property
    def part_text(self) -> str:
        return f"part {self.part} of {self.parts}"


def _is_names(value: object) -> bool:
    return isinstance(value, list) and all(isinstance(name, str) for name in value)


def _campaign(facts) -> Campaign:
    campaign = Campaign(facts["solvers"], facts["instances"], facts["part"], facts["parts"])
    if not (_is_names(campaign.solvers) and _is_names(campaign.instances)
            and type(campaign.part) is int and type(campaign.parts) is int
            and 1 <= campaign.part <= campaign.parts <= len(campaign.instances)):
        raise ValueError
    return campaign


def read_campaign(path: Path) -> Campaign | None:
    """The campaign ``path`` records, None when it does not exist; raise ValueError for a
    foreign or broken file."""
    return read_record(path, "campaign", _campaign)


def record_campaign(path: Path, campaign: Campaign) -> None:
    write_record(path, dataclasses.asdict(campaign))
