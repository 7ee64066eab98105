"""Every example of the manual marked runnable runs as written on this build; see doc_pages for
how an example is marked."""

import os
import pathlib
import shutil
import subprocess
import sys

import pytest

import doc_pages

SOURCE = pathlib.Path(__file__).resolve().parents[2]
PAGES = doc_pages.pages(SOURCE)
# A guard against a hang only: the runnable examples are chosen to take seconds.
BLOCK_TIMEOUT_SECONDS = 600


def page_id(page):
    return page.name


@pytest.mark.parametrize("page", PAGES, ids=page_id)
def test_every_example_is_marked_runnable_or_not(page):
    unmarked = [
        block.where
        for block in doc_pages.blocks(page)
        if block.language in doc_pages.EXAMPLE_LANGUAGES
        and block.runnable == (doc_pages.NOT_RUNNABLE in block.marks)
    ]
    assert not unmarked, f"blocks marked neither {doc_pages.RUNNABLE} nor {doc_pages.NOT_RUNNABLE}"


@pytest.mark.parametrize("page", PAGES, ids=page_id)
def test_every_output_follows_a_runnable_example(page):
    page_blocks = doc_pages.blocks(page)
    orphans = [
        block.where
        for before, block in zip([None] + page_blocks, page_blocks)
        if doc_pages.OUTPUT in block.marks and (before is None or not before.runnable)
    ]
    assert not orphans, "output blocks that follow no runnable block"


@pytest.fixture
def reader_folder(tmp_path):
    """A folder that looks like a clone with its build, as the manual's commands expect, and
    the environment of a reader who has put the build's programs on PATH. The sources are a
    copy, so that an example writes nothing into the repository, and a name an example makes
    that the repository already holds fails as it would in a clone."""
    build = os.environ.get("UFLGEN_BUILD_DIR")
    if build is None:
        pytest.skip("UFLGEN_BUILD_DIR names no build; run the tests through CTest")
    build = pathlib.Path(build)
    folder = tmp_path / "clone"

    def builds_and_history(where, names):
        if pathlib.Path(where) != SOURCE:
            return []
        return [name for name in names if name == ".git" or name.startswith("build")]

    shutil.copytree(SOURCE, folder, symlinks=True, ignore=builds_and_history)
    (folder / "build").symlink_to(build)
    home = tmp_path / "home"
    home.mkdir()
    programs = [str(build / part) for part in ("cli", "python", "app")]
    environment = dict(
        os.environ,
        PATH=os.pathsep.join(programs + [os.environ.get("PATH", os.defpath)]),
        PYTHONPATH=str(build / "python"),
        PYTHONDONTWRITEBYTECODE="1",
        HOME=str(home),
    )
    return folder, environment


def run_block(block, folder, environment):
    script = folder.parent / "block"
    script.write_text(block.text, encoding="utf-8")
    if block.language == "python":
        command = [sys.executable, str(script)]
    else:
        command = ["bash", "-e", "-o", "pipefail", str(script)]
    return subprocess.run(
        command,
        cwd=folder,
        env=environment,
        stdin=subprocess.DEVNULL,
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT,
        text=True,
        errors="replace",
        timeout=BLOCK_TIMEOUT_SECONDS,
    )


def missing_lines(expected_text, output):
    """The expected lines that the output lacks, each matched after the previous one."""
    lines = output.splitlines()
    position = 0
    missing = []
    for expected in filter(str.strip, expected_text.splitlines()):
        pattern = doc_pages.expected_line_pattern(expected)
        found = next(
            (at for at in range(position, len(lines)) if pattern.fullmatch(lines[at].strip())),
            None,
        )
        if found is None:
            missing.append(expected)
        else:
            position = found + 1
    return missing


def tail(output, count=30):
    return "\n".join(output.splitlines()[-count:])


@pytest.mark.parametrize(
    "page",
    [page for page in PAGES if any(block.runnable for block in doc_pages.blocks(page))],
    ids=page_id,
)
def test_runnable_examples_run_as_written(page, reader_folder):
    folder, environment = reader_folder
    failures = []
    last_run = None
    for block in doc_pages.blocks(page):
        if block.runnable:
            last_run = run_block(block, folder, environment)
            if last_run.returncode != block.expected_exit:
                failures.append(
                    f"{block.where}: exit {last_run.returncode}, documented "
                    f"{block.expected_exit}\n{block.text}--- output:\n{tail(last_run.stdout)}"
                )
        elif doc_pages.OUTPUT in block.marks and last_run is not None:
            missing = missing_lines(block.text, last_run.stdout)
            if missing:
                failures.append(
                    f"{block.where}: output lacks\n" + "\n".join(missing)
                    + f"\n--- output:\n{tail(last_run.stdout)}"
                )
        if not block.runnable and doc_pages.OUTPUT not in block.marks:
            last_run = None
    assert not failures, "\n\n".join(failures)
