#!/usr/bin/env python3
"""Writes the batch benchmark's input: LINES hits as JSON Lines, the same file
for the same arguments.

Each line is a hit as people write them: a fighter picked on about two lines
in three, a random subset of the fields typed (numbers sometimes as JSON
numbers, sometimes as strings, in any key order, now and then with spaces
after the colons and commas), every radio group set now and then, and about
one line in a hundred in error (a typo in a number box, an unknown key or
choice, a broken line).

usage: make_batch_mix.py LINES [SEED] > mix.jsonl
"""

import random
import re
import sys

FIGHTERS = ["Mario", "Fox", "DK", "Samus", "Luigi", "Link", "Yoshi", "Falcon",
            "Kirby", "Pikachu", "JigglyPuff", "Ness"]
RADIOS = {
    "staleness": ["fresh", "lv1", "lv2", "lv3", "stale"],
    "spiking": ["off", "ground", "air"],
    "end_of_loop": ["hitstun", "velocity"],
    "state": ["standing", "crouching", "laying"],
    "effect": ["other", "electric"],
}


def number_box(rng, low, high):
    return str(rng.randint(low, high))


def decimal(rng, choices, low, high, places):
    if rng.random() < 0.6:
        return rng.choice(choices)
    text = f"{rng.uniform(low, high):.{places}f}".rstrip("0").rstrip(".")
    return text if text not in ("", "-") else "0"


FIELDS = {
    "damage": lambda r: number_box(r, 1, 30),
    "health": lambda r: number_box(r, 0, 200),
    "base_kb": lambda r: number_box(r, 0, 100),
    "kb_scale": lambda r: number_box(r, 0, 150),
    "weight": lambda r: decimal(r, ["1", ".83", ".92", "1.19", "1.3"], 0.5, 1.5, 2),
    "angle": lambda r: decimal(r, ["45", "30", "60", "90", "-45", "-80", "361", "0"],
                               -180, 360, 1),
    "fall_accel": lambda r: decimal(r, ["2.4", "3", "1.9", "4"], 1, 5, 1),
    "max_fall_speed": lambda r: decimal(r, ["44", "56", "60", "38"], 30, 70, 0),
    "fixed_kb": lambda r: number_box(r, 0, 120) if r.random() < 0.3 else "0",
    "atk_handicap": lambda r: number_box(r, 1, 40),
    "def_handicap": lambda r: number_box(r, 1, 40),
    "combo_delay": lambda r: number_box(r, 0, 60),
}
# How often people type each field.
TYPED = {"damage": 0.95, "health": 0.9, "base_kb": 0.85, "kb_scale": 0.85, "angle": 0.8,
         "weight": 0.1, "fall_accel": 0.1, "max_fall_speed": 0.1, "fixed_kb": 0.1,
         "atk_handicap": 0.15, "def_handicap": 0.15, "combo_delay": 0.15}
JSON_NUMBER = re.compile(r"-?(0|[1-9][0-9]*)(\.[0-9]+)?")
ERRORS = ['{"damage":"12a","health":50}', '{"speed":3,"damage":12}',
          '{"damage":12,"staleness":"old"}', '{"damage":12,"health":', '{"fighter":"Bowser"}']


def value_text(rng, value):
    """The text as a JSON number where it is one, on some lines."""
    if JSON_NUMBER.fullmatch(value) and rng.random() < 0.6:
        return value
    return '"' + value + '"'


def hit_line(rng):
    if rng.random() < 0.01:
        return rng.choice(ERRORS)
    items = []
    if rng.random() < 0.65:
        items.append(("fighter", '"' + rng.choice(FIGHTERS) + '"'))
    for key, share in TYPED.items():
        if rng.random() < share:
            items.append((key, value_text(rng, FIELDS[key](rng))))
    for key, choices in RADIOS.items():
        if rng.random() < 0.35:
            items.append((key, '"' + rng.choice(choices) + '"'))
    rng.shuffle(items)
    colon, comma = (": ", ", ") if rng.random() < 0.25 else (":", ",")
    return "{" + comma.join(f'"{key}"{colon}{value}' for key, value in items) + "}"


def main():
    lines = int(sys.argv[1])
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 10)
    out = sys.stdout
    for _ in range(lines):
        out.write(hit_line(rng) + "\n")


if __name__ == "__main__":
    main()
