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


def thread_cpu_ns(pid):
    """Time on a CPU of each thread alive now, in nanoseconds: exact, where the clock ticks of
    cpu_ms would be too coarse for an idle process."""
    times = {}
    for task in _tasks(pid):
        try:
            times[task.name] = int((task / "schedstat").read_text().split()[0])
        except FileNotFoundError:
            continue
    return times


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


def between(before, after):
    """The growth of per-thread counts over an interval; a thread that started meanwhile counts
    from zero, and one that ended takes its share with it."""
    return sum(n - before.get(tid, 0) for tid, n in after.items())


def memory_kib(pid):
    """Peak resident (VmHWM), private (clean + dirty) and private dirty memory."""
    status = fields(f"/proc/{pid}/status")
    rollup = fields(f"/proc/{pid}/smaps_rollup")
    return {
        "peak": kib(status["VmHWM"]),
        "private": kib(rollup["Private_Clean"]) + kib(rollup["Private_Dirty"]),
        "dirty": kib(rollup["Private_Dirty"]),
    }


def others_mapping(fragment, pid):
    """How many other processes map a file whose path holds `fragment`: the pages of it they
    share with `pid` are not private to it."""
    count = 0
    for proc in Path("/proc").iterdir():
        if not proc.name.isdigit() or proc.name == str(pid):
            continue
        try:
            count += fragment in (proc / "maps").read_text()
        except (FileNotFoundError, PermissionError, ProcessLookupError):
            continue
    return count
