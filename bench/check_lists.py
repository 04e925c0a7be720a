#!/usr/bin/env python3
"""Every benchmark file's program lists its own benchmarks, and only those.

    bench/check_lists.py BUILD_BENCH_DIR SOURCE_BENCH_DIR

The benchmark files share one executable (bench_all; main.cpp, benchfiles.h):
a benchmark handed to Google Benchmark other than through its file (the
library's own BENCHMARK macro, written before benchdb.h is included, or a
RegisterBenchmark call) would run in every file's program, and the CTest run
of each file would still pass, only slower. For each *_bench.cpp this asks its
program (bench_<file> --benchmark_list_tests) and compares the families it
lists with the names the file declares with BENCHMARK and BENCHMARK_CAPTURE.
"""
import os
import re
import subprocess
import sys
from pathlib import Path

DECLARED = re.compile(r"^BENCHMARK(?:_CAPTURE)?\(\s*([A-Za-z_]\w*)", re.MULTILINE)


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    build, source = Path(sys.argv[1]), Path(sys.argv[2])
    env = dict(os.environ, DRAVONIK_BENCH_ROWS="500", QT_QPA_PLATFORM="offscreen")
    faults = []
    files = sorted(source.glob("*_bench.cpp"))
    for cpp in files:
        declared = set(DECLARED.findall(cpp.read_text(encoding="utf-8")))
        program = build / f"bench_{cpp.stem}"
        done = subprocess.run([str(program), "--benchmark_list_tests"], env=env, capture_output=True,
                              text=True, check=False)
        if done.returncode != 0:
            faults.append(f"{program.name}: exit {done.returncode}: {done.stderr.strip()}")
            continue
        listed = {line.split("/")[0] for line in done.stdout.split()}
        if not declared:
            faults.append(f"{cpp.name}: no BENCHMARK found")
        if extra := sorted(listed - declared):
            faults.append(f"{program.name} lists benchmarks {cpp.name} does not declare: {', '.join(extra)}")
        if missing := sorted(declared - listed):
            faults.append(f"{program.name} does not list: {', '.join(missing)}")
    for fault in faults:
        print(fault, file=sys.stderr)
    print(f"{len(files)} benchmark files, {len(faults)} faults")
    return 1 if faults or not files else 0


if __name__ == "__main__":
    sys.exit(main())
