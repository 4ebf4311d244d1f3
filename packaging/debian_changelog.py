"""Writes CHANGELOG.md's releases as a Debian changelog, newest first as there.

One entry per "## [VERSION] - YYYY-MM-DD" heading; under it each "### Kind" is
a starred line and each list item a dashed one, wrapped to 80 columns. The
Unreleased section is in no package yet and is left out.

    debian_changelog.py CHANGELOG.md OUTPUT PACKAGE "Name <address>"
"""
import email.utils
import re
import sys
import textwrap
from datetime import datetime, timezone

RELEASE = re.compile(r"^## \[([^]]+)\] - (\d{4}-\d{2}-\d{2})$")


def entries(lines, package, maintainer):
    out = []
    trailer = None
    item = None

    def finish_item():
        nonlocal item
        if item is not None:
            out.extend(textwrap.wrap(item, 78, initial_indent="    - ", subsequent_indent="      ",
                                     break_long_words=False, break_on_hyphens=False))
            item = None

    def finish_entry():
        nonlocal trailer
        finish_item()
        if trailer is not None:
            out.extend(["", trailer, ""])
        trailer = None

    for line in lines:
        release = RELEASE.match(line)
        if release:
            finish_entry()
            version, day = release.groups()
            date = datetime.strptime(day, "%Y-%m-%d").replace(tzinfo=timezone.utc)
            out.extend([f"{package} ({version}) unstable; urgency=medium", ""])
            trailer = f" -- {maintainer}  {email.utils.format_datetime(date)}"
        elif line.startswith("## "):
            finish_entry()
        elif trailer is None:
            continue
        elif line.startswith("### "):
            finish_item()
            out.append(f"  * {line[4:].strip()}:")
        elif line.startswith("- "):
            finish_item()
            item = line[2:].strip()
        elif line.startswith(" ") and item is not None:
            item += " " + line.strip()
    finish_entry()
    return out


def main():
    source, output, package, maintainer = sys.argv[1:]
    with open(source, encoding="utf-8") as f:
        lines = f.read().splitlines()
    out = entries(lines, package, maintainer)
    if not out:
        sys.exit(f"{source} names no release")
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(out[:-1]) + "\n")


main()
