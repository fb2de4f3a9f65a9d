#!/usr/bin/env python3
"""Measures the game's balance with many headless battles run side by side.

  tools/balance.py [--bulwark PATH] [--jobs N] [--seeds N] [--columns mix,...] [--out FILE] [parts...]

Parts (all by default):
  campaign  three seeded campaigns of 40 stages: win rate by 4-stage band, stages reached,
            level-up picks
  fields    the eight fields at one fixed opponent strength and army level
  kinds     armies of one soldier kind against the full mix, by stage band
  kindfields  the same by field at the fixed strength (not in the default set)

Every battle runs in a data directory of its own, so the runs never share a store.
"""
import argparse
import collections
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_BULWARK = os.path.join(HERE, "..", "build", "release", "src", "app", "bulwark")
KIND_NAMES = ["rifleman", "shotgunner", "commander", "marksman", "flamethrower"]


def sim(bulwark, args):
    """Runs one `bulwark sim` in a fresh data directory; returns its JSON lines."""
    with tempfile.TemporaryDirectory(prefix="balance-") as d:
        env = dict(os.environ, BULWARK_LOG="warn")
        run = subprocess.run([bulwark, "--data-dir", d, "sim", "--json"] + args, capture_output=True, text=True,
                             env=env)
        if run.returncode != 0:
            raise RuntimeError("bulwark sim %s failed: %s" % (" ".join(args), run.stderr.strip()))
        return [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]


FIRST_SEED = [1]


def seed_range(n):
    return range(FIRST_SEED[0], FIRST_SEED[0] + n)


def band_of(stage):
    first = (stage - 1) // 4 * 4 + 1
    return "%d-%d" % (first, first + 3)


def rate(wins, total):
    return "%3d%% (%d/%d)" % (round(100.0 * wins / total), wins, total) if total else "   - "


def pct(wins, total):
    return "%d%%" % round(100.0 * wins / total) if wins is not None else "-"


def count(wins, total):
    return "%d%% (%d/%d)" % (round(100.0 * wins / total), wins, total) if wins is not None else "-"


def column_kinds(columns):
    """The armies to play: -1 is the mix, 0..4 a single kind; the rest of the table stays empty."""
    names = ["mix"] + KIND_NAMES
    return [k - 1 for k, n in enumerate(names) if columns is None or n in columns]


def leaders(wins):
    """The kinds that share the most wins; none when every kind has them."""
    if None in wins:
        return "-"
    top = max(wins)
    names = [KIND_NAMES[k] for k, w in enumerate(wins) if w == top]
    return ", ".join(names) if len(names) < len(wins) else "(all tie)"


def campaign(pool, bulwark, seeds, out):
    jobs = [pool.submit(sim, bulwark, ["--campaign", "--stages", "40", "--seed", str(s)]) for s in seed_range(seeds)]
    results = [job.result() for job in jobs]
    campaign_table(results, out)
    if seeds > 3:
        # The first three seeds alone: the short campaign that `campaign` plays by default.
        campaign_table(results[:3], out)


def largest_rise(bands):
    """How far a band falls below the best later band: the saw in the curve."""
    rates = [100.0 * w / n for w, n in bands.values()]
    return max([max(rates[i + 1:]) - r for i, r in enumerate(rates[:-1])] + [0.0])


def campaign_table(results, out):
    bands = collections.OrderedDict()
    picks = collections.Counter()
    reached = []
    levels_at = collections.defaultdict(list)
    for lines in results:
        for line in lines:
            if "summary" in line:
                reached.append(line["summary"]["reached"])
                continue
            b = bands.setdefault(band_of(line["stage"]), [0, 0])
            b[0] += line["result"] == "victory"
            b[1] += 1
            for k, v in line["picks"].items():
                picks[k] += v
            levels_at[band_of(line["stage"])].append(line["levels"])
    out("## Campaign, %d seeds from %d: stages reached %s" % (len(results), FIRST_SEED[0],
                                                            ", ".join(str(r) for r in reached)))
    out("| band | win rate | mean soldier levels | mean skill levels |")
    out("|---|---|---|---|")
    for band, (w, n) in bands.items():
        ls = levels_at[band]
        mean = lambda key: "/".join("%.1f" % (sum(l[key][i] for l in ls) / len(ls)) for i in range(5))
        out("| %s | %s | %s | %s |" % (band, rate(w, n), mean("soldier"), mean("skill")))
    total = sum(picks.values())
    early = [bands[b] for b in ("1-4", "5-8") if b in bands]
    out("")
    out("Largest rise to a later band: %.1f points; stages 1-8: %s" %
        (largest_rise(bands), rate(sum(w for w, _ in early), sum(n for _, n in early)).strip()))
    out("Level-up picks: " + ", ".join("%s %d (%s)" % (k, picks[k], rate(picks[k], total).split("%")[0].strip() + "%")
                                       for k in ("soldier", "skill", "money")))
    out("")


def fields(pool, bulwark, seeds, out, stage, level):
    jobs = {}
    for f in range(1, 9):
        jobs[f] = [pool.submit(sim, bulwark, ["--stage", str(stage), "--field", str(f), "--card-level", str(level),
                                              "--seed", str(s)]) for s in seed_range(seeds)]
    out("## Fields at stage %d strength, army cards at level %d, %d seeds" % (stage, level, seeds))
    out("| field | win rate | mean clock |")
    out("|---|---|---|")
    for f, js in jobs.items():
        lines = [j.result()[0] for j in js]
        w = sum(l["result"] == "victory" for l in lines)
        out("| %d | %s | %.0f s |" % (f, rate(w, len(lines)), sum(l["clock"] for l in lines) / len(lines)))
    out("")


def kinds(pool, bulwark, seeds, out, bands, columns):
    jobs = {}
    for first, level in bands:
        for kind in column_kinds(columns):
            args = ["--card-level", str(level)] + (["--only-kind", str(kind)] if kind >= 0 else [])
            jobs[(first, kind)] = [pool.submit(sim, bulwark, ["--stage", str(first + s % 4), "--seed", str(s)] + args)
                                   for s in seed_range(seeds)]
    out("## Single-kind armies by band (stages of the band in turn, every field), %d battles each" % seeds)
    out("| band (card level) | mix | " + " | ".join(KIND_NAMES) + " | best single |")
    out("|---" * 8 + "|")
    early, early_bands = [0] * 6, 0
    for first, level in bands:
        wins = [wins_of(jobs.get((first, kind))) for kind in [-1, 0, 1, 2, 3, 4]]
        out("| %d-%d (%d) | %s | %s |" % (first, first + 3, level, " | ".join(pct(w, seeds) for w in wins),
                                          leaders(wins[1:])))
        if first <= 29:
            early = [None if e is None or w is None else e + w for e, w in zip(early, wins)]
            early_bands += 1
    if early_bands:
        out("| all bands to 29-32 | %s | %s |" % (" | ".join(count(w, seeds * early_bands) for w in early),
                                                 leaders(early[1:])))
    out("")


def wins_of(js):
    return sum(j.result()[0]["result"] == "victory" for j in js) if js else None


def kind_fields(pool, bulwark, seeds, out, stage, level, columns):
    jobs = {}
    for f in range(1, 9):
        for kind in column_kinds(columns):
            args = ["--stage", str(stage), "--field", str(f), "--card-level", str(level)]
            args += ["--only-kind", str(kind)] if kind >= 0 else []
            jobs[(f, kind)] = [pool.submit(sim, bulwark, args + ["--seed", str(s)]) for s in seed_range(seeds)]
    out("## Single-kind armies by field at stage %d strength, army cards at level %d, %d battles each" %
        (stage, level, seeds))
    out("| field | mix | " + " | ".join(KIND_NAMES) + " | best single |")
    out("|---" * 8 + "|")
    for f in range(1, 9):
        wins = [wins_of(jobs.get((f, kind))) for kind in [-1, 0, 1, 2, 3, 4]]
        out("| %d | %s | %s |" % (f, " | ".join(pct(w, seeds) for w in wins), leaders(wins[1:])))
    out("")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("parts", nargs="*", default=["campaign", "fields", "kinds"])
    p.add_argument("--bulwark", default=DEFAULT_BULWARK)
    p.add_argument("--jobs", type=int, default=6, help="battles at once")
    p.add_argument("--seeds", type=int, default=3, help="campaigns to play")
    p.add_argument("--battles", type=int, default=24, help="battles per cell of the field and kind tables")
    p.add_argument("--field-stage", type=int, default=16)
    p.add_argument("--field-level", type=int, default=3)
    p.add_argument("--first-seed", type=int, default=1, help="a second sample: seeds from this one on")
    p.add_argument("--columns", help="armies of the kind tables to play, e.g. mix,flamethrower (all by default)")
    p.add_argument("--out", help="also write the tables to this file")
    a = p.parse_args()
    text = []
    FIRST_SEED[0] = a.first_seed
    columns = a.columns.split(",") if a.columns else None

    def out(line):
        print(line)
        sys.stdout.flush()
        text.append(line)

    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        if "campaign" in a.parts:
            campaign(pool, a.bulwark, a.seeds, out)
        if "fields" in a.parts:
            fields(pool, a.bulwark, a.battles, out, a.field_stage, a.field_level)
        if "kindfields" in a.parts:
            kind_fields(pool, a.bulwark, a.battles, out, a.field_stage, a.field_level, columns)
        if "kinds" in a.parts:
            # Card levels about what a campaign has by then.
            kinds(pool, a.bulwark, a.battles, out, [(1, 1), (5, 2), (9, 2), (13, 2), (17, 3), (21, 3), (25, 3),
                                                    (29, 3), (33, 4), (37, 4)], columns)
    if a.out:
        with open(a.out, "w") as f:
            f.write("\n".join(text) + "\n")


if __name__ == "__main__":
    main()
