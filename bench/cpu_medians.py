#!/usr/bin/env python3
"""cpu_medians.py RUNS 'COMMAND A' 'COMMAND B' ...

Runs the commands in turn for RUNS rounds (interleaved, so that load on a
shared machine falls on all of them alike) and prints each one's median CPU
time (user + system of the process, from wait4) in milliseconds, and each
median over the first command's."""

import os
import shlex
import statistics
import subprocess
import sys


def cpu_ms(argv):
    with open(os.devnull, "wb") as null:
        child = subprocess.Popen(argv, stdout=null)
        _, status, usage = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {shlex.join(argv)}")
    return 1000.0 * (usage.ru_utime + usage.ru_stime)


def main():
    runs = int(sys.argv[1])
    commands = [shlex.split(c) for c in sys.argv[2:]]
    times = [[] for _ in commands]
    for _ in range(runs):
        for i, argv in enumerate(commands):
            times[i].append(cpu_ms(argv))
    first = statistics.median(times[0])
    for argv, measured in zip(commands, times):
        median = statistics.median(measured)
        print(f"{median:8.1f} ms  x{median / first:5.3f}  {shlex.join(argv)}")


if __name__ == "__main__":
    main()
