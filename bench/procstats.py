"""What /proc tells about a running process: CPU time, context switches and memory (Linux)."""

import os
from pathlib import Path

TICK_MS = 1000 / os.sysconf("SC_CLK_TCK")


def fields(path):
    """The `key: value` lines of a /proc file such as status or smaps_rollup."""
    out = {}
    for line in Path(path).read_text().splitlines():
        key, _, value = line.partition(":")
        out[key.strip()] = value.strip()
    return out


def kib(value):
    return int(value.split()[0])


def cpu_ms(pid):
    """User and system time of the whole process, threads that have ended included; counted
    in clock ticks, so only as fine as TICK_MS."""
    stat = Path(f"/proc/{pid}/stat").read_text()
    rest = stat[stat.rindex(")") + 2:].split()
    return (int(rest[11]) + int(rest[12])) * TICK_MS  # utime, stime


def _tasks(pid):
    return list(Path(f"/proc/{pid}/task").iterdir())


def cpu_ns_live(pid):
    """Time on a CPU of the threads alive now, in nanoseconds: exact, but it forgets threads
    that have ended, so it serves intervals over which the threads stay (idle, a drag)."""
    total = 0
    for task in _tasks(pid):
        try:
            total += int((task / "schedstat").read_text().split()[0])
        except FileNotFoundError:
            continue
    return total


def switches(pid):
    """Context switches per thread (Qt reads X events on a thread of its own)."""
    counts = {}
    for task in _tasks(pid):
        try:
            f = fields(task / "status")
        except FileNotFoundError:
            continue
        counts[task.name] = int(f["voluntary_ctxt_switches"]) + int(f["nonvoluntary_ctxt_switches"])
    return counts


def switches_between(before, after):
    """Switches over an interval; a thread that started meanwhile counts from zero."""
    return sum(n - before.get(tid, 0) for tid, n in after.items())


def memory_kib(pid):
    """Peak resident (VmHWM), resident now and private (clean + dirty) memory."""
    status = fields(f"/proc/{pid}/status")
    rollup = fields(f"/proc/{pid}/smaps_rollup")
    return {
        "peak": kib(status["VmHWM"]),
        "resident": kib(status["VmRSS"]),
        "private": kib(rollup["Private_Clean"]) + kib(rollup["Private_Dirty"]),
    }
