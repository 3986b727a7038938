#!/usr/bin/env python3
"""Difficulty curve of the towers, measured with the autoplay bot.

For every level and bot skill it plays the level headless, one attempt per run (a fresh
player each time, seeded), until the bot wins it or the attempts run out, and prints a
Markdown table: the win rate of the attempts, the mean frames of an attempt, and the mean
number of fails before the level was won (a level never won counts all its attempts).

    difficulty_table.py --binary build/release/ringfall --levels 1-60 --skills 0.5,0.7,0.85
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile


def parse_levels(text):
    lo, _, hi = text.partition("-")
    return list(range(int(lo), int(hi or lo) + 1))


def attempt(binary, level, skill, seed, workdir):
    """One run: level `level` (1-based) from a fresh data folder; returns its level record."""
    data = os.path.join(workdir, f"d-{level}-{skill}-{seed}")
    report = data + ".json"
    cmd = [binary, "--headless", "--quiet", "--autoplay", "--level", str(level), "--levels", "1",
           "--bot-skill", str(skill), "--seed", str(seed), "--data-dir", data, "--report", report]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(report) as f:
        levels = json.load(f).get("levels", [])
    return levels[0] if levels else {"outcome": "unfinished", "frames": 0}


def measure(binary, level, skill, base_seed, attempts, workdir):
    """Attempts until a win or `attempts` runs; returns (wins, runs, frames, fails before the win)."""
    frames, fails = [], 0
    for i in range(attempts):
        rec = attempt(binary, level, skill, base_seed + level * 1000 + i, workdir)
        frames.append(rec.get("frames", 0))
        if rec.get("outcome") == "win":
            return 1, i + 1, frames, fails
        fails += 1
    return 0, attempts, frames, fails


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default="build/release/ringfall")
    ap.add_argument("--levels", default="1-60", help="1-based range, e.g. 1-60")
    ap.add_argument("--skills", default="0.5,0.7,0.85,1.0")
    ap.add_argument("--attempts", type=int, default=5, help="attempts per level before giving up")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 4)
    ap.add_argument("--json", help="also write the raw figures here")
    args = ap.parse_args()

    levels = parse_levels(args.levels)
    skills = [float(s) for s in args.skills.split(",")]
    results = {}
    with tempfile.TemporaryDirectory(prefix="ringfall-difficulty-") as workdir:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = {pool.submit(measure, args.binary, lv, sk, args.seed, args.attempts, workdir): (lv, sk)
                       for lv in levels for sk in skills}
            for fut in concurrent.futures.as_completed(futures):
                results[futures[fut]] = fut.result()

    head = "| level | " + " | ".join(f"win rate @{s:g} | mean frames @{s:g} | fails/level @{s:g}" for s in skills) + " |"
    print(head)
    print("|" + "---|" * (1 + 3 * len(skills)))
    totals = {s: [0, 0, 0, 0] for s in skills}  # wins, runs, frames, fails
    for lv in levels:
        cells = []
        for s in skills:
            wins, runs, frames, fails = results[(lv, s)]
            t = totals[s]
            t[0] += wins
            t[1] += runs
            t[2] += sum(frames)
            t[3] += fails
            cells.append(f"{wins / runs:.2f} | {sum(frames) / runs:.0f} | {fails}")
        print(f"| {lv} | " + " | ".join(cells) + " |")
    cells = []
    for s in skills:
        wins, runs, frames, fails = totals[s]
        cells.append(f"{wins / max(runs, 1):.2f} | {frames / max(runs, 1):.0f} | {fails / len(levels):.2f}")
    print("| all | " + " | ".join(cells) + " |")
    if args.json:
        with open(args.json, "w") as f:
            json.dump({f"{lv}@{s}": {"wins": r[0], "runs": r[1], "frames": r[2], "fails": r[3]}
                       for (lv, s), r in results.items()}, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
