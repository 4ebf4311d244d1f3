#!/usr/bin/env python3
"""Writes batch_corpus.jsonl: hits people type and hits at the edges of what
the fields take, from a fixed seed, so that every build's answers can be held
to one file of expected answers (batch_corpus.expected, written by the Linux
build's quorvane-cli --batch)."""
import json
import random
import sys

rng = random.Random(20261225)

FIGHTERS = ["Mario", "Fox", "DK", "Samus", "Luigi", "Link", "Yoshi", "Falcon", "Kirby",
            "Pikachu", "JigglyPuff", "Ness"]
RADIOS = {"staleness": ["fresh", "lv1", "lv2", "lv3", "stale"],
          "spiking": ["off", "ground", "air"], "end_of_loop": ["hitstun", "velocity"],
          "state": ["standing", "crouching", "laying"], "effect": ["other", "electric"]}
NUMBER_BOXES = ["damage", "health", "base_kb", "kb_scale", "fixed_kb", "atk_handicap",
                "def_handicap", "combo_delay"]
TEXT_BOXES = ["weight", "angle", "fall_accel", "max_fall_speed"]


def number_text(key):
    pick = rng.random()
    if key == "combo_delay" and pick < 0.9:
        return str(rng.choice([0, 1, 2, 10, 30, 100]))
    if pick < 0.75:
        return str(rng.randint(0, {"damage": 60, "health": 300, "base_kb": 120, "kb_scale": 200,
                                   "fixed_kb": 0, "atk_handicap": 40, "def_handicap": 40,
                                   "combo_delay": 30}[key]))
    if pick < 0.9:
        return str(rng.choice([0, 1, 9, 40, 41, 255, 256, 65535, 999999, 2147483647, 2147483648,
                               4294967295, 4294967296]))
    return rng.choice(["", "007", "99999999999999999999", "000000000000000000004294967295"])


def decimal_text():
    pick = rng.random()
    if pick < 0.5:
        return f"{rng.uniform(-360, 360):.{rng.randint(0, 6)}f}"
    if pick < 0.8:
        return rng.choice(["0", "-0", ".5", "-.0000000001", "1e3", "1.", "-", ".", "", "12abc",
                           "3.4028236e38", "0.000000000000000000000000000000000000000000001",
                           "180", "-180", "270", "90", "-90", "45", "0.00001612349", "1.7976931"])
    digits = rng.randint(1, 13)
    text = "".join(rng.choice("0123456789") for _ in range(digits))
    cut = rng.randint(0, digits)
    return ("-" if rng.random() < 0.4 else "") + text[:cut] + "." + text[cut:]


def long_flight():
    """A "0 Hitstun" flight as long as a Combo Delay makes one, with the fall
    values and angles whose flights the fast loops work hardest on."""
    return {"damage": str(rng.randint(1, 60)), "health": str(rng.randint(0, 200)),
            "base_kb": str(rng.randint(0, 100)), "kb_scale": str(rng.randint(1, 150)),
            "combo_delay": "2147483647", "spiking": rng.choice(["air", "off"]),
            "angle": rng.choice(["-0.00001", "0.0003", "-45", "45", "-.0000000001", "180",
                                 "269.68372", "1e-7", f"{rng.uniform(-1, 1):.6f}"]),
            "fall_accel": rng.choice(["2.4", "0.0003", "0.00001", "0.001", "-0.000000001",
                                      f"{rng.uniform(0, 0.01):.7f}"]),
            "max_fall_speed": rng.choice(["44", "-1", "-2", "-44", "-0.3",
                                          f"{rng.uniform(-50, 50):.3f}"])}


def hit():
    if rng.random() < 0.05:
        return long_flight()
    line = {}
    if rng.random() < 0.6:
        line["fighter"] = rng.choice(FIGHTERS)
    for key in NUMBER_BOXES:
        if rng.random() < 0.7:
            line[key] = number_text(key)
    for key in TEXT_BOXES:
        if rng.random() < (0.9 if key == "angle" else 0.3):
            line[key] = decimal_text()
    for key, choices in RADIOS.items():
        if rng.random() < 0.4:
            line[key] = rng.choice(choices)
    return line


count = int(sys.argv[1]) if len(sys.argv) > 1 else 2000
for _ in range(count):
    print(json.dumps(hit(), separators=(",", ":")))
