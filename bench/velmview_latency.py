#!/usr/bin/env python3
"""velmview's answer time against velm's own run of the same word.

For each word: the time from sending POST /api/run to having read the whole
answer (one kept-alive connection, as the page has), and the wall time of
`velm -q -a --seed 1 WORD`, the velm run that computes the same: the result
line and every cycle's reported activations (velm also loads the language,
which velmview did once at start-up; the milliseconds of its cycle loop
alone, from -t, are shown beside). Each is the median of REPEATS runs
after one unmeasured warm-up. The goal is velmview <= 1.5 x velm + 5 ms.

    bench/velmview_latency.py [--build BUILD] [--repeats N] [WORD...]

Exits 1 when a word misses the goal. velm's files go to a temporary
directory, removed at the end.
"""
import argparse
import http.client
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WORDS = ["pint", "cat", "yacht", "mave", "strength", "through"]


def start_server(velmview):
    server = subprocess.Popen([velmview, "--port", "0"], stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline().strip()
    port = int(line.rsplit(":", 1)[1].rstrip("/"))
    return server, port


def time_request(connection, body):
    start = time.perf_counter()
    connection.request("POST", "/api/run", body, {"Content-Type": "application/json"})
    response = connection.getresponse()
    data = response.read()
    elapsed = time.perf_counter() - start
    if response.status != 200:
        raise SystemExit(f"velmview answered {response.status}: {data[:200]!r}")
    return elapsed, json.loads(data)


def time_velm(velm, word, directory):
    """The wall time, the result line and the cycle loop's own milliseconds (-t)."""
    start = time.perf_counter()
    out = subprocess.run([velm, "-q", "-a", "-t", "--seed", "1", word], cwd=directory,
                         check=True, capture_output=True, text=True).stdout
    elapsed = time.perf_counter() - start
    line, loop = out.strip().splitlines()[-1].rsplit(" (~", 1)
    return elapsed, line, int(loop.rstrip("ms)"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--repeats", type=int, default=20)
    parser.add_argument("words", nargs="*", default=WORDS)
    args = parser.parse_args()
    velm = os.path.join(args.build, "velm")
    server, port = start_server(os.path.join(args.build, "velmview"))
    missed = 0
    try:
        connection = http.client.HTTPConnection("127.0.0.1", port)
        print(f"{'word':10} {'cycles':>6} {'velm ms':>8} {'(its loop)':>10} {'velmview ms':>11} "
              f"{'goal ms':>8}")
        with tempfile.TemporaryDirectory() as directory:
            for word in args.words:
                body = json.dumps({"stimulus": word, "seed": 1})
                _, answer = time_request(connection, body)
                _, line, _ = time_velm(velm, word, directory)
                if answer["result"]["line"] != line:
                    raise SystemExit(f"{word}: velmview says {answer['result']['line']!r}, "
                                     f"velm {line!r}")
                served = statistics.median(time_request(connection, body)[0]
                                           for _ in range(args.repeats))
                runs = [time_velm(velm, word, directory) for _ in range(args.repeats)]
                ran = statistics.median(run[0] for run in runs)
                loop = statistics.median(run[2] for run in runs)
                goal = 1.5 * ran + 0.005
                missed += served > goal
                print(f"{word:10} {answer['result']['cycles']:6d} {ran * 1000:8.1f} {loop:10.0f} "
                      f"{served * 1000:11.1f} {goal * 1000:8.1f}"
                      f"{'' if served <= goal else '  MISSED'}")
    finally:
        server.terminate()
        server.wait()
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
