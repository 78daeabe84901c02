"""What the soak and flood scripts share: a program folder of fake servers, stvx.exe run in
it under Wine, the probe that samples it from outside, and the records that are read back
afterwards (the fake servers' start records and stvx's month log).

Everything talks to 127.0.0.1 only, and every wait is bounded in time.
"""

import argparse
import os
import random
import socket
import statistics
import subprocess
import sys
import threading
import time

LOOPBACK = "127.0.0.1"
MAIN_CLASS = "TfrmStavrix.UnicodeClass"

# The check options every run writes to stvx.ini; the bounds below are computed from them.
SETTINGS = {
    "CheckInterval": 4,
    "ProcessCheckTimes": 2,
    "NetworkCheckTimes": 10,
    "MaxStartCount": 3,
    "EnableBoost": 0,
}

KINDS = ["source", "source", "goldsrc47", "goldsrc46", "goldsrc48", "hltv"]

# "Flat" from the first window of the measured span to the last: the median of each
# window may grow by no more than this. The log page keeps every line it shows (a few
# hundred bytes each), which private memory may absorb within its allowance.
FLAT_TOLERANCE = {"handles": 16, "gdi": 16, "user": 16, "windows": 0, "private": 4 << 20}


def log(msg):
    print(f"==> {msg}", flush=True)


def win_path(unix_path):
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


def now_ms():
    return int(time.time() * 1000)


def free_udp_ports(count, rng):
    """Ports of 127.0.0.1 that were free a moment ago, below the ephemeral range of Linux."""
    ports = []
    for _ in range(count * 50):
        if len(ports) == count:
            break
        port = rng.randrange(20000, 32000)
        if port in ports:
            continue
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        try:
            s.bind((LOOPBACK, port))
            ports.append(port)
        except OSError:
            pass
        finally:
            s.close()
    if len(ports) != count:
        raise RuntimeError("not enough free UDP ports")
    return ports


class Server:
    def __init__(self, name, port, kind, folder):
        self.name, self.port, self.kind = name, port, kind
        self.starts_file = os.path.join(folder, name, "hlds.exe.starts")

    def starts(self):
        """The start record: [(ms since 1970, pid)]."""
        try:
            with open(self.starts_file, encoding="ascii") as f:
                return [tuple(int(x) for x in line.split()) for line in f if line.strip()]
        except FileNotFoundError:
            return []


class Program:
    """stvx.exe in a program folder of its own under `root`, with `count` fake servers."""

    def __init__(self, build_dir, root, count, rng):
        self.build_dir, self.folder = build_dir, root
        os.makedirs(root, exist_ok=True)
        ports = free_udp_ports(count, rng)
        self.servers = [
            Server(f"srv{i + 1:02d}", ports[i], KINDS[i % len(KINDS)], root) for i in range(count)
        ]
        spec = os.path.join(root, "servers.txt")
        with open(spec, "w", encoding="ascii") as f:
            for s in self.servers:
                f.write(f"{s.name} {s.port} {s.kind}\n")
        args = [
            self.exe("bench/soak/soak_folder.exe"),
            win_path(root),
            win_path(os.path.join(build_dir, "app/stvx.exe")),
            win_path(os.path.join(build_dir, "tests/fixtures/fakeserver/fakesrv.exe")),
            win_path(spec),
        ] + [f"{k}={v}" for k, v in SETTINGS.items()]
        subprocess.run(["wine"] + args, check=True, timeout=120, stdout=subprocess.DEVNULL)
        self.process = None
        self.sampler = None

    def exe(self, rel):
        return os.path.join(self.build_dir, rel)

    def start(self):
        self.process = subprocess.Popen(["wine", "stvx.exe"], cwd=self.folder,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def wait_all_started(self, timeout_s):
        """True once every server has written its first start record."""
        end = time.time() + timeout_s
        while time.time() < end:
            if all(s.starts() for s in self.servers):
                return True
            time.sleep(0.5)
        return False

    def start_sampling(self, seconds, interval_ms):
        self.sampler = Sampler(self.exe("bench/soak/stvx_probe.exe"), seconds, interval_ms)

    def stop(self):
        """Ends stvx first (so that it restarts nothing), then every fake server."""
        if self.sampler:
            self.sampler.stop()
        subprocess.run(["wine", self.exe("bench/soak/stvx_probe.exe"), "close", "10000"],
                       timeout=60, stdout=subprocess.DEVNULL)
        if self.process:
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.process.kill()
        with Control() as c:
            for s in self.servers:
                c.command(s.port, "exit", timeout=0.5)

    def month_log(self):
        logs = os.path.join(self.folder, "logs")
        text = ""
        for name in sorted(os.listdir(logs)) if os.path.isdir(logs) else []:
            with open(os.path.join(logs, name), "rb") as f:
                text += f.read().decode("utf-16-le", errors="replace").lstrip("\ufeff") + "\r\n"
        return text


class Control:
    """A socket on 127.0.0.1 for the fake servers' control datagrams."""

    def __enter__(self):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind((LOOPBACK, 0))
        return self

    def __exit__(self, *exc):
        self.sock.close()

    def command(self, port, cmd, timeout=3.0):
        """Sends "FAKE <cmd>"; True when "FAKE ok <cmd>" came back in time."""
        self.sock.settimeout(0.2)
        end = time.time() + timeout
        self.sock.sendto(b"FAKE " + cmd.encode(), (LOOPBACK, port))
        want = b"FAKE ok " + cmd.encode()
        while time.time() < end:
            try:
                data, addr = self.sock.recvfrom(65535)
            except socket.timeout:
                continue
            except OSError:
                continue
            if addr[1] == port and data == want:
                return True
        return False

    def request(self, port, payload, timeout=3.0):
        """The first datagram back from `port` within the time, or None."""
        self.sock.settimeout(0.2)
        end = time.time() + timeout
        self.sock.sendto(payload, (LOOPBACK, port))
        while time.time() < end:
            try:
                data, addr = self.sock.recvfrom(65535)
            except (socket.timeout, OSError):
                continue
            if addr[1] == port:
                return data
        return None


class Sampler:
    """Runs `stvx_probe sample` and keeps its lines; the latest UDP ports on request."""

    def __init__(self, probe, seconds, interval_ms):
        self.samples, self.gone = [], None
        self.lock = threading.Lock()
        self.proc = subprocess.Popen(["wine", probe, "sample", str(seconds), str(interval_ms)],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        for line in self.proc.stdout:
            words = line.split()
            if not words:
                continue
            with self.lock:
                if words[0] == "sample" and len(words) == 10:
                    t, pid, handles, gdi, user, windows, private, answer = map(int, words[1:9])
                    ports = [] if words[9] in ("-", "-1") else [int(p) for p in words[9].split(",")]
                    self.samples.append(dict(t=t, pid=pid, handles=handles, gdi=gdi, user=user,
                                             windows=windows, private=private, answer=answer,
                                             ports=ports))
                elif words[0] == "gone":
                    self.gone = int(words[1])
                elif words[0] in ("nowindow", "noprocess"):
                    self.gone = -1

    def latest_ports(self):
        with self.lock:
            return self.samples[-1]["ports"] if self.samples else []

    def snapshot(self):
        with self.lock:
            return list(self.samples)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        self.thread.join(timeout=5)


def flatness(samples, start_ms, end_ms, window_ms):
    """Per metric: (median of the first window, median of the last window, growth, ok).
    Metrics that could not be read (-1) are left out."""
    span = [s for s in samples if start_ms <= s["t"] <= end_ms]
    first = [s for s in span if s["t"] < start_ms + window_ms]
    last = [s for s in span if s["t"] > end_ms - window_ms]
    result = {}
    if not first or not last:
        return result
    for metric, tolerance in FLAT_TOLERANCE.items():
        a = [s[metric] for s in first if s[metric] >= 0]
        b = [s[metric] for s in last if s[metric] >= 0]
        if not a or not b:
            continue
        ma, mb = statistics.median(a), statistics.median(b)
        result[metric] = (ma, mb, mb - ma, mb - ma <= tolerance)
    return result


def report_flatness(result, label):
    ok = True
    for metric, (a, b, growth, fine) in result.items():
        log(f"{label} {metric}: {a:.0f} -> {b:.0f} (growth {growth:+.0f}, "
            f"allowed {FLAT_TOLERANCE[metric]:+d}) {'ok' if fine else 'FAIL'}")
        ok = ok and fine
    if not result:
        log(f"{label}: no samples to judge")
        ok = False
    return ok


def report_ports(samples, label):
    """How the query socket looked from outside: its ports, and the samples that caught it
    closed (between the self-test's close and reopen) or doubled."""
    seen = sorted({tuple(s["ports"]) for s in samples})
    closed = [s["t"] for s in samples if not s["ports"]]
    doubled = [s["t"] for s in samples if len(s["ports"]) > 1]
    log(f"{label} query socket ports seen: {seen}; {len(closed)} samples without a socket, "
        f"{len(doubled)} with more than one")


def make_rng(seed):
    if seed is None:
        seed = random.SystemRandom().randrange(1 << 32)
    log(f"seed {seed} (repeat with --seed {seed})")
    return random.Random(seed), seed


def verdict(name, problems, seed, *checks):
    """Logs each problem and the run's verdict; True when there was none and every other
    check passed."""
    for p in problems:
        log(f"FAIL: {p}")
    ok = not problems and all(checks)
    log(f"{name} {'passed' if ok else 'FAILED'} (seed {seed})")
    return ok


def main(run, *arguments):
    """Reads `<build dir> <run folder>`, then `arguments` (argparse's add_argument
    parameters as (name, options) pairs) and --seed N; exits 0 when `run` passed."""
    p = argparse.ArgumentParser()
    p.add_argument("build")
    p.add_argument("folder")
    for name, options in arguments:
        p.add_argument(name, **options)
    p.add_argument("--seed", type=int)
    sys.exit(0 if run(p.parse_args()) else 1)
