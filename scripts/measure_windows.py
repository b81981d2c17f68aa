#!/usr/bin/env python3
"""Measures the scoring windows over many simulated deliveries.

For each delivery of `cricket sim quick --bot never` the entries of the zone volumes after the
bounce give the time the ball spends in each zone. Prints min / median / max per zone, in ms of
scaled time (real time at time scale 1), and the whole scoring window (Point1 entry to Point0 entry).
Usage: scripts/measure_windows.py [build/cricket] [seeds]
"""
import json
import statistics
import subprocess
import sys
import tempfile

binary = sys.argv[1] if len(sys.argv) > 1 else "build/cricket"
seeds = int(sys.argv[2]) if len(sys.argv) > 2 else 20
order = ["Point1", "Point2", "Point3", "Point4", "Point6", "Point0"]
windows = {z: [] for z in order}
whole = []
deliveries = 0
with tempfile.TemporaryDirectory() as data:
    for seed in range(1, seeds + 1):
        out = subprocess.run([binary, "sim", "quick", "--bot", "never", "--seed", str(seed), "--json",
                              "--data-dir", data], check=True, capture_output=True, text=True).stdout
        for d in json.loads(out)["deliveries"]:
            if d["timeScale"] != 1.0:
                continue
            first = {}
            for tag, ms in d["zoneEntries"]:
                first.setdefault(tag, ms)
            if not all(z in first for z in order) or "wickets" not in first:
                print("incomplete delivery:", d["zoneEntries"])
                continue
            deliveries += 1
            ends = order[1:] + ["wickets"]
            for z, nxt in zip(order, ends):
                windows[z].append(first[nxt] - first[z])
            whole.append(first["Point0"] - first["Point1"])
print(f"{deliveries} deliveries at time scale 1 (ms, frame-accurate at 60 fps)")
for z in order:
    w = windows[z]
    print(f"  {z}: min {min(w):6.1f}  median {statistics.median(w):6.1f}  max {max(w):6.1f}")
print(f"  scoring window (Point1..Point0): min {min(whole):6.1f}  median {statistics.median(whole):6.1f}")
