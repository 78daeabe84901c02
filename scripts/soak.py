"""Soak: stvx.exe watches fake servers for a long time while faults are injected at random
servers and random times; afterwards the fake servers' start records and stvx's log must
show every fault recovered within its bound and no healthy server restarted, and the probe's
samples must show stvx's handles, GUI objects and private memory flat.

    python3 soak.py <build dir> <run folder> <minutes> <servers> [--seed N]
"""

import statistics
import time

import stvxwatch as w

CI = w.SETTINGS["CheckInterval"]
PCT = w.SETTINGS["ProcessCheckTimes"]
NCT = w.SETTINGS["NetworkCheckTimes"]
# A restart is due in a given check pass: the (ProcessCheckTimes + 1)-th after the fault for
# a lost process (and, at the latest, for a fatal-error dialog), or the timeout pass one
# second after the (NetworkCheckTimes + 1)-th for a silent server. The passes are clocked from
# outside: every check pass queries the pacer, a server that is never faulted. The slack is
# for Wine to start the new copy until it writes its start record.
START_SLACK_S = 4
# A process told to end may still be listed by a pass that comes within this time.
TEARDOWN_S = 1.0
DUE_PASS = {"exit": PCT + 1, "crash": PCT + 1, "fatal": PCT + 1, "silent": NCT + 1}
DUE_AFTER_PASS_S = {"exit": 0, "crash": 0, "fatal": 0, "silent": 1}
# The same in seconds, with passes that take no time: what the report compares against.
BOUND_S = {k: DUE_PASS[k] * CI + DUE_AFTER_PASS_S[k] + START_SLACK_S for k in DUE_PASS}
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


def last_query(control, pacer):
    """When the pacer last got a query (ms since 1970), or None."""
    reply = control.request(pacer.port, b"FAKE info", timeout=1.0)
    for line in (reply or b"").decode("utf-8", "replace").split("\n"):
        if line.startswith("lastquery="):
            return int(line.split("=", 1)[1]) or None
    return None


def deadline_ms(fault, passes):
    """When the fault's restart is due at the latest, by the passes seen; None when the run
    ended before that pass."""
    after = [p for p in passes if p > fault.t + TEARDOWN_S * 1000]
    n = DUE_PASS[fault.kind]
    if len(after) < n:
        return None
    return after[n - 1] + (DUE_AFTER_PASS_S[fault.kind] + START_SLACK_S) * 1000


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


def judge_starts(servers, faults, passes):
    """Matches every start after a server's first to the fault before it.
    Returns (recovery seconds by kind, recoveries over the nominal bound, problems)."""
    recoveries, over_nominal, problems = {}, 0, []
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
            for t in (t for t in restarts if t <= f.t):
                problems.append(f"{s.name}: restarted at {t} with no fault before it")
            restarts = [t for t in restarts if t > f.t]
            if not restarts:
                problems.append(f"{s.name}: {f.kind} at {f.t} never recovered")
                continue
            at = restarts.pop(0)
            took = (at - f.t) / 1000
            recoveries.setdefault(f.kind, []).append(took)
            over_nominal += took > BOUND_S[f.kind]
            due = deadline_ms(f, passes)
            if due is not None and at > due:
                problems.append(f"{s.name}: {f.kind} at {f.t} recovered in {took:.1f} s, "
                                f"{(at - due) / 1000:.1f} s after pass {DUE_PASS[f.kind]} "
                                f"and its slack")
        for t in restarts:
            problems.append(f"{s.name}: restarted at {t} with no fault before it")
    return recoveries, over_nominal, problems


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


def inject_faults(program, rng, pacer, end_at, faults, counts, passes, injecting=True):
    """Injects until `end_at` (time.time()), or only watches; keeps the pacer's passes.
    False when stvx ended."""
    busy_until = {s.name: time.time() + SETTLE_S for s in program.servers}
    busy_until[pacer.name] = float("inf")
    next_at = time.time() + rng.uniform(*GAP_S)
    with w.Control() as control:
        for _ in range(1_000_000):
            now = time.time()
            if now >= end_at:
                break
            seen = last_query(control, pacer)
            if seen and (not passes or seen > passes[-1]):
                passes.append(seen)
            mark_recoveries(faults, program.servers, busy_until)
            if program.sampler.gone is not None:
                return False
            if not injecting or now < next_at:
                time.sleep(0.25 if not injecting else min(0.25, next_at - now))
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
    return True


def run(args):
    rng, seed = w.make_rng(args.seed)
    program = w.Program(args.build, args.folder, args.servers, rng)
    pacer = program.servers[0]
    duration_s = args.minutes * 60
    # Starting a whole list takes (ProcessCheckTimes + 1) passes and then one pass per
    # MaxStartCount servers; a pass over many missing servers is slow under Wine.
    warmup_limit_s = 120 + 6 * CI * args.servers / w.SETTINGS["MaxStartCount"]
    w.log(f"soak: {args.servers} servers for {args.minutes} min after the start-up, in "
          f"{args.folder}; {pacer.name} is the pacer; restarts due by pass "
          + ", ".join(f"{k} {DUE_PASS[k]}" for k in DUE_PASS)
          + f" (+{START_SLACK_S} s); nominal bounds "
          + ", ".join(f"{k} {v} s" for k, v in BOUND_S.items()))
    t0 = time.time()
    program.start()
    faults, counts, passes = [], {}, []
    try:
        if not program.wait_all_started(warmup_limit_s):
            w.log("FAIL: not every server was started")
            return False
        t_warm = time.time()
        w.log(f"every server started after {t_warm - t0:.0f} s")
        program.start_sampling(int(t_warm - t0 + duration_s + 60), 2000)
        end_all = t_warm + duration_s
        stayed = inject_faults(program, rng, pacer, end_all - max(BOUND_S.values()) - 5, faults,
                               counts, passes)
        # The last faults get their time before the records are read.
        if stayed:
            stayed = inject_faults(program, rng, pacer, end_all, faults, counts, passes, False)
        samples = program.sampler.snapshot()
        gone = program.sampler.gone
    finally:
        program.stop()

    problems = []
    w.log("faults injected: " + ", ".join(f"{k} {v}" for k, v in sorted(counts.items())))
    gaps = [(b - a) / 1000 for a, b in zip(passes, passes[1:])]
    if gaps:
        w.log(f"check passes: {len(passes)}, period median {statistics.median(gaps):.1f} s, "
              f"max {max(gaps):.1f} s (CheckInterval {CI} s)")
    else:
        problems.append("the pacer saw no check pass")
    recoveries, over_nominal, found = judge_starts(program.servers, faults, passes)
    problems += found
    for kind, times in sorted(recoveries.items()):
        w.log(f"recovery {kind}: {len(times)} faults, max {max(times):.1f} s, "
              f"mean {sum(times) / len(times):.1f} s (nominal bound {BOUND_S[kind]} s)")
    w.log(f"recoveries over the nominal bound, within their due pass: {over_nominal}")
    problems += judge_log(program.month_log(), program.servers, faults)
    faulted = {f.server.name for f in faults if f.kind in BOUND_S}
    healthy_restarts = sum(len(s.starts()) - 1 for s in program.servers if s.name not in faulted)
    w.log(f"healthy servers restarted: {healthy_restarts}")
    if healthy_restarts:
        problems.append(f"{healthy_restarts} restarts of servers that had no fault")
    if gone is not None or not stayed:
        problems.append(f"stvx.exe ended during the run ({gone})")

    # Flat from minute 5 of the program (or from the end of the start-up, when later) to
    # the end; a short run judges its second half.
    start_ms = int(max(t_warm, t0 + min(300, duration_s / 2)) * 1000)
    end_ms = samples[-1]["t"] if samples else start_ms
    window = min(FLAT_WINDOW_MS, max(10_000, (end_ms - start_ms) // 4))
    w.log(f"resources judged from {(start_ms / 1000 - t0) / 60:.1f} to "
          f"{(end_ms / 1000 - t0) / 60:.1f} min, windows of {window / 1000:.0f} s")
    flat_ok = w.report_flatness(w.flatness(samples, start_ms, end_ms, window), "resources")
    slow = [s for s in samples if s["answer"] < 0]
    if samples:
        w.log(f"main window: {len(samples)} samples, slowest answer "
              f"{max(s['answer'] for s in samples)} ms, {len(slow)} without answer in 1 s")
    w.report_ports(samples, "soak:")
    return w.verdict("soak", problems, seed, flat_ok)


if __name__ == "__main__":
    w.main(run, ("minutes", dict(type=float)), ("servers", dict(type=int)))
