#!/usr/bin/env python3
"""The memory a process tree would have alone on the machine: its distinct resident physical pages.

    python3 Benchmarks/tree-pages.py PID...      (as root: the page frames are hidden from others)

PSS shares each page among every process on the machine that maps it, so on a machine where other
programs map the same libraries (Qt, the web engine) a tree's PSS falls as they start and rises as
they end. Counting each physical page the tree maps once, wherever it is mapped, is what the tree's
PSS is when no other process shares its pages. Prints the MiB, and per PID the MiB of the pages that
are its alone within the tree."""
import struct
import sys

PAGE = 4096


def resident_ranges(pid):
    ranges = []
    start = end = None
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            head = line.split()
            if "-" in head[0] and not head[0].endswith(":"):
                a, b = head[0].split("-")
                start, end = int(a, 16), int(b, 16)
            elif head[0] == "Rss:" and int(head[1]) > 0:
                ranges.append((start, end))
    return ranges


def frames(pid):
    found = set()
    with open(f"/proc/{pid}/pagemap", "rb") as pagemap:
        for start, end in resident_ranges(pid):
            pagemap.seek(start // PAGE * 8)
            data = pagemap.read((end - start) // PAGE * 8)
            for (entry,) in struct.iter_unpack("<Q", data):
                if entry >> 63 & 1:
                    found.add(entry & ((1 << 55) - 1))
    return found


def main():
    pids = sys.argv[1:]
    per = {pid: frames(pid) for pid in pids}
    if all(not any(f) for f in per.values()):
        sys.exit("tree-pages.py: no page frames readable (run as root)")
    everything = set().union(*per.values())
    parts = []
    for pid in pids:
        others = set().union(*(f for p, f in per.items() if p != pid))
        parts.append(f"{pid}={len(per[pid] - others) * PAGE / 2**20:.1f}")
    print(f"{len(everything) * PAGE / 2**20:.1f} {' '.join(parts)}")


main()
