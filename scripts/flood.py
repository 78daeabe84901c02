"""Flood: while stvx.exe watches a few healthy fake servers, its query socket gets datagrams
from loopback at a bounded rate: random bytes of random length, real answers cut short or
padded, answers from ports that no server has, forged self-test echoes and challenges. stvx
must not end, no server may be restarted, its main window must answer within a second
throughout, and its private memory must stay flat.

    python3 flood.py <build dir> <run folder> <seconds> [--seed N] [--servers N]
"""

import socket
import time

import stvxwatch as w

CI = w.SETTINGS["CheckInterval"]
RATE_PER_S = 1000  # datagrams
BYTES_PER_S = 16 << 20
MAX_DATAGRAM = 65507
SOURCE_QUERY = b"\xff\xff\xff\xffTSource Engine Query\x00"
DETAILS_QUERY = b"\xff\xff\xff\xffdetails\x00"
SAMPLE_MS = 250
# The samples must cover the flood: no longer than this between two (a sample of a busy
# machine takes the probe a while; the window itself has 1 s to answer in each).
GAP_LIMIT_MS = 3000


def real_answers(program):
    """One answer of each kind, asked of the servers directly."""
    answers = []
    with w.Control() as c:
        for s in program.servers:
            for q in (SOURCE_QUERY, DETAILS_QUERY):
                a = c.request(s.port, q, timeout=2.0)
                if a and a[:4] == b"\xff\xff\xff\xff":
                    answers.append(a)
    return answers or [b"\xff\xff\xff\xffI\x11name\x00map\x00dir\x00game\x00\xf0\x00\x01\x10"]


def payloads(rng, answers):
    """The kinds of datagram, each a function giving one."""

    def random_bytes():
        return rng.randbytes(rng.randrange(0, MAX_DATAGRAM + 1))

    def truncated():
        a = rng.choice(answers)
        return a[: rng.randrange(0, len(a))]

    def oversized():
        a = rng.choice(answers)
        return a + rng.randbytes(rng.randrange(1, MAX_DATAGRAM - len(a) + 1))

    def whole():
        return rng.choice(answers)  # from a port that no server has

    def selftest():
        return rng.choice([b"selftest", b"selftest" + rng.randbytes(rng.randrange(1, 8)),
                           b"selftes", b"SELFTEST"])

    def challenge():
        return b"\xff\xff\xff\xffA" + rng.randbytes(rng.choice([4, 4, 0, 3, 40]))

    def header_only():
        return b"\xff\xff\xff\xff" + rng.choice(b"ImAD").to_bytes(1, "little") + rng.randbytes(
            rng.randrange(0, 64))

    return [random_bytes, truncated, oversized, whole, selftest, challenge, header_only]


def flood(sampler, seconds, rng, answers):
    """Sends for `seconds`, following the socket's port as the probe reports it. Returns the
    datagrams sent per kind."""
    senders = []
    for addr in (w.LOOPBACK, "127.0.0.2"):
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        try:
            s.bind((addr, 0))
            senders.append(s)
        except OSError:
            s.close()
    kinds = payloads(rng, answers)
    sent = {k.__name__: 0 for k in kinds}
    start = time.time()
    byte_budget = 0.0
    limit = int(seconds * RATE_PER_S)
    for n in range(limit):
        elapsed = time.time() - start
        if elapsed >= seconds:
            break
        ahead = n / RATE_PER_S - elapsed
        if ahead > 0:
            time.sleep(ahead)
        ports = sampler.latest_ports()
        if not ports:
            continue
        kind = rng.choice(kinds)
        data = kind()
        byte_budget += len(data)
        if byte_budget > BYTES_PER_S * (time.time() - start + 1):
            continue
        try:
            rng.choice(senders).sendto(data, (w.LOOPBACK, rng.choice(ports)))
            sent[kind.__name__] += 1
        except OSError:
            pass  # a port that has just gone: the next reading brings the new one
    for s in senders:
        s.close()
    return sent


def run(args):
    rng, seed = w.make_rng(args.seed)
    program = w.Program(args.build, args.folder, args.servers, rng)
    w.log(f"flood: {args.seconds} s against stvx.exe watching {args.servers} servers")
    program.start()
    problems = []
    try:
        if not program.wait_all_started(90):
            w.log("FAIL: not every server was started")
            return False
        # Two cycles with every server answering before the flood begins.
        time.sleep(2 * CI + 1)
        program.start_sampling(int(args.seconds + 4 * CI + 60), SAMPLE_MS)
        for _ in range(200):
            if program.sampler.latest_ports():
                break
            time.sleep(0.1)
        if not program.sampler.latest_ports():
            w.log("FAIL: the probe found no UDP port of stvx.exe")
            return False
        w.log(f"stvx.exe's query socket: port {program.sampler.latest_ports()}")
        time.sleep(2 * CI)
        flood_start = w.now_ms()
        sent = flood(program.sampler, args.seconds, rng, real_answers(program))
        flood_end = w.now_ms()
        # Long enough afterwards for a server starved of answers to have been restarted.
        time.sleep((w.SETTINGS["NetworkCheckTimes"] + 2) * CI)
        samples = program.sampler.snapshot()
        gone = program.sampler.gone
    finally:
        program.stop()

    w.log("sent: " + ", ".join(f"{k} {v}" for k, v in sent.items()))
    restarts = sum(len(s.starts()) - 1 for s in program.servers)
    w.log(f"servers restarted: {restarts}")
    if restarts:
        problems.append(f"{restarts} restarts of healthy servers")
    text = program.month_log()
    if "Restarting" in text:
        problems.append("the log has restarts: " + text[-500:])
    if gone is not None:
        problems.append(f"stvx.exe ended during the flood ({gone})")
    during = [s for s in samples if flood_start <= s["t"] <= flood_end]
    unanswered = [s for s in during if s["answer"] < 0]
    gaps = [b["t"] - a["t"] for a, b in zip(during, during[1:])]
    if during:
        w.log(f"main window: {len(during)} samples during the flood, slowest answer "
              f"{max(s['answer'] for s in during)} ms, longest gap {max(gaps, default=0)} ms")
    if not during or unanswered or max(gaps, default=0) > GAP_LIMIT_MS:
        problems.append(f"main window did not answer within 1 s ({len(unanswered)} samples)")
    w.report_ports([s for s in samples if s["t"] < flood_start], "before the flood:")
    w.report_ports(during, "during the flood:")
    w.report_ports([s for s in samples if s["t"] > flood_end], "after the flood:")
    before = [s for s in samples if s["t"] < flood_start]
    after = [s for s in samples if s["t"] > flood_end]
    flat = {}
    if before and after:
        flat = w.flatness(before + after, before[0]["t"], after[-1]["t"],
                          min(before[-1]["t"] - before[0]["t"], after[-1]["t"] - after[0]["t"]) + 1)
    flat_ok = w.report_flatness(flat, "before and after the flood:")
    return w.verdict("flood", problems, seed, flat_ok)


if __name__ == "__main__":
    w.main(run, ("seconds", dict(type=float)), ("--servers", dict(type=int, default=4)))
