"""Soak: stvx.exe watches fake servers for a long time while faults are injected at random
servers and random times; afterwards the fake servers' start records and stvx's log must
show every fault recovered within its bound and no healthy server restarted, and the probe's
samples must show stvx's handles, GUI objects and private memory flat.

    python3 soak.py <build dir> <run folder> <minutes> <servers> [--seed N]
"""

import argparse
import sys
import time

import stvxwatch as w

CI = w.SETTINGS["CheckInterval"]
# Whatever the phase of the cycle when the fault came, one check pass follows within
# CheckInterval; the slack covers the passes' own time and a fake server's start-up under
# Wine, never a whole cycle.
SLACK_S = 3
BOUND_S = {
    "exit": (w.SETTINGS["ProcessCheckTimes"] + 1) * CI + SLACK_S,
    "crash": (w.SETTINGS["ProcessCheckTimes"] + 1) * CI + SLACK_S,
    "fatal": (w.SETTINGS["ProcessCheckTimes"] + 1) * CI + SLACK_S,
    # The restart comes in the timeout pass that counts the unanswered query past the limit,
    # one second after its check pass.
    "silent": (w.SETTINGS["NetworkCheckTimes"] + 1) * CI + 1 + SLACK_S,
}
LOG_REASON = {
    "exit": "Restarting. Reason: Process lost",
    "crash": "Restarting. Reason: Process lost",
    "silent": "Restarting. Reason: No network response",
}
# Faults that need a restart may be outstanding at once only as often as one cycle may
# restart servers, so that none waits for another's budget; one fatal-error dialog is dealt
# with per check pass, so only one is open at a time.
MAX_OUTSTANDING = w.SETTINGS["MaxStartCount"]
# A recovered server answers again before it is picked anew.
SETTLE_S = 2 * CI
# The gap between two faults, in seconds: bounded rate.
GAP_S = (1.0, 6.0)
FLAT_WINDOW_MS = 60_000


class Fault:
    def __init__(self, server, kind, t_ms, note=""):
        self.server, self.kind, self.t, self.note = server, kind, t_ms, note
        self.recovered_at = None


def pick(rng, servers, faults, busy_until, now):
    """A server and fault kind that may be injected now, or None."""
    outstanding = [f for f in faults if f.kind in BOUND_S and f.recovered_at is None]
    if len(outstanding) >= MAX_OUTSTANDING:
        return None
    free = [s for s in servers if busy_until.get(s.name, 0) <= now]
    if not free:
        return None
    server = rng.choice(free)
    kinds = ["exit", "crash", "silent"]
    if not any(f.kind == "fatal" for f in outstanding):
        kinds.append("fatal")
    if server.kind == "source" and not getattr(server, "challenged", False):
        kinds.append("challenge")
    return server, rng.choice(kinds)


def inject(control, server, kind, serial):
    """Sends the fault; the time it took hold (ms since 1970), or None when refused."""
    cmd = {"exit": "exit", "crash": "crash", "silent": "silent", "challenge": "challenge",
           "fatal": f"fatal Soak fault {serial}"}[kind]
    if not control.command(server.port, cmd, timeout=10.0):
        return None
    return w.now_ms()


def mark_recoveries(faults, servers, busy_until):
    """A fault is recovered once its server has a start record after it."""
    by_name = {s.name: s for s in servers}
    for f in faults:
        if f.kind not in BOUND_S or f.recovered_at is not None:
            continue
        later = [t for t, _ in by_name[f.server.name].starts() if t > f.t]
        if later:
            f.recovered_at = min(later)
            f.server.challenged = False
            busy_until[f.server.name] = time.time() + SETTLE_S


def judge_starts(servers, faults):
    """Matches every start after a server's first to the fault before it.
    Returns (recovery seconds by kind, problems)."""
    recoveries, problems = {}, []
    for s in servers:
        starts = [t for t, _ in s.starts()]
        if not starts:
            problems.append(f"{s.name}: never started")
            continue
        mine = sorted((f for f in faults if f.server is s), key=lambda f: f.t)
        restarts = starts[1:]
        for f in mine:
            if f.kind not in BOUND_S:
                continue
            early = [t for t in restarts if t <= f.t]
            for t in early:
                problems.append(f"{s.name}: restarted at {t} with no fault before it")
            restarts = [t for t in restarts if t > f.t]
            if not restarts:
                problems.append(f"{s.name}: {f.kind} at {f.t} never recovered")
                continue
            took = (restarts.pop(0) - f.t) / 1000
            recoveries.setdefault(f.kind, []).append(took)
            if took > BOUND_S[f.kind]:
                problems.append(f"{s.name}: {f.kind} recovered in {took:.1f} s, "
                                f"bound {BOUND_S[f.kind]} s")
        for t in restarts:
            problems.append(f"{s.name}: restarted at {t} with no fault before it")
    return recoveries, problems


def judge_log(text, servers, faults):
    """stvx's own account: one start per server, one restart line per fault, nothing else."""
    problems = []
    for s in servers:
        mine = [f for f in faults if f.server is s]
        prefix = f"] {s.name}: "
        lines = [line.split(prefix, 1)[1] for line in text.splitlines() if prefix in line]
        expected = {"Starting server": 1}
        for f in mine:
            if f.kind == "fatal":
                expected[f"Restarting. Reason: Fatal error - {f.note}"] = 1
            elif f.kind in LOG_REASON:
                expected[LOG_REASON[f.kind]] = expected.get(LOG_REASON[f.kind], 0) + 1
        seen = {}
        for line in lines:
            seen[line] = seen.get(line, 0) + 1
        if seen != expected:
            problems.append(f"{s.name}: log has {seen}, expected {expected}")
    return problems


def run(args):
    rng, seed = w.make_rng(args.seed)
    program = w.Program(args.build, args.folder, args.servers, rng)
    duration_s = args.minutes * 60
    warmup_limit_s = 60 + 3 * CI * args.servers / w.SETTINGS["MaxStartCount"]
    w.log(f"soak: {args.servers} servers for {args.minutes} min in {args.folder}; bounds "
          + ", ".join(f"{k} {v} s" for k, v in BOUND_S.items()))
    t0 = time.time()
    program.start()
    faults, counts = [], {}
    ok = True
    try:
        if not program.wait_all_started(warmup_limit_s):
            w.log("FAIL: not every server was started")
            return False
        program.start_sampling(int(duration_s + 30), 2000)
        busy_until = {s.name: time.time() + SETTLE_S for s in program.servers}
        end_inject = t0 + duration_s - max(BOUND_S.values()) - 5
        next_at = time.time() + rng.uniform(*GAP_S)
        with w.Control() as control:
            for _ in range(100_000):
                now = time.time()
                if now >= end_inject:
                    break
                mark_recoveries(faults, program.servers, busy_until)
                if program.sampler.gone is not None:
                    w.log(f"FAIL: stvx.exe ended ({program.sampler.gone})")
                    return False
                if now < next_at:
                    time.sleep(min(0.25, next_at - now))
                    continue
                choice = pick(rng, program.servers, faults, busy_until, now)
                if choice is None:
                    time.sleep(0.25)
                    continue
                server, kind = choice
                serial = len(faults) + 1
                t = inject(control, server, kind, serial)
                next_at = time.time() + rng.uniform(*GAP_S)
                if t is None:
                    w.log(f"{server.name}: {kind} refused, not counted")
                    continue
                faults.append(Fault(server, kind, t, f"Soak fault {serial}"))
                counts[kind] = counts.get(kind, 0) + 1
                if kind == "challenge":
                    server.challenged = True
                busy_until[server.name] = float("inf") if kind in BOUND_S else now + SETTLE_S
            # The last faults get their full bound before the records are read.
            for _ in range(1000):
                mark_recoveries(faults, program.servers, busy_until)
                if time.time() >= t0 + duration_s:
                    break
                time.sleep(0.5)
        mark_recoveries(faults, program.servers, busy_until)
        samples = program.sampler.snapshot()
        gone = program.sampler.gone
    finally:
        program.stop()

    w.log("faults injected: " + ", ".join(f"{k} {v}" for k, v in sorted(counts.items())))
    recoveries, problems = judge_starts(program.servers, faults)
    for kind, times in sorted(recoveries.items()):
        w.log(f"recovery {kind}: {len(times)} faults, max {max(times):.1f} s, "
              f"mean {sum(times) / len(times):.1f} s (bound {BOUND_S[kind]} s)")
    problems += judge_log(program.month_log(), program.servers, faults)
    faulted = {f.server.name for f in faults if f.kind in BOUND_S}
    healthy_restarts = sum(len(s.starts()) - 1 for s in program.servers if s.name not in faulted)
    w.log(f"healthy servers restarted: {healthy_restarts}")
    if healthy_restarts:
        problems.append(f"{healthy_restarts} restarts of servers that had no fault")
    if gone is not None:
        problems.append(f"stvx.exe ended during the run ({gone})")

    # Flat from minute 5 to the end; a short run judges what it has after its warm-up.
    start_ms = int((t0 + min(300, duration_s / 2)) * 1000)
    end_ms = samples[-1]["t"] if samples else start_ms
    window = min(FLAT_WINDOW_MS, max(10_000, (end_ms - start_ms) // 4))
    flat_ok = w.report_flatness(w.flatness(samples, start_ms, end_ms, window), "resources")
    slow = [s for s in samples if s["answer"] < 0]
    if samples:
        w.log(f"main window: {len(samples)} samples, slowest answer "
              f"{max(s['answer'] for s in samples)} ms, {len(slow)} without answer in 1 s")
    for p in problems:
        w.log(f"FAIL: {p}")
    ok = not problems and flat_ok
    w.log(f"soak {'passed' if ok else 'FAILED'} (seed {seed})")
    return ok


def main():
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("folder")
    p.add_argument("minutes", type=float)
    p.add_argument("servers", type=int)
    p.add_argument("--seed", type=int)
    sys.exit(0 if run(p.parse_args()) else 1)


if __name__ == "__main__":
    main()
