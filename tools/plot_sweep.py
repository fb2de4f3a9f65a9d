#!/usr/bin/env python3
"""Draws a balance sweep: python3 tools/plot_sweep.py DIR

Reads DIR/summary.csv and DIR/battles.csv written by `bulwark sweep` and writes
DIR/winrate.png (the win rate with its 95 % interval, and the mean battle clock, by stage)
and DIR/kinds.png (enemies killed per 100 money spent, by kind and stage band).
"""
import csv
import json
import math
import os
import sys

try:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    sys.exit("plot_sweep: needs matplotlib (Debian: apt-get install python3-matplotlib; "
             "scripts/install-deps.sh installs it)")

KINDS = 5
BANDS = 4  # stage bands at most


def read_rows(path):
    try:
        with open(path, newline="") as f:
            return list(csv.DictReader(f))
    except OSError as e:
        sys.exit(f"plot_sweep: cannot read {path}: {e.strerror}")


def number(row, key, path):
    try:
        return float(row[key])
    except (KeyError, TypeError, ValueError):
        sys.exit(f"plot_sweep: {path}: a row without a number in column {key!r}")


def kind_names():
    """Names of the soldier and skill kinds from the game's data, else numbers."""
    here = os.path.dirname(os.path.abspath(__file__))
    data = os.environ.get("BULWARK_DATA") or os.path.join(here, "..", "data")
    try:
        with open(os.path.join(data, "army_cards.json")) as f:
            cards = json.load(f)
        return ([c["name"] for c in cards["soldiers"]][:KINDS], [c["name"] for c in cards["skills"]][:KINDS])
    except (OSError, KeyError, ValueError):
        return ([f"soldier {k}" for k in range(KINDS)], [f"skill {k}" for k in range(KINDS)])


def plot_winrate(directory):
    path = os.path.join(directory, "summary.csv")
    rows = read_rows(path)
    if not rows:
        sys.exit(f"plot_sweep: {path} has no stages")
    stage = [number(r, "stage", path) for r in rows]
    rate = [number(r, "win_rate", path) * 100 for r in rows]
    low = [number(r, "win_rate_low", path) * 100 for r in rows]
    high = [number(r, "win_rate_high", path) * 100 for r in rows]
    clock = [number(r, "mean_clock", path) for r in rows]
    battles = sum(int(number(r, "battles", path)) for r in rows)

    fig, ax = plt.subplots(figsize=(10, 5.5))
    ax.fill_between(stage, low, high, color="tab:blue", alpha=0.2, label="95 % interval")
    ax.plot(stage, rate, "o-", color="tab:blue", label="win rate")
    ax.set_ylim(-2, 102)
    ax.set_xlabel("stage")
    ax.set_ylabel("win rate (%)", color="tab:blue")
    ax.grid(alpha=0.3)
    right = ax.twinx()
    right.plot(stage, clock, "s--", color="tab:orange", label="mean clock")
    right.set_ylabel("mean battle clock (s)", color="tab:orange")
    right.set_ylim(0, max(clock) * 1.15 + 1)
    lines = ax.get_legend_handles_labels()
    more = right.get_legend_handles_labels()
    ax.legend(lines[0] + more[0], lines[1] + more[1], loc="lower left")
    ax.set_title(f"Win rate and battle length by stage ({battles} battles)")
    fig.tight_layout()
    out = os.path.join(directory, "winrate.png")
    fig.savefig(out, dpi=100)
    plt.close(fig)
    return out


def bands_of(stages):
    first, last = min(stages), max(stages)
    width = max(1, math.ceil((last - first + 1) / BANDS))
    bands = []
    a = first
    while a <= last:
        bands.append((a, min(last, a + width - 1)))
        a += width
    return bands


def plot_kinds(directory):
    path = os.path.join(directory, "battles.csv")
    rows = read_rows(path)
    if not rows:
        sys.exit(f"plot_sweep: {path} has no battles")
    stages = [int(number(r, "stage", path)) for r in rows]
    bands = bands_of(stages)
    soldier_names, skill_names = kind_names()

    fig, axes = plt.subplots(1, 2, figsize=(12, 5.5), sharey=True)
    for ax, what, names in ((axes[0], "soldier", soldier_names), (axes[1], "skill", skill_names)):
        width = 0.8 / len(bands)
        for b, (a, z) in enumerate(bands):
            inside = [r for r, s in zip(rows, stages) if a <= s <= z]
            values = []
            for k in range(KINDS):
                kills = sum(number(r, f"kills_by_{what}_{k}", path) for r in inside)
                spent = sum(number(r, f"spent_{what}_{k}", path) for r in inside)
                values.append(100.0 * kills / spent if spent > 0 else 0.0)
            label = f"stage {a}" if a == z else f"stages {a}-{z}"
            ax.bar([k + (b - (len(bands) - 1) / 2) * width for k in range(KINDS)], values, width, label=label)
        ax.set_xticks(range(KINDS))
        ax.set_xticklabels(names, rotation=20)
        ax.set_title(f"{what.capitalize()}s: enemies killed per 100 money spent")
        ax.grid(axis="y", alpha=0.3)
    axes[0].set_ylabel("kills per 100 money")
    axes[0].legend()
    fig.tight_layout()
    out = os.path.join(directory, "kinds.png")
    fig.savefig(out, dpi=100)
    plt.close(fig)
    return out


def main(argv):
    if len(argv) != 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(argv) == 2 else 2
    directory = argv[1]
    for out in (plot_winrate(directory), plot_kinds(directory)):
        print(f"plot_sweep: wrote {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
