#!/usr/bin/env python3
"""Load benchmark: tarnel against nginx serving the same bytes.

For each request of requests.tsv: capture the body from tarnel, write it to
nginx's root, then run wrk against both (interleaved: tarnel, nginx, tarnel,
nginx) at 64 and 256 keep-alive connections, and report the medians. Servers
run on the first half of the cores, wrk on the rest. Then the memory run:
10,000 idle keep-alive connections held beside the 64-connection dashboard
load. Last the ceiling: the dashboard's bytes served from memory by the same
HTTP layer with no render, against nginx. Then hostile memory: 10,000
connections each holding the largest header the server accepts, unfinished,
then 10,000 each holding the largest body all but its last byte, each beside
the 64-connection dashboard load, with peak and settled resident memory.
Then the `make run` binary itself, started as a deployment would start it
(under `taskset` with the servers' cores and nothing else: it sizes its
threads from that mask), against nginx on the dashboard, settings and
activity pages. Every run also reports each server's CPU time per request
(user and system, all its threads), which the machine's other load disturbs
far less than requests per second. Every run is bounded in time and targets
only 127.0.0.1.

Settings (environment): BENCH_SECONDS (10), BENCH_WARMUP (2), BENCH_ROUNDS (2),
BENCH_CONNS ("64,256"), BENCH_ONLY (comma-separated request names),
BENCH_IDLE (10000), BENCH_HOSTILE (10000 connections per hostile run; 0 skips
it). BENCH_HOSTILE_ONLY=1 runs the hostile memory runs alone and rewrites only
their section of results.md.
"""
import os
import re
import resource
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "release", "tests", "tarnel-test-server")
# The binary `make run` starts, which listens on port 8080.
DEPLOYED = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
    os.path.dirname(os.path.abspath(SERVER)), "..", "src", "cmd", "server", "tarnel-server")
DEPLOYED_PORT = 8080
DEPLOYED_PAGES = ("dashboard", "settings", "dashboard-activity")
SECONDS = int(os.environ.get("BENCH_SECONDS", "10"))
WARMUP = int(os.environ.get("BENCH_WARMUP", "2"))
ROUNDS = int(os.environ.get("BENCH_ROUNDS", "2"))
CONNS = [int(c) for c in os.environ.get("BENCH_CONNS", "64,256").split(",")]
ONLY = set(filter(None, os.environ.get("BENCH_ONLY", "").split(",")))
IDLE = int(os.environ.get("BENCH_IDLE", "10000"))
HOSTILE = int(os.environ.get("BENCH_HOSTILE", "10000"))
HOSTILE_ONLY = os.environ.get("BENCH_HOSTILE_ONLY") == "1"

# The server's largest accepted request, as src/http/limits.h sets it.
MAX_LINE_BYTES = 8 << 10
MAX_HEADER_BYTES = 32 << 10
MAX_BODY_BYTES = 16 << 10
# What the hostile runs must show.
HOSTILE_PEAK_MIB = 256
HOSTILE_P99_MS = 10
HOSTILE_RETURN_MIB = 32
HOSTILE_HEADING = "## Memory under hostile load"

CORES = os.cpu_count() or 2
SERVER_CORES = max(1, CORES // 2)
WRK_CORES = max(1, CORES - SERVER_CORES)
SERVER_SET = f"0-{SERVER_CORES - 1}"
WRK_SET = f"{SERVER_CORES}-{CORES - 1}" if CORES > 1 else "0"


def read_requests():
    reqs = []
    with open(os.path.join(HERE, "requests.tsv")) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cols = line.rstrip("\n").split("\t")
            cols += [""] * (5 - len(cols))
            name, method, path, headers, body = cols[:5]
            hdrs = [h.strip() for h in headers.split(";") if h.strip()]
            if not ONLY or name in ONLY:
                reqs.append(dict(name=name, method=method, path=path, headers=hdrs, body=body))
    return reqs


def wait_port(port, timeout=10):
    end = time.time() + timeout
    while time.time() < end:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                return
        except OSError:
            time.sleep(0.05)
    raise RuntimeError(f"nothing listens on {port}")


def start_tarnel(extra=()):
    p = subprocess.Popen(["taskset", "-c", SERVER_SET, SERVER, "--threads", str(SERVER_CORES),
                          *extra], stdout=subprocess.PIPE, text=True)
    line = p.stdout.readline()
    m = re.match(r"PORT=(\d+)", line)
    if not m:
        p.kill()
        raise RuntimeError(f"test server printed {line!r}")
    return p, int(m.group(1))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_nginx(root, workdir):
    # mkdtemp makes its folder the owner's alone, and nginx's workers run as
    # another user: without this every request is a 403 and an error line.
    for path in (workdir, root):
        os.chmod(path, 0o755)
    for name in os.listdir(root):
        os.chmod(os.path.join(root, name), 0o644)
    port = free_port()
    conf = os.path.join(workdir, "nginx.conf")
    with open(conf, "w") as f:
        f.write(f"""
worker_processes {SERVER_CORES};
worker_cpu_affinity auto;
worker_rlimit_nofile 65536;
pid {workdir}/nginx.pid;
error_log {workdir}/error.log error;
daemon off;
events {{ worker_connections 16384; multi_accept on; }}
http {{
  access_log off;
  sendfile on;
  tcp_nopush on;
  tcp_nodelay on;
  keepalive_timeout 120s;
  keepalive_requests 100000;
  open_file_cache max=1000 inactive=60s;
  open_file_cache_valid 60s;
  default_type text/html;
  client_body_temp_path {workdir}/body;
  proxy_temp_path {workdir}/proxy;
  fastcgi_temp_path {workdir}/fastcgi;
  uwsgi_temp_path {workdir}/uwsgi;
  scgi_temp_path {workdir}/scgi;
  server {{
    listen 127.0.0.1:{port} reuseport;
    root {root};
    # POST routes: serve the same static bytes.
    error_page 405 =200 $uri;
  }}
}}
""")
    p = subprocess.Popen(["taskset", "-c", SERVER_SET, "nginx", "-c", conf, "-p", workdir],
                         stderr=subprocess.DEVNULL)
    wait_port(port)
    return p, port


def check_nginx(port, root, reqs):
    """nginx answers each request as wrk will send it with the file tarnel gave."""
    for req in reqs:
        with open(os.path.join(root, req["name"] + ".html"), "rb") as f:
            want = f.read()
        if fetch_body(port, dict(req, path=f"/{req['name']}.html")) != want:
            raise RuntimeError(f"nginx does not serve {req['name']}.html as tarnel gave it")


def raw_request(port, req, keep=False):
    lines = [f"{req['method']} {req['path']} HTTP/1.1", f"Host: 127.0.0.1:{port}"]
    lines += req["headers"]
    body = req["body"].encode()
    if req["method"] == "POST":
        lines.append(f"Content-Length: {len(body)}")
    if not keep:
        lines.append("Connection: close")
    return ("\r\n".join(lines) + "\r\n\r\n").encode() + body


def fetch_body(port, req):
    with socket.create_connection(("127.0.0.1", port)) as s:
        s.sendall(raw_request(port, req))
        data = b""
        while chunk := s.recv(65536):
            data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    if not head.startswith(b"HTTP/1.1 200"):
        raise RuntimeError(f"{req['name']}: {head[:40]!r}")
    return body


def wrk_script(workdir, req, name):
    path = os.path.join(workdir, name + ".lua")
    with open(path, "w") as f:
        f.write(f'wrk.method = "{req["method"]}"\n')
        for h in req["headers"]:
            k, _, v = h.partition(":")
            f.write(f'wrk.headers["{k.strip()}"] = "{v.strip()}"\n')
        if req["body"]:
            f.write(f'wrk.body = "{req["body"]}"\n')
    return path


def wrk(url, conns, seconds, script):
    threads = min(WRK_CORES, conns)
    cmd = ["taskset", "-c", WRK_SET, "wrk", "-t", str(threads), "-c", str(conns),
           "-d", f"{seconds}s", "--latency", "--timeout", "5s", "-s", script, url]
    out = subprocess.run(cmd, capture_output=True, text=True, timeout=seconds + 30).stdout
    rps = float(re.search(r"Requests/sec:\s+([\d.]+)", out).group(1))

    def lat(pct):
        m = re.search(rf"^\s+{pct}%\s+([\d.]+)(us|ms|s)\s*$", out, re.M)
        v, unit = float(m.group(1)), m.group(2)
        return v * {"us": 0.001, "ms": 1.0, "s": 1000.0}[unit]

    errors = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
    sock = re.search(r"Socket errors: (.*)", out)
    return dict(rps=rps, p50=lat(50), p99=lat(99), requests=int(re.search(r"(\d+) requests in", out).group(1)),
                errors=(int(errors.group(1)) if errors else 0), sock=(sock.group(1) if sock else ""))


def cpu_seconds(pids):
    """User and system CPU time of the processes (all their threads), in seconds."""
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / os.sysconf("SC_CLK_TCK")


def nginx_workers(master):
    out = subprocess.run(["pgrep", "-P", str(master.pid)], capture_output=True, text=True).stdout
    return [int(p) for p in out.split()]


def vm(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def run_pair(tport, nport, req, script, conns, pids=None, tarnel_url=None):
    return run_set({"tarnel": tarnel_url or f"http://127.0.0.1:{tport}{req['path']}",
                    "nginx": f"http://127.0.0.1:{nport}/{req['name']}.html"}, script, conns, pids)


def run_set(urls, script, conns, pids=None):
    """wrk against each URL in turn, ROUNDS times interleaved; the medians.
    With `pids` (a function giving each name's server processes), also the
    CPU microseconds each server spent per request."""
    res = {name: [] for name in urls}
    for url in urls.values():
        wrk(url, conns, WARMUP, script)
    for _ in range(ROUNDS):
        for name, url in urls.items():
            procs = pids(name) if pids else []
            before = cpu_seconds(procs)
            r = wrk(url, conns, SECONDS, script)
            r["cpu"] = (cpu_seconds(procs) - before) * 1e6 / max(1, r["requests"]) if procs else 0.0
            res[name].append(r)
    med = lambda runs, k: statistics.median(r[k] for r in runs)
    return {s: {k: med(r, k) for k in ("rps", "p50", "p99", "cpu")} | {"errors": sum(x["errors"] for x in r)}
            for s, r in res.items()}


def idle_connections(port, n, req):
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    n = min(n, hard - 100)
    socks = []
    payload = raw_request(port, req, keep=True)
    for _ in range(n):
        s = socket.create_connection(("127.0.0.1", port))
        s.sendall(payload)
        socks.append(s)
    for s in socks:  # read each answer so the connection sits idle in keep-alive
        s.settimeout(10)
        got = b""
        while b"\r\n\r\n" not in got:
            got += s.recv(65536)
        head, _, rest = got.partition(b"\r\n\r\n")
        length = int(re.search(rb"Content-Length: (\d+)", head, re.I).group(1))
        while len(rest) < length:
            rest += s.recv(65536)
    return socks


def largest_header(port):
    """The largest header the server accepts, all but its closing blank line:
    full 8 KiB lines up to the 32 KiB header limit."""
    head = f"GET /dashboard HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n".encode()
    room = MAX_HEADER_BYTES - len(head) - 2  # the blank line never sent
    n = 0
    while room > 0:
        line = min(MAX_LINE_BYTES, room)
        name = f"X-Hold-{n}: ".encode()
        head += name + b"h" * (line - len(name) - 2) + b"\r\n"
        room -= line
        n += 1
    return head


def largest_body(port):
    """A POST of the largest body the server accepts, all but its last byte."""
    return (f"POST /authorize/deny HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n"
            f"Content-Length: {MAX_BODY_BYTES}\r\n\r\n").encode() + b"b" * (MAX_BODY_BYTES - 1)


def reset_peak(pid):
    """Starts VmHWM again from the current resident size."""
    try:
        with open(f"/proc/{pid}/clear_refs", "w") as f:
            f.write("5")
        return True
    except OSError:
        return False


def hostile_run(pid, port, payload, n, url, script):
    """n connections each send `payload` and hold it unfinished while wrk
    measures the dashboard; returns the figures of the run."""
    before = vm(pid, "VmRSS")
    exact_peak = reset_peak(pid)
    peak = [before]
    done = [False]

    def sample():
        while not done[0]:
            peak[0] = max(peak[0], vm(pid, "VmRSS"))
            time.sleep(0.02)

    sampler = threading.Thread(target=sample)
    sampler.start()
    socks = []
    try:
        for _ in range(n):
            s = socket.create_connection(("127.0.0.1", port))
            s.setblocking(False)
            try:
                s.send(payload)
            except OSError:
                pass  # already refused and closed
            socks.append(s)
        time.sleep(1.0)
        held = wrk(url, 64, SECONDS, script)
        refused = held_open = 0
        for s in socks:
            try:
                got = s.recv(256)
                if got.startswith(b"HTTP/1.1 503"):
                    refused += 1
                elif not got:
                    refused += 1  # closed after its answer was read by the kernel only
            except BlockingIOError:
                held_open += 1
            except OSError:
                refused += 1
    finally:
        for s in socks:
            s.close()
        done[0] = True
        sampler.join()
    if exact_peak:
        peak[0] = max(peak[0], vm(pid, "VmHWM"))
    time.sleep(3.0)  # closes, and a second or two for freed pages to go back
    after = vm(pid, "VmRSS")
    return dict(before=before, peak=peak[0], after=after, refused=refused, held=held_open,
                rps=held["rps"], p99=held["p99"], errors=held["errors"])


def hostile_memory(pid, port, dash, script):
    if HOSTILE <= 0:
        return []
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    n = min(HOSTILE, hard - 200)
    url = f"http://127.0.0.1:{port}{dash['path']}"
    # The same load with nothing held, for comparison on this machine now.
    alone = wrk(url, 64, SECONDS, script)
    alone_rss = vm(pid, "VmRSS")
    runs = [dict(name="nothing held (baseline)", n=0, size=0, held=0, refused=0, before=alone_rss,
                 peak=alone_rss, after=alone_rss, rps=alone["rps"], p99=alone["p99"],
                 errors=alone["errors"])]
    for name, payload in (("largest header, unfinished", largest_header(port)),
                          ("largest body less one byte", largest_body(port))):
        r = hostile_run(pid, port, payload, n, url, script)
        r.update(name=name, n=n, size=len(payload))
        runs.append(r)
        print(f"{name:28} {n} conns of {len(payload)} B: RSS {r['before']:.1f} -> peak {r['peak']:.1f} "
              f"-> {r['after']:.1f} MiB, {r['held']} held, {r['refused']} refused; dashboard "
              f"{r['rps']:.0f} rps p99 {r['p99']:.2f} ms", flush=True)
    return runs


def hostile_lines(runs):
    if not runs:
        return []
    lines = [
        HOSTILE_HEADING,
        "",
        f"Each run: the connections open and send their request, held unfinished; the "
        f"64-connection dashboard load runs {SECONDS}s beside them; then they close. "
        f"Limits: peak at most {HOSTILE_PEAK_MIB} MiB, dashboard p99 under {HOSTILE_P99_MS} ms, "
        f"memory back within {HOSTILE_RETURN_MIB} MiB of the start.",
        "",
        "| run | conns | bytes each | held | refused 503 | RSS start MiB | peak MiB | after MiB | "
        "dashboard rps | p99 ms | holds |",
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|",
    ]
    for r in runs:
        ok = (r["peak"] <= HOSTILE_PEAK_MIB and r["p99"] < HOSTILE_P99_MS and
              r["after"] - r["before"] <= HOSTILE_RETURN_MIB and r["errors"] == 0)
        verdict = "-" if r["n"] == 0 else ("yes" if ok else "NO")
        lines.append(f"| {r['name']} | {r['n']} | {r['size']} | {r['held']} | {r['refused']} | "
                     f"{r['before']:.1f} | {r['peak']:.1f} | {r['after']:.1f} | {r['rps']:.0f} | "
                     f"{r['p99']:.2f} | {verdict} |")
    load = os.getloadavg()
    lines += ["", f"Load average of the machine as the runs ended: {load[0]:.1f} "
              f"({CORES} cores); the baseline row is the same load with nothing held."]
    return lines


def write_hostile_section(lines):
    """Replaces the hostile section of results.md, keeping the rest."""
    path = os.path.join(HERE, "results.md")
    old = open(path).read() if os.path.exists(path) else ""
    at = old.find(HOSTILE_HEADING)
    if at >= 0:
        end = old.find("\n## ", at + len(HOSTILE_HEADING))
        rest = old[end + 1:] if end >= 0 else ""
        old = old[:at].rstrip("\n")
    else:
        rest = ""
        old = old.rstrip("\n")
    text = (old + "\n\n" if old else "") + "\n".join(lines) + "\n" + ("\n" + rest if rest else "")
    with open(path, "w") as f:
        f.write(text)


def hostile_only():
    dash = next(q for q in read_requests() if q["name"] == "dashboard")
    workdir = tempfile.mkdtemp(prefix="tarnel-bench-")
    tarnel, tport = start_tarnel()
    try:
        script = wrk_script(workdir, dash, "dashboard")
        fetch_body(tport, dash)  # warm
        wrk(f"http://127.0.0.1:{tport}{dash['path']}", 64, WARMUP, script)
        lines = hostile_lines(hostile_memory(tarnel.pid, tport, dash, script))
    finally:
        tarnel.send_signal(signal.SIGTERM)
        try:
            tarnel.wait(timeout=5)
        except subprocess.TimeoutExpired:
            tarnel.kill()
        shutil.rmtree(workdir, ignore_errors=True)
    print("\n".join(lines))
    write_hostile_section(lines)


def port_free(port):
    with socket.socket() as s:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            s.bind(("0.0.0.0", port))
            return True
        except OSError:
            return False


def threads_of(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("Threads:"):
                return int(line.split()[1])
    return 0


def deployed_runs(reqs, nport, ngx_pids, scripts):
    """The `make run` binary under taskset with the servers' cores, as a
    deployment would start it, against nginx: (threads, rows) or a reason
    it could not run."""
    if not os.path.exists(DEPLOYED):
        return f"no binary at {DEPLOYED}", []
    if not port_free(DEPLOYED_PORT):
        return f"port {DEPLOYED_PORT} is in use", []
    p = subprocess.Popen(["taskset", "-c", SERVER_SET, DEPLOYED], stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    rows = []
    try:
        wait_port(DEPLOYED_PORT)
        threads = threads_of(p.pid)
        for req in reqs:
            if req["name"] not in DEPLOYED_PAGES:
                continue
            for conns in CONNS:
                r = run_pair(DEPLOYED_PORT, nport, req, scripts[req["name"]], conns,
                             lambda name: [p.pid] if name == "tarnel" else ngx_pids)
                rows.append((req["name"], conns, r))
                t, n = r["tarnel"], r["nginx"]
                print(f"{'make run: ' + req['name']:28} c={conns:<4} {t['rps']:10.0f} rps p99 "
                      f"{t['p99']:.2f} ms | nginx {n['rps']:10.0f} rps p99 {n['p99']:.2f} ms | "
                      f"ratio {t['rps'] / n['rps']:.2f}", flush=True)
    finally:
        p.send_signal(signal.SIGTERM)
        try:
            p.wait(timeout=5)
        except subprocess.TimeoutExpired:
            p.kill()
    return threads, rows


def deployed_lines(threads, rows):
    lines = ["", f"## The `make run` binary under `taskset -c {SERVER_SET}`", ""]
    if not rows:
        return lines + [f"Not run: {threads}."]
    lines += [
        f"Started as a deployment would start it, with no thread count given: it ran {threads} "
        f"threads in all on the {SERVER_CORES} CPUs of its mask.",
        "",
        "| request | conns | rps | nginx rps | ratio | p99 ms | nginx p99 ms | p99 ratio | CPU µs/req | nginx CPU µs/req |",
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for name, conns, r in rows:
        t, n = r["tarnel"], r["nginx"]
        lines.append(f"| {name} | {conns} | {t['rps']:.0f} | {n['rps']:.0f} | {t['rps'] / n['rps']:.2f} | "
                     f"{t['p99']:.2f} | {n['p99']:.2f} | {t['p99'] / n['p99']:.2f} | {t['cpu']:.1f} | "
                     f"{n['cpu']:.1f} |")
    return lines


def main():
    if HOSTILE_ONLY:
        return hostile_only()
    if not os.path.exists(SERVER):
        sys.exit(f"bench: no server at {SERVER}")
    reqs = read_requests()
    workdir = tempfile.mkdtemp(prefix="tarnel-bench-")
    root = os.path.join(workdir, "root")
    os.makedirs(root)
    tarnel, tport = start_tarnel()
    nginx = fixed = None
    rows = []
    ceiling = []
    deployed_threads, deployed = "not reached", []
    try:
        scripts = {}
        for req in reqs:
            with open(os.path.join(root, req["name"] + ".html"), "wb") as f:
                f.write(fetch_body(tport, req))
            scripts[req["name"]] = wrk_script(workdir, req, req["name"])
        nginx, nport = start_nginx(root, workdir)
        check_nginx(nport, root, reqs)
        ngx_pids = nginx_workers(nginx)
        for req in reqs:
            size = os.path.getsize(os.path.join(root, req["name"] + ".html"))
            for conns in CONNS:
                r = run_pair(tport, nport, req, scripts[req["name"]], conns,
                             lambda name: [tarnel.pid] if name == "tarnel" else ngx_pids)
                rows.append((req["name"], size, conns, r))
                t, n = r["tarnel"], r["nginx"]
                print(f"{req['name']:24} {size:7d} B c={conns:<4} tarnel {t['rps']:10.0f} rps "
                      f"p50 {t['p50']:.2f} p99 {t['p99']:.2f} ms {t['cpu']:.1f} µs/req | nginx "
                      f"{n['rps']:10.0f} rps p50 {n['p50']:.2f} p99 {n['p99']:.2f} ms {n['cpu']:.1f} "
                      f"µs/req | ratio {t['rps'] / n['rps']:.2f}", flush=True)
        hwm = vm(tarnel.pid, "VmHWM")

        # The ceiling: the dashboard's bytes from memory through the same HTTP
        # layer, no render, against nginx again.
        dash_file = os.path.join(root, "dashboard.html")
        if os.path.exists(dash_file):
            fixed, fport = start_tarnel(["--fixed-body", dash_file])
            for conns in CONNS:
                r = run_set({"fixed": f"http://127.0.0.1:{fport}/dashboard",
                             "nginx": f"http://127.0.0.1:{nport}/dashboard.html"},
                            scripts["dashboard"], conns,
                            lambda name: [fixed.pid] if name == "fixed" else ngx_pids)
                ceiling.append((conns, r))
                print(f"{'dashboard bytes, no render':26} c={conns:<4} fixed {r['fixed']['rps']:10.0f} rps "
                      f"p99 {r['fixed']['p99']:.2f} ms | nginx {r['nginx']['rps']:10.0f} rps "
                      f"p99 {r['nginx']['p99']:.2f} ms | ratio {r['fixed']['rps'] / r['nginx']['rps']:.2f}",
                      flush=True)
            fixed.send_signal(signal.SIGTERM)
            fixed.wait(timeout=5)
            fixed = None

        deployed_threads, deployed = deployed_runs(reqs, nport, ngx_pids, scripts)

        # Memory at scale: idle keep-alive connections beside the dashboard load.
        dash = next((q for q in read_requests() if q["name"] == "dashboard"), reqs[0])
        rss_before = vm(tarnel.pid, "VmRSS")
        socks = idle_connections(tport, IDLE, dash)
        rss_idle = vm(tarnel.pid, "VmRSS")
        held = wrk(f"http://127.0.0.1:{tport}{dash['path']}", 64, SECONDS, scripts[dash["name"]])
        rss_load = vm(tarnel.pid, "VmRSS")
        held_count = len(socks)
        for s in socks:
            s.close()
        time.sleep(1.0)
        rss_after = vm(tarnel.pid, "VmRSS")

        hostile = hostile_memory(tarnel.pid, tport, dash, scripts[dash["name"]])
    finally:
        tarnel.send_signal(signal.SIGTERM)
        if nginx:
            nginx.send_signal(signal.SIGQUIT)
        if fixed:
            fixed.kill()
        for p in (tarnel, nginx, fixed):
            if p:
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
        shutil.rmtree(workdir, ignore_errors=True)

    lines = [
        f"# Benchmark ({CORES} cores: servers on {SERVER_CORES}, wrk on {WRK_CORES}; "
        f"{SECONDS}s runs, median of {ROUNDS})",
        "",
        "| request | bytes | conns | tarnel rps | nginx rps | ratio | tarnel p50 ms | tarnel p99 ms | nginx p99 ms | p99 ratio | tarnel CPU µs/req | nginx CPU µs/req | errors |",
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|",
    ]
    for name, size, conns, r in rows:
        t, n = r["tarnel"], r["nginx"]
        lines.append(f"| {name} | {size} | {conns} | {t['rps']:.0f} | {n['rps']:.0f} | "
                     f"{t['rps'] / n['rps']:.2f} | {t['p50']:.2f} | {t['p99']:.2f} | {n['p99']:.2f} | "
                     f"{t['p99'] / n['p99']:.2f} | {t['cpu']:.1f} | {n['cpu']:.1f} | {t['errors']} |")
    if ceiling:
        lines += [
            "",
            "The same dashboard bytes from memory through tarnel's HTTP layer, no render:",
            "",
            "| conns | fixed rps | nginx rps | ratio | fixed p99 ms | nginx p99 ms | p99 ratio | fixed CPU µs/req | nginx CPU µs/req |",
            "|---:|---:|---:|---:|---:|---:|---:|---:|---:|",
        ]
        for conns, r in ceiling:
            f, n = r["fixed"], r["nginx"]
            lines.append(f"| {conns} | {f['rps']:.0f} | {n['rps']:.0f} | {f['rps'] / n['rps']:.2f} | "
                         f"{f['p99']:.2f} | {n['p99']:.2f} | {f['p99'] / n['p99']:.2f} | {f['cpu']:.1f} | "
                         f"{n['cpu']:.1f} |")
    lines += deployed_lines(deployed_threads, deployed)
    lines += [
        "",
        f"Peak resident memory of tarnel during the runs (VmHWM): {hwm:.1f} MiB",
        "",
        f"Idle keep-alive connections held: {held_count}",
        f"Resident memory: before {rss_before:.1f} MiB, with them {rss_idle:.1f} MiB, "
        f"with them and the 64-connection dashboard load {rss_load:.1f} MiB, after they closed {rss_after:.1f} MiB",
        f"Dashboard throughput with them held: {held['rps']:.0f} rps (p99 {held['p99']:.2f} ms)",
    ]
    hostile_text = hostile_lines(hostile)
    if hostile_text:
        lines += [""] + hostile_text
    text = "\n".join(lines) + "\n"
    print()
    print(text)
    with open(os.path.join(HERE, "results.md"), "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
