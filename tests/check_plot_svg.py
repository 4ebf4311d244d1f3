#!/usr/bin/env python3
"""Checks quorvane-cli --plot: the SVG parses as XML, holds one frame marker
per frame of --path, the launch and the end of the flight, and labels the
final distances exactly as the path's last row gives them."""
import json
import os
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"

HITS = {
    "dk": ["--fighter", "DK", "--damage", "12", "--health", "50", "--base-kb", "20",
           "--kb-scale", "100", "--angle", "45"],
    "air": ["--damage", "12", "--health", "50", "--base-kb", "20", "--kb-scale", "100",
            "--angle", "-45", "--spiking", "air", "--end-of-loop", "velocity"],
    "straight-up": ["--damage", "12", "--health", "50", "--base-kb", "20", "--kb-scale", "100",
                    "--angle", "90", "--fixed-kb", "50", "--end-of-loop", "velocity"],
    "no-frame": ["--damage", "13", "--kb-scale", "10", "--staleness", "stale",
                 "--spiking", "ground", "--angle", "-80"],
    "long": ["--damage", "12", "--base-kb", "20", "--kb-scale", "100", "--angle", "-45",
             "--spiking", "air", "--combo-delay", "100005"],
}


def check(cli, folder, name, hit):
    svg_file = os.path.join(folder, name + ".svg")
    run = subprocess.run([cli, *hit, "--path", "--json", "--plot", svg_file],
                         capture_output=True, text=True, check=True)
    rows = [json.loads(line) for line in run.stdout.splitlines()]
    frames = [row for row in rows if "frame" in row and row["frame"] > 0]
    gaps = [row for row in rows if "frames_not_listed" in row]
    last = rows[-1]

    root = ET.parse(svg_file).getroot()  # raises on malformed XML
    assert root.tag == SVG + "svg", root.tag

    def of_class(tag, cls):
        return [e for e in root.iter(SVG + tag) if e.get("class") == cls]

    markers = of_class("circle", "frame")
    assert len(markers) == len(frames), (name, len(markers), len(frames))
    marked = [int(m.find(SVG + "title").text.split()[1]) for m in markers]
    assert marked == [row["frame"] for row in frames], name
    assert len(of_class("rect", "launch")) == 1, name
    assert len(of_class("circle", "end")) == 1, name
    ends = "".join("".join(e.itertext()) for e in of_class("text", "end-label"))
    for key in ("x_distance", "y_distance"):
        assert last[key] in ends, (name, key, last[key], ends)
    notes = " ".join("".join(e.itertext()) for e in of_class("text", "note"))
    assert ("not drawn" in notes) == bool(gaps), (name, notes)
    titles = " ".join("".join(e.itertext()) for e in of_class("text", "axis-title"))
    assert ("distance fallen" in titles) == ("air" in hit), (name, titles)
    assert "units of distance" in titles, titles
    return len(markers)


def main():
    cli, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    for name, hit in HITS.items():
        print(name, check(cli, folder, name, hit), "markers")


if __name__ == "__main__":
    main()
