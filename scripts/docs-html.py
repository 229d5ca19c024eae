#!/usr/bin/env python3
"""Writes the user's documentation as one HTML page, for Windows, where a
Markdown file opens in nothing: the user's guide, how the formats cut
text, the measures and the result files, from docs/*.md, with a table of
contents.

    python3 scripts/docs-html.py OUT.html
"""
import html
import pathlib
import re
import sys

import markdown

ROOT = pathlib.Path(__file__).resolve().parent.parent
PAGES = ["guide.md", "tokenization.md", "measures.md", "file-formats.md"]
STYLE = """body { font-family: Segoe UI, sans-serif; max-width: 60em; margin: 2em auto; padding: 0 1em; line-height: 1.45 }
table { border-collapse: collapse; margin: 1em 0 } td, th { border: 1px solid #bbb; padding: .25em .5em; vertical-align: top }
code { background: #f3f3f3; padding: 0 .2em } pre { background: #f3f3f3; padding: .5em; overflow-x: auto }
h1 { border-top: 2px solid #ccc; padding-top: 1em }"""


def main():
    version = re.search(r"project\(Lexaret VERSION ([0-9.]+)", (ROOT / "CMakeLists.txt").read_text()).group(1)
    parts = []
    for page in PAGES:
        text = (ROOT / "docs" / page).read_text(encoding="utf-8")
        # Links between the pages lead within this one; the pictures and the
        # pages left out are not beside it: their words stay, without a link.
        text = re.sub(r"!\[[^]]*\]\([^)]*\.png\)\n?", "", text)
        text = re.sub(r"\[([^]]*)\]\(([a-z-]+)\.md(#[^)]*)?\)",
                      lambda m: f"[{m.group(1)}](#{m.group(2)})" if m.group(2) + ".md" in PAGES else m.group(1), text)
        text = re.sub(r"\[([^]]*)\]\(figures/[^)]*\)", lambda m: m.group(1), text)
        body = markdown.markdown(text, extensions=["tables", "fenced_code", "toc"])
        parts.append(f'<section id="{page[:-3]}">\n{body}\n</section>')
    contents = "".join(f'<li><a href="#{p[:-3]}">{html.escape(p[:-3].replace("-", " ").capitalize())}</a></li>'
                       for p in PAGES)
    page = (f'<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8">\n'
            f'<title>Lexaret {version} documentation</title>\n<style>{STYLE}</style></head>\n<body>\n'
            f'<p>Lexaret {version}: the user\'s guide, and the documentation of the formats, the measures and '
            f'the result files.</p>\n<ul>{contents}</ul>\n'
            + "\n".join(parts) + "\n</body></html>\n")
    pathlib.Path(sys.argv[1]).write_text(page, encoding="utf-8")


main()
