#!/usr/bin/env python3
"""CPU time per request of two builds of the test server, old against new.

    python3 bench/compare.py OLD_SERVER NEW_SERVER [request names, comma-separated]

Both servers run side by side on the servers' cores (bench.py's split); for
each request of requests.tsv named (default: dashboard,settings) wrk loads
them in turn, old, new, old, new, ... BENCH_ROUNDS times each (3 unless set),
and the medians of each server's CPU microseconds per request are compared.
Whether the two answer the same bytes is said too: a refactoring should
compare pages that are the same.

Settings as bench.py's: BENCH_SECONDS, BENCH_WARMUP, BENCH_ROUNDS, BENCH_CONNS
(the first value is used).
"""
import os
import statistics
import sys

os.environ.setdefault("BENCH_ROUNDS", "3")
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench  # noqa: E402


def start(path):
    bench.SERVER = path
    return bench.start_tarnel()


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    old_path, new_path = sys.argv[1], sys.argv[2]
    names = (sys.argv[3] if len(sys.argv) > 3 else "dashboard,settings").split(",")
    reqs = {r["name"]: r for r in bench.read_requests()}
    missing = [n for n in names if n not in reqs]
    if missing:
        sys.exit(f"compare: no request named {', '.join(missing)} in requests.tsv")
    conns = bench.CONNS[0]
    workdir = bench.tempfile.mkdtemp(prefix="tarnel-compare-")
    old, old_port = start(old_path)
    new, new_port = start(new_path)
    try:
        print(f"{bench.ROUNDS} runs each of {bench.SECONDS} s at {conns} connections, old and new in turn")
        for name in names:
            req = reqs[name]
            same = bench.fetch_body(old_port, req) == bench.fetch_body(new_port, req)
            script = bench.wrk_script(workdir, req, name)
            urls = {"old": f"http://127.0.0.1:{old_port}{req['path']}",
                    "new": f"http://127.0.0.1:{new_port}{req['path']}"}
            pids = {"old": [old.pid], "new": [new.pid]}
            res = {k: [] for k in urls}
            for url in urls.values():
                bench.wrk(url, conns, bench.WARMUP, script)
            for _ in range(bench.ROUNDS):
                for k, url in urls.items():
                    before = bench.cpu_seconds(pids[k])
                    r = bench.wrk(url, conns, bench.SECONDS, script)
                    r["cpu"] = (bench.cpu_seconds(pids[k]) - before) * 1e6 / max(1, r["requests"])
                    res[k].append(r)
            runs = {k: ", ".join(f"{r['cpu']:.1f}" for r in v) for k, v in res.items()}
            med = {k: statistics.median(r["cpu"] for r in v) for k, v in res.items()}
            print(f"{name}: old {med['old']:.1f} µs/req ({runs['old']}), new {med['new']:.1f} µs/req "
                  f"({runs['new']}): new/old {med['new'] / med['old']:.3f}; "
                  f"{'the same bytes' if same else 'DIFFERENT bytes'}")
    finally:
        for p in (old, new):
            p.kill()
            p.wait()


if __name__ == "__main__":
    main()
