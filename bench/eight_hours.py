#!/usr/bin/env python3
"""The eight-hour pacing figures of the shop, from a real greedy sweep.

Plays `smithyard sweep --seeds 1..50 --minutes 480` (or reads a sweep folder made before with --from) and
prints, as medians over the seeds, what the shop's growth is meant to give a player:

  - purchases in each hour 1 to 8 (the target: at least one in every hour);
  - the longest wait between two purchases after minute 10, the wait from the last purchase to the end of
    the run included (the target: at most 20 simulated minutes);
  - income at each hour, as coins earned over the hour's last ten minutes, per minute (the target: hour 8
    at least three times hour 2);
  - the first hour's milestones (first payment, counter 2 open, income 1,000 a minute), against a sweep of
    another build given with --baseline (the target: each within 25 % of it);
  - with --purchases, when each purchase other than a counter upgrade was made: median (p10-p90) over the
    runs that made it, and how many did.

It is a benchmark, not a test: it prints its figures, marks each target met or missed, and exits 0 either
way unless the sweep itself fails.

  bench/eight_hours.py [--smithyard build/smithyard] [--seeds 1..50] [--minutes 480] [--jobs N]
                       [--out DIR | --from DIR] [--baseline DIR] [--purchases]
"""
import argparse
import csv
import glob
import json
import os
import statistics
import subprocess
import sys


def median(values):
    return statistics.median(values) if values else float("nan")


def runs_of(folder):
    runs = sorted(glob.glob(os.path.join(folder, "runs", "*", "seed-*")))
    if not runs:
        sys.exit(f"eight_hours: no runs under {folder}/runs")
    return runs


def purchase_events(run):
    with open(os.path.join(run, "events.jsonl")) as f:
        for line in f:
            event = json.loads(line)
            if event.get("event") == "purchase":
                yield event


def purchases(run):
    return [event["time"] for event in purchase_events(run)]


def percentile(values, share):
    ordered = sorted(values)
    return ordered[int(share * (len(ordered) - 1))]


def purchase_table(folder):
    made, price = {}, {}
    runs = runs_of(folder)
    for run in runs:
        for event in purchase_events(run):
            if event["what"].startswith("counter upgrade"):
                continue
            made.setdefault(event["what"], []).append(event["time"])
            price[event["what"]] = event["price"]
    print(f"{'purchase':24} {'price':>9}  {'made at, median (p10-p90)':30} runs")
    for what, times in sorted(made.items(), key=lambda kv: median(kv[1])):
        spread = f"{clock(median(times))} ({clock(percentile(times, 0.1))}-{clock(percentile(times, 0.9))})"
        print(f"{what:24} {price[what]:>9,.0f}  {spread:30} {len(times)}/{len(runs)}")


def earned_by_second(run):
    earned = {}
    with open(os.path.join(run, "timeline.csv")) as f:
        for row in csv.DictReader(f):
            earned[int(float(row["time"]))] = float(row["earned"])
    return earned


def milestones(run):
    with open(os.path.join(run, "summary.json")) as f:
        return json.load(f).get("milestones", {})


def figures(folder, minutes):
    hours = int(minutes // 60)
    per_hour = [[] for _ in range(hours)]
    longest_gap, income, first = [], [[] for _ in range(hours)], {}
    for run in runs_of(folder):
        times = purchases(run)
        for h in range(hours):
            per_hour[h].append(sum(1 for t in times if h * 3600 <= t < (h + 1) * 3600))
        marks = [600.0] + [t for t in times if t > 600.0] + [minutes * 60.0]
        longest_gap.append(max(b - a for a, b in zip(marks, marks[1:])) / 60.0)
        earned = earned_by_second(run)
        for h in range(hours):
            end = (h + 1) * 3600
            if end in earned and end - 600 in earned:
                income[h].append((earned[end] - earned[end - 600]) / 10.0)
        for key, value in milestones(run).items():
            first.setdefault(key, []).append(value)
    return {
        "per_hour": [median(c) for c in per_hour],
        "gap": median(longest_gap),
        "gap_p90": sorted(longest_gap)[int(0.9 * (len(longest_gap) - 1))],
        "income": [median(i) for i in income],
        "milestones": {k: median(v) for k, v in first.items()},
        "runs": len(longest_gap),
    }


def clock(seconds):
    s = int(round(seconds))
    return f"{s // 3600}:{s // 60 % 60:02d}:{s % 60:02d}"


def report(now, baseline):
    ok = lambda met: "met" if met else "MISSED"
    print(f"{now['runs']} greedy runs, medians over the seeds")
    print("purchases in hour  " + "  ".join(f"{h + 1}:{c:g}" for h, c in enumerate(now["per_hour"])) +
          f"   ({ok(all(c >= 1 for c in now['per_hour']))}: one in every hour)")
    print(f"longest wait between purchases after minute 10: {now['gap']:.1f} min (p90 {now['gap_p90']:.1f})"
          f"   ({ok(now['gap'] <= 20)}: at most 20)")
    print("income per minute at hour  " +
          "  ".join(f"{h + 1}:{i:,.0f}" for h, i in enumerate(now["income"])))
    if len(now["income"]) >= 8:
        ratio = now["income"][7] / now["income"][1]
        print(f"income at hour 8 over hour 2: {ratio:.2f}   ({ok(ratio >= 3)}: at least 3)")
    for key, label in (("first_payment", "first payment"), ("counter_2_open", "counter 2 open"),
                       ("income_1000", "income 1,000")):
        value = now["milestones"].get(key)
        line = f"{label:15} {clock(value) if value is not None else 'never'}"
        if baseline and key in baseline["milestones"] and value is not None:
            before = baseline["milestones"][key]
            change = value / before - 1
            line += f"   before {clock(before)}, {change:+.0%}   ({ok(abs(change) <= 0.25)}: within 25 %)"
        print(line)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--smithyard", default="build/smithyard")
    parser.add_argument("--seeds", default="1..50")
    parser.add_argument("--minutes", type=float, default=480)
    parser.add_argument("--jobs", type=int)
    parser.add_argument("--out", default="eight-hours-sweep")
    parser.add_argument("--from", dest="existing", help="read this sweep folder instead of playing one")
    parser.add_argument("--baseline", help="a sweep folder of another build to compare the first hour with")
    parser.add_argument("--purchases", action="store_true", help="also list when each purchase was made")
    args = parser.parse_args()

    folder = args.existing
    if not folder:
        folder = args.out
        command = [args.smithyard, "sweep", "--seeds", args.seeds, "--minutes", f"{args.minutes:g}",
                   "--out", folder, "--quiet"]
        if args.jobs:
            command += ["--jobs", str(args.jobs)]
        if subprocess.run(command, stdout=subprocess.DEVNULL).returncode != 0:
            sys.exit("eight_hours: the sweep failed")
    report(figures(folder, args.minutes), figures(args.baseline, 60) if args.baseline else None)
    if args.purchases:
        purchase_table(folder)


if __name__ == "__main__":
    main()
