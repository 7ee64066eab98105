"""The README reaches every page of the manual, and every link between the pages lands: on a
file that exists and, where it names one, on a heading of that page."""

import pathlib
import re
import urllib.parse

import pytest

import doc_pages

SOURCE = pathlib.Path(__file__).resolve().parents[2]
PAGES = doc_pages.pages(SOURCE)
LINK = re.compile(r"!?\[[^\]]*\]\((?P<target>[^)\s]+)\)")
HEADING = re.compile(r"^#{1,6}\s+(?P<title>.+?)\s*#*\s*$")


def prose(page):
    """The page without its fenced blocks and inline code, where brackets are no links."""
    lines = page.read_text(encoding="utf-8").split("\n")
    for block in doc_pages.blocks(page):
        end = block.line + block.text.count("\n")
        lines[block.line - 1 : end + 1] = [""] * (end - block.line + 2)
    return re.sub(r"`[^`]*`", "", "\n".join(lines))


def anchors(page):
    """The anchors GitHub gives the page's headings: lower case, punctuation dropped, spaces
    made hyphens, a repeated one numbered."""
    seen = {}
    for line in prose(page).split("\n"):
        match = HEADING.match(line)
        if match:
            slug = re.sub(r"[^\w\- ]", "", match["title"].lower()).replace(" ", "-")
            seen[slug] = seen.get(slug, -1) + 1
            yield slug if seen[slug] == 0 else f"{slug}-{seen[slug]}"


def local_links(page):
    for match in LINK.finditer(prose(page)):
        target = match["target"]
        if not urllib.parse.urlparse(target).scheme:
            yield target


def test_the_readme_links_every_page_of_the_manual():
    readme = SOURCE / "README.md"
    linked = {(readme.parent / link.partition("#")[0]).resolve() for link in local_links(readme)}
    unlinked = [page.name for page in PAGES[1:] if page.resolve() not in linked]
    assert not unlinked


@pytest.mark.parametrize("page", PAGES, ids=lambda page: page.name)
def test_every_link_lands(page):
    broken = []
    for link in local_links(page):
        path, _, anchor = link.partition("#")
        target = (page.parent / path).resolve() if path else page
        if not target.exists():
            broken.append(link)
        elif anchor and target.suffix == ".md" and anchor not in set(anchors(target)):
            broken.append(link)
    assert not broken
