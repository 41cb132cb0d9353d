#!/usr/bin/env python3
"""Runs the benchmarks behind the performance table and prints every row of it
in one go: the physics step against Box2D (free fall, resting pile, ropes), the
light pass's fragment ratio, the bloom and post chain's target switches, the
level load and clear, and the start to the first drawn frame. Each benchmark
program runs --runs times (three by default) and each figure is the median of
its runs. The free-fall and rope rows give the stepping thread's
processor-time ratio first (steadier on a loaded machine) and the wall-clock
ratio in brackets. The resting pile's resolver runs its two passes on two
threads, so its row gives the wall-clock ratio first, the time a step takes,
and the processor time of both threads in brackets, the step's whole work.
The load and clear give processor time. The machine's load average is printed
before and after, since on a shared machine every time depends on it.

    bench/table.py [--build build] [--runs 3]

The renderer and start-up benchmarks need a display (Xvfb will do)."""

import argparse
import os
import re
import statistics
import subprocess
import sys

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(program, args):
    result = subprocess.run([program] + args, cwd=SOURCE, capture_output=True, text=True)
    if result.returncode != 0:
        sys.stderr.write(f"{os.path.basename(program)} failed ({result.returncode}):\n{result.stderr[-2000:]}\n")
    return result.stdout


def physics(text):
    """{(phase, N): (cpu ratio, wall ratio)} and {M: same height?}."""
    ratios, same = {}, {}
    section = None
    for line in text.splitlines():
        if line.startswith("Step time, ours against Box2D"):
            section = "step"
        elif line.startswith("Rope step time"):
            section = "rope"
        fields = line.split()
        if section == "step" and len(fields) == 8 and fields[0] in ("FreeFall", "Pile"):
            ratios[(fields[0], int(fields[1]))] = (float(fields[7]), float(fields[6]))
        elif section == "rope" and len(fields) == 10 and fields[0].isdigit():
            ratios[("Rope", int(fields[0]))] = (float(fields[9]), float(fields[8]))
            same[int(fields[0])] = fields[7] == "yes"
    return ratios, same


def render(text):
    """(light pass ratio, post target switches) of the last hull run."""
    ratio = switches = None
    for line in text.splitlines():
        m = re.match(r"\s+all\s+shaded\s+\S+\s+reached\s+\S+\s+ratio\s+(\S+)", line)
        if m:
            ratio = float(m.group(1))
        m = re.match(r"Render-target switches of the bloom and post chain per frame: (\d+)", line)
        if m:
            switches = int(m.group(1))
    return ratio, switches


def level(text):
    """{benchmark name: processor ms}."""
    times = {}
    for line in text.splitlines():
        m = re.match(r"(BM_\w+/\d+)\S*\s+(\S+) ms\s+(\S+) ms", line)
        if m:
            times[m.group(1)] = float(m.group(3))
    return times


def startup(text):
    m = re.search(r"start to first drawn frame: (\S+) s", text)
    return float(m.group(1)) if m else None


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(SOURCE, "build"), help="the build folder")
    parser.add_argument("--runs", type=int, default=3, help="runs of each benchmark program")
    options = parser.parse_args()
    bench = os.path.join(os.path.abspath(options.build), "bench")
    load_before = open("/proc/loadavg").read().split()[:3] if os.path.exists("/proc/loadavg") else ["?"] * 3

    step_runs, rope_same, render_runs, level_runs, start_runs = [], [], [], [], []
    for i in range(options.runs):
        print(f"run {i + 1} of {options.runs} ...", file=sys.stderr, flush=True)
        ratios, same = physics(run(os.path.join(bench, "PhysicsBench"), []))
        step_runs.append(ratios)
        rope_same.append(same)
        render_runs.append(render(run(os.path.join(bench, "RenderBench"), ["--benchmark_filter=BM_DeferredFrame/1"])))
        level_runs.append(level(run(os.path.join(bench, "LevelFileBench"),
                                    ["--benchmark_filter=BM_LoadLevel/5000|BM_ClearLevel/(5000|20000)"])))
        start_runs.append(startup(run(os.path.join(bench, "StartupBench"), [])))
    load_after = open("/proc/loadavg").read().split()[:3] if os.path.exists("/proc/loadavg") else ["?"] * 3

    rows = []

    def row(measure, value, goal, met):
        rows.append((measure, value, goal, "yes" if met else "NO"))

    def step_row(phase, counts, goal, label, letter="N", wall_first=False):
        cpu = [median([r.get((phase, n), (None, None))[0] for r in step_runs]) for n in counts]
        wall = [median([r.get((phase, n), (None, None))[1] for r in step_runs]) for n in counts]
        first, second = (wall, cpu) if wall_first else (cpu, wall)
        shown = " / ".join(f"{a:.2f} ({b:.2f})" if a is not None else "-" for a, b in zip(first, second))
        met = all(a is not None and a <= goal for a in first)
        row(f"{label}, {letter} = {' / '.join(str(n) for n in counts)}", shown, f"<= {goal} at every {letter}", met)

    step_row("FreeFall", (100, 500, 1000, 2000), 1.0, "rigid bodies ours/Box2D, free fall")
    step_row("Pile", (100, 500, 1000, 2000), 2.0, "rigid bodies ours/Box2D, resting pile: wall (processor)",
             wall_first=True)
    step_row("Rope", (25, 100, 400), 1.5, "ropes ours/Box2D distance joints", "M")
    same = all(all(s.values()) and s for s in rope_same)
    row("ropes rest at Box2D's height", "yes" if same else "no", "same", same)

    light = median([r[0] for r in render_runs])
    row("light pass: fragments shaded / fragments lit", f"{light:.2f}" if light else "-", "<= 1.3",
        light is not None and light <= 1.3)
    switches = median([r[1] for r in render_runs])
    row("render-target switches of bloom and post a frame", f"{switches:g}" if switches is not None else "-",
        "<= 4", switches is not None and switches <= 4)

    load = median([r.get("BM_LoadLevel/5000") for r in level_runs])
    row("level load, 5,000 objects (processor ms)", f"{load:.1f}" if load else "-", "< 100 ms",
        load is not None and load < 100.0)
    clear = median([r.get("BM_ClearLevel/20000") for r in level_runs])
    clear_small = median([r.get("BM_ClearLevel/5000") for r in level_runs])
    # Four times the objects: linear is about four times the time.
    linear = clear is not None and clear_small and clear / clear_small <= 6.0
    shown = f"{clear:.1f} (5,000: {clear_small:.1f}, x{clear / clear_small:.1f})" if clear and clear_small else "-"
    row("level clear, 20,000 objects (processor ms)", shown, "< 100 ms, linear",
        clear is not None and clear < 100.0 and linear)
    start = median(start_runs)
    row("start to the first drawn frame of the start level (s)", f"{start:.3f}" if start else "-", "< 1.0 s",
        start is not None and start < 1.0)

    widths = [max(len(r[i]) for r in rows + [("measure", "median", "goal", "met")]) for i in range(4)]
    def line(cells):
        return "| " + " | ".join(c.ljust(w) for c, w in zip(cells, widths)) + " |"
    print(f"\nMedians of {options.runs} runs; load average {' '.join(load_before)} before, "
          f"{' '.join(load_after)} after ({os.cpu_count()} processors)")
    print(line(("measure", "median", "goal", "met")))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))
    return 0 if all(r[3] == "yes" for r in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
