"""Tidies the manual page help2man makes from quorvane-cli --help, in place.

--help starts with the version line, which the page's header and footer
already carry: it is left out of DESCRIPTION. Its examples are command lines,
some continued with a backslash: EXAMPLES shows them line for line, the
continued lines indented, where help2man would fill them into paragraphs.

    tidy_cli_manual.py PAGE "quorvane-cli VERSION"
"""
import sys


def roff_text(text):
    return text.replace("\\", "\\e").replace("-", "\\-")


def tidy(lines, version_line):
    out = []
    section = None
    continued = False
    for line in lines:
        if line.startswith(".SH "):
            if section == "EXAMPLES":
                out.append(".fi")
            section = line[4:].strip('"')
            out.append(line)
            if section == "EXAMPLES":
                out.append(".nf")
            continue
        if section == "DESCRIPTION" and line == roff_text(version_line):
            continue
        if section == "EXAMPLES":
            if line == ".IP":
                continue
            out.append(("    " if continued else "") + line)
            continued = line.endswith("\\e")
            continue
        out.append(line)
    if section == "EXAMPLES":
        out.append(".fi")
    return out


def main():
    page, version_line = sys.argv[1:]
    with open(page, encoding="utf-8") as f:
        lines = f.read().splitlines()
    with open(page, "w", encoding="utf-8") as f:
        f.write("\n".join(tidy(lines, version_line)) + "\n")


main()
