"""The table of what may stand at the name of a series' file, which the C++ tests read as well:
whether a series replaces it or fails there, and with which error. A link's target ("file",
"folder", "pipe" or "nothing") is made beside the name as "target"; an absolute one, such as
/dev/null, is the system's."""

import errno
import json
import os
import stat

from data_folder import DATA

CASES = json.loads(
    (DATA / "names_in_the_way.json").read_text())
IDS = [case["name"] for case in CASES]
REFUSED = [case for case in CASES if not case["replaced"]]
REFUSED_IDS = [case["name"] for case in REFUSED]

OLD_BYTES = b"old\n"
TARGET_BYTES = b"the link's target\n"
KINDS = {"file": stat.S_ISREG, "folder": stat.S_ISDIR, "pipe": stat.S_ISFIFO, "link": stat.S_ISLNK}


def make_entry(kind, path):
    if kind == "file":
        path.write_bytes(TARGET_BYTES if path.name == "target" else OLD_BYTES)
    elif kind == "folder":
        path.mkdir()
    elif kind == "pipe":
        os.mkfifo(path)


def place(case, path):
    """Put what the case names at ``path``, and the target of a link beside it."""
    if case["at_name"] != "link":
        make_entry(case["at_name"], path)
        return
    link_to = case["link_to"]
    if not link_to.startswith("/"):
        make_entry(link_to, path.with_name("target"))
        link_to = "target"
    os.symlink(link_to, path)


def error_number(case):
    return getattr(errno, case["error"])


def expect_after_the_write(case, path, data):
    """A replaced name is a regular file of ``data``, any other what it was; a link's target is
    untouched either way."""
    mode = os.lstat(path).st_mode
    if case["replaced"]:
        assert stat.S_ISREG(mode)
        assert path.read_bytes() == data
    else:
        assert KINDS[case["at_name"]](mode)
    if case.get("link_to") == "file":
        assert path.with_name("target").read_bytes() == TARGET_BYTES
