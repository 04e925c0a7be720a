#!/usr/bin/env python3
"""Runs one benchmark program several times and summarises project against floor.

Each run is a separate process with the sides interleaved at random
(--benchmark_enable_random_interleaving, --benchmark_repetitions); the figures
are the median over every repetition of every run, so one unlucky run on a
busy machine moves them little, and the spread between runs is printed beside
them with the load averages `uptime` gave before and after each run.

    bench/interleave.py [options] PROGRAM [PAIR ...] [-- PROGRAM_ARGS ...]

PAIR is PROJECT=FLOOR (two benchmark names as the program reports them, e.g.
BM_TripLines/160=BM_TripLinesFloor/160) or a single NAME shown alone. Without
pairs every benchmark the run reports is shown alone. Unless --filter is
given, the program runs only the benchmarks the pairs name.

The environment goes to the program as it is: set DRAVONIK_BENCH_LOCK and
DRAVONIK_BENCH_CORES to measure on cores of your own, DRAVONIK_BENCH_FOLDER to
keep seeded companies between runs.

Example:
    DRAVONIK_BENCH_LOCK=/path/bench.lock DRAVONIK_BENCH_CORES=6,7 \\
        bench/interleave.py --runs 3 --seed-cores 0-3 build-release/bench/bench_triplines_bench \\
        BM_TripLines/40=BM_TripLinesFloor/40 BM_TripLines/160=BM_TripLinesFloor/160
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

# Parts Google Benchmark adds to a benchmark's name for its options; a pair
# names the benchmark without them.
OPTION_PART = re.compile(r"^(real_time|manual_time|process_time|iterations:\d+|min_time:[\d.]+s?|"
                         r"min_warmup_time:[\d.]+|repeats:\d+|threads:\d+)$")
TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def plain_name(run_name):
    parts = run_name.split("/")
    while len(parts) > 1 and OPTION_PART.match(parts[-1]):
        parts.pop()
    return "/".join(parts)


def load_average():
    try:
        with open("/proc/loadavg") as f:
            return " ".join(f.read().split()[:3])
    except OSError:
        return "?"


def uptime():
    try:
        return subprocess.run(["uptime"], capture_output=True, text=True, check=False).stdout.strip()
    except OSError:
        return "load average: " + load_average()


def loads_of(text):
    m = re.search(r"load averages?:\s*([\d.]+),?\s+([\d.]+),?\s+([\d.]+)", text)
    return m.groups() if m else (text,)


def human(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


def median(values):
    return statistics.median(values) if values else float("nan")


def run_once(program, args, seed_cores, out_path):
    command = [program, *args, f"--benchmark_out={out_path}", "--benchmark_out_format=json"]
    if seed_cores:
        command = ["taskset", "-c", seed_cores, *command]
    print("$ " + " ".join(command), file=sys.stderr, flush=True)
    # The program's own table goes with this script's messages, apart from the summary.
    done = subprocess.run(command, stdout=sys.stderr, check=False)
    if done.returncode != 0:
        print(f"run failed with status {done.returncode}", file=sys.stderr)
    try:
        with open(out_path) as f:
            return json.load(f), done.returncode
    except (OSError, ValueError):
        # A run that died before writing its report counts as a run with no repetitions.
        return {}, done.returncode or 1


def repetitions_of(report):
    """{plain name: {"cpu": [ns...], "real": [ns...], counter: [values...]}} of the repetitions."""
    found = {}
    for b in report.get("benchmarks", []):
        if b.get("run_type", "iteration") != "iteration" or b.get("error_occurred"):
            continue
        name = plain_name(b.get("run_name", b["name"]))
        scale = TO_NS.get(b.get("time_unit", "ns"), 1.0)
        entry = found.setdefault(name, {"cpu": [], "real": []})
        entry["cpu"].append(b["cpu_time"] * scale)
        entry["real"].append(b["real_time"] * scale)
        for key, value in b.items():
            if key in ("cpu_time", "real_time", "iterations", "repetitions", "repetition_index", "threads",
                       "family_index", "per_family_instance_index"):
                continue
            if isinstance(value, (int, float)) and not isinstance(value, bool):
                entry.setdefault(key, []).append(float(value))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=3, help="separate processes (default 3)")
    parser.add_argument("--repetitions", type=int, default=5, help="repetitions per run (default 5)")
    parser.add_argument("--time", default="cpu", help="cpu, real or cpu,real (default cpu)")
    parser.add_argument("--counter", action="append", default=[], help="a user counter to summarise too")
    parser.add_argument("--filter", help="--benchmark_filter for the program (default: the pairs' names)")
    parser.add_argument("--seed-cores", help="start the program under taskset -c on these cores")
    parser.add_argument("--keep", help="a folder to keep each run's JSON report in")
    parser.add_argument("program")
    parser.add_argument("pairs", nargs="*")
    argv = sys.argv[1:]
    extra = []
    if "--" in argv:
        cut = argv.index("--")
        argv, extra = argv[:cut], argv[cut + 1:]
    options = parser.parse_args(argv)

    pairs = []
    for p in options.pairs:
        project, _, floor = p.partition("=")
        pairs.append((project, floor or None))
    names = [n for pair in pairs for n in pair if n]
    args = [f"--benchmark_repetitions={options.repetitions}", "--benchmark_enable_random_interleaving=true"]
    if options.filter:
        args.append(f"--benchmark_filter={options.filter}")
    elif names:
        args.append("--benchmark_filter=^(" + "|".join(re.escape(n) for n in dict.fromkeys(names)) + ")(/|$)")
    args += extra
    metrics = [m.strip() for m in options.time.split(",") if m.strip()]

    runs = []  # (load before, load after, repetitions, status)
    with tempfile.TemporaryDirectory() as scratch:
        for i in range(options.runs):
            before = uptime()
            out = os.path.join(options.keep or scratch, f"{os.path.basename(options.program)}-{i + 1}.json")
            if options.keep:
                os.makedirs(options.keep, exist_ok=True)
            report, status = run_once(options.program, args, options.seed_cores, out)
            after = uptime()
            runs.append((before, after, repetitions_of(report), status))
            print(f"run {i + 1}: load {' '.join(loads_of(before))} -> {' '.join(loads_of(after))}",
                  file=sys.stderr, flush=True)

    if not pairs:
        seen = {}
        for _, _, reps, _ in runs:
            for name in reps:
                seen[name] = None
        pairs = [(name, None) for name in seen]

    def values(name, key, run=None):
        chosen = runs if run is None else [run]
        return [v for _, _, reps, _ in chosen for v in reps.get(name, {}).get(key, [])]

    print(f"# {os.path.basename(options.program)}: {options.runs} runs x {options.repetitions} repetitions, "
          f"sides interleaved at random; medians over all repetitions of all runs")
    for i, (before, after, _, status) in enumerate(runs):
        print(f"# run {i + 1}: load average {', '.join(loads_of(before))} at the start, "
              f"{', '.join(loads_of(after))} at the end" + (f" (exit status {status})" if status else ""))
    for project, floor in pairs:
        for metric in metrics:
            p = values(project, metric)
            if not p:
                print(f"{project}: no repetitions reported")
                continue
            line = f"{project} [{metric}]: {human(median(p))} (repetitions {human(min(p))}-{human(max(p))}"
            per_run = [median(values(project, metric, r)) for r in runs if values(project, metric, r)]
            line += "; runs " + " / ".join(human(v) for v in per_run) + ")"
            if floor:
                f = values(floor, metric)
                if not f:
                    print(line + f"; {floor}: no repetitions reported")
                    continue
                ratios = [median(values(project, metric, r)) / median(values(floor, metric, r))
                          for r in runs if values(project, metric, r) and values(floor, metric, r)]
                line += (f" vs {floor}: {human(median(f))} (repetitions {human(min(f))}-{human(max(f))}; runs "
                         + " / ".join(human(median(values(floor, metric, r))) for r in runs
                                      if values(floor, metric, r))
                         + f"); ratio {median(p) / median(f):.2f}x, runs "
                         + " / ".join(f"{x:.2f}x" for x in ratios)
                         + f" ({min(ratios):.2f}-{max(ratios):.2f}x)")
            print(line)
        for counter in options.counter:
            for name in (project, floor):
                if name and values(name, counter):
                    c = values(name, counter)
                    print(f"  {name} {counter}: median {median(c):.3g} (repetitions {min(c):.3g}-{max(c):.3g})")
    return 0 if all(status == 0 for *_, status in runs) else 1


if __name__ == "__main__":
    sys.exit(main())
