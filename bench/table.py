#!/usr/bin/env python3
"""Runs the benchmarks behind the performance table and prints every row of it
in one go: the physics step against Box2D (free fall, resting pile, kicked
circles in a closed box, ropes), the light pass's fragment ratio, the bloom
and post chain's target switches, the fragments a frame of Meadow shades and
the draw states first met once it shows, the level load and clear, and the
start to the first drawn frame. Each benchmark program runs --runs times (three by
default) and each figure is the median of its runs.

Every physics row gives the processor-time ratio of ours to Box2D's (every
thread of the step counted, ours has two) and the wall-clock ratio in
brackets, and the end state both engines reached in the last run: mean speed
(units/s) / worst overlap (units) / circles out of the box, or for the ropes
the mean speed and the first end mass's resting place. A row is met only when
its ratio meets the goal and both engines reached the same state in every run.
The pile and box rows also show, for reference, the end state Box2D reaches
with warm starting off ("cold"), keeping nothing of a contact between steps
as ours keeps nothing; it takes no part in the verdict.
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
    """{(scene, N): (cpu ratio, wall ratio, ours state, Box2D state, same?)},
    and {("Cold", scene, N): Box2D's state without warm starting}."""
    rows = {}
    section = None
    for line in text.splitlines():
        if line.startswith("Physics step, ours against Box2D"):
            section = "step"
        elif line.startswith("Rope step time"):
            section = "rope"
        fields = line.split()
        if len(fields) == 4 and fields[0] == "cold":
            rows[("Cold", fields[1], int(fields[2]))] = fields[3]
        elif section == "step" and len(fields) == 13 and fields[0] in ("FreeFall", "Pile", "Box") and fields[4] != "-":
            rows[(fields[0], int(fields[1]))] = (float(fields[4]), float(fields[7]), fields[10], fields[11],
                                                 fields[12] == "yes")
        elif section == "rope" and len(fields) == 13 and fields[0] in ("Rope", "Ropes4") and fields[4] != "-":
            rows[(fields[0], int(fields[1]))] = (float(fields[4]), float(fields[7]), f"{fields[8]} at {fields[10]}",
                                                 f"{fields[9]} at {fields[11]}", fields[12] == "yes")
    return rows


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


def meadow(text):
    """(fragments of a Meadow frame in screens, at the level's start and after
    a walk through it, the larger of the two; draw states first met once the
    level shows, the more of the two runs)."""
    screens = [float(m) for m in re.findall(r"Meadow frame fragments, [^:]+: (\S+) screens", text)]
    states = [int(m) for m in re.findall(r"Draw states first met after the frame that read Meadow, in \d+ frames "
                                         r"of play: (\d+)", text)]
    return (max(screens) if len(screens) == 2 else None, max(states) if len(states) == 2 else None)


def level(text):
    """{benchmark name: processor ms}; the load with art under "WithArt"."""
    times = {}
    for line in text.splitlines():
        m = re.match(r"Load with art of \d+ objects: (\S+) ms of processor time", line)
        if m:
            times["WithArt"] = float(m.group(1))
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

    step_runs, render_runs, meadow_runs, level_runs, start_runs = [], [], [], [], []
    for i in range(options.runs):
        print(f"run {i + 1} of {options.runs} ...", file=sys.stderr, flush=True)
        step_runs.append(physics(run(os.path.join(bench, "PhysicsBench"), [])))
        render_runs.append(render(run(os.path.join(bench, "RenderBench"), ["--benchmark_filter=BM_DeferredFrame/1"])))
        meadow_runs.append(meadow(run(os.path.join(bench, "RenderBench"), ["--benchmark_filter=BM_MeadowFrame"])))
        level_runs.append(level(run(os.path.join(bench, "LevelFileBench"),
                                    ["--benchmark_filter=BM_LoadLevelWithArt/5000|BM_ClearLevel/(5000|20000)"])))
        start_runs.append(startup(run(os.path.join(bench, "StartupBench"), [])))
    load_after = open("/proc/loadavg").read().split()[:3] if os.path.exists("/proc/loadavg") else ["?"] * 3

    rows = []

    def row(measure, value, goal, met):
        rows.append((measure, value, goal, "yes" if met else "NO"))

    def physics_row(scene, n, label, goal):
        """One scene at one N: the median ratio, both states of the last run,
        met when the ratio meets the goal (if it has one) and both engines
        reached the same state in every run."""
        found = [r.get((scene, n)) for r in step_runs]
        cpu = median([f[0] for f in found if f])
        wall = median([f[1] for f in found if f])
        last = next((f for f in reversed(found) if f), None)
        same = all(f and f[4] for f in found)
        shown = f"{cpu:.2f} ({wall:.2f})" if cpu is not None else "-"
        if last:
            shown += f"; ours {last[2]}, Box2D {last[3]}"
        cold = next((r[("Cold", scene, n)] for r in reversed(step_runs) if ("Cold", scene, n) in r), None)
        if cold:
            shown += f" (cold {cold})"
        fast = goal is None or (cpu is not None and cpu <= goal)
        goal_text = (f"<= {goal:.2f}, " if goal is not None else "") + "same state"
        row(label, shown, goal_text, fast and same)

    for n in (100, 500, 1000, 2000):
        physics_row("FreeFall", n, f"free fall, N = {n}", 1.0)
    for n in (100, 500, 1000, 2000, 5000):
        physics_row("Pile", n, f"resting pile, N = {n}", 1.5 if n in (500, 1000, 2000) else None)
    for n in (500, 2000, 5000):
        physics_row("Box", n, f"kicked circles, closed box, N = {n}", None)
    for m in (25, 100, 400):
        physics_row("Rope", m, f"one rope, M = {m}", 1.0)
    physics_row("Ropes4", 100, "four ropes, M = 100", 1.2)

    light = median([r[0] for r in render_runs])
    row("light pass: fragments shaded / fragments lit", f"{light:.2f}" if light else "-", "<= 1.3",
        light is not None and light <= 1.3)
    switches = median([r[1] for r in render_runs])
    row("render-target switches of bloom and post a frame", f"{switches:g}" if switches is not None else "-",
        "<= 4", switches is not None and switches <= 4)

    screens = median([r[0] for r in meadow_runs])
    row("a frame of Meadow: fragments of every pass, in screens", f"{screens:.3f}" if screens else "-", "<= 6",
        screens is not None and screens <= 6.0)
    late = [r[1] for r in meadow_runs]
    shown = f"{max(late)}" if all(v is not None for v in late) and late else "-"
    row("draw states first met once Meadow shows (a walk through it)", shown, "0",
        shown != "-" and max(late) == 0)

    load = median([r.get("WithArt") for r in level_runs])
    row("level load with its art, 5,000 objects (processor ms)", f"{load:.1f}" if load else "-", "< 100 ms",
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
