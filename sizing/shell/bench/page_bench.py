#!/usr/bin/python3
"""page_bench.py - the start page and a page event timed request by request, on one or more programs.

    page_bench.py ROUNDS REQUESTS LABEL=START_ADDRESS [LABEL=START_ADDRESS ...]

Each program is given by a label and its start address (the page request "pantra.php"). Four loads
are measured on each: the start page opened by a new visitor ("GET", every request without a
session, so every one opens a session) and the page event of the start page's "Start" button
("POST", the same session and state posted again, answered with the start page), each on one
connection and on 8 connections at once. A load of REQUESTS requests (shared out among the
connections) runs ROUNDS times; the programs take turns within each round, in an order that
changes from round to round, so that a shared machine's changing load falls on all of them alike.

Printed per program and load: the requests, the median, the 99th percentile and the maximum in ms
(from sending the request to the last byte of the answer, a new connection included where the
server closed the last one). Every answer must be the start page with status 200; the first that
is not ends the run with exit status 1. Only Python's standard library.
"""

import http.client
import re
import sys
import threading
import time
import urllib.parse

sys.dont_write_bytecode = True  # no __pycache__ in the source folder

ANSWER_SECONDS = 30  # one answer; a sanitized build beside other work takes far less
START_TITLE = "<title>Welcome to Mekasto"
CONNECTION_COUNTS = (1, 8)
LOADS = ("GET", "POST")


class BenchFailure(Exception):
    """An answer was not the start page."""


class Client:
    """One keep-alive connection to a program; opened again whenever the server closed it."""

    def __init__(self, address):
        parts = urllib.parse.urlsplit(address)
        self.host = parts.hostname
        self.port = parts.port
        self.path = parts.path
        self.connection = None

    def request(self, method, body=None):
        """The answer's text; its time is the caller's to take."""
        headers = {}
        if body is not None:
            headers["Content-Type"] = "application/x-www-form-urlencoded"
        for attempt in (1, 2):
            if self.connection is None:
                self.connection = http.client.HTTPConnection(self.host, self.port, timeout=ANSWER_SECONDS)
            try:
                self.connection.request(method, self.path, body=body, headers=headers)
                answer = self.connection.getresponse()
                text = answer.read().decode("utf-8")
            except (http.client.RemoteDisconnected, BrokenPipeError, ConnectionResetError):
                # A kept connection the server closed in between: once more on a new one.
                self.connection.close()
                self.connection = None
                if attempt == 2:
                    raise
                continue
            if answer.will_close:
                self.connection.close()
                self.connection = None
            if answer.status != 200 or START_TITLE not in text:
                raise BenchFailure(f"{method} answered {answer.status}: {text[:200]!r}")
            return text
        raise BenchFailure("no answer")


def event_body(page):
    """The start page's form posted back with its "Start" button."""
    session = re.search(r'name="sessionid" value="([^"]*)"', page)
    state = re.search(r'name="stateid" value="([^"]*)"', page)
    if session is None or state is None:
        raise BenchFailure("the start page has no session or state id")
    return urllib.parse.urlencode({"sessionid": session.group(1), "stateid": state.group(1),
                                   "QNSUBMITEVENT": "IDC_START"})


def run_load(address, load, connections, requests):
    """The latencies (s) of requests requests of the load over the connections."""
    clients = [Client(address) for _ in range(connections)]
    bodies = [None] * connections
    if load == "POST":
        # Every connection posts in a session of its own, opened before the clock runs.
        bodies = [event_body(client.request("GET")) for client in clients]
    shares = [requests // connections + (1 if index < requests % connections else 0)
              for index in range(connections)]
    latencies = [[] for _ in range(connections)]
    failures = []

    def work(index):
        try:
            for _ in range(shares[index]):
                began = time.perf_counter()
                clients[index].request(load, bodies[index])
                latencies[index].append(time.perf_counter() - began)
        except Exception as failure:  # noqa: BLE001 - reported for the whole run below
            failures.append(failure)

    threads = [threading.Thread(target=work, args=(index,)) for index in range(connections)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for client in clients:
        if client.connection is not None:
            client.connection.close()
    if failures:
        raise BenchFailure(f"{load} on {connections} connection(s): {failures[0]}")
    return [latency for part in latencies for latency in part]


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def main(arguments):
    if len(arguments) < 3:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    rounds, requests = int(arguments[0]), int(arguments[1])
    programs = [argument.split("=", 1) for argument in arguments[2:]]
    if rounds < 1 or requests < 1 or any(len(program) != 2 for program in programs):
        print("page_bench.py: ROUNDS and REQUESTS are positive, programs are LABEL=ADDRESS", file=sys.stderr)
        return 2
    results = {}
    try:
        for round_index in range(rounds):
            shift = round_index % len(programs)
            order = programs[shift:] + programs[:shift]
            for load in LOADS:
                for connections in CONNECTION_COUNTS:
                    for label, address in order:
                        latencies = run_load(address, load, connections, requests)
                        results.setdefault((label, load, connections), []).extend(latencies)
    except (BenchFailure, OSError) as failure:
        print(f"page_bench.py: {failure}", file=sys.stderr)
        return 1
    print(f"{'program':<12} {'load':<6} {'conn.':>5} {'requests':>9} {'median ms':>10} {'p99 ms':>8} {'max ms':>8}")
    for load in LOADS:
        for connections in CONNECTION_COUNTS:
            for label, _ in programs:
                values = results[(label, load, connections)]
                print(f"{label:<12} {load:<6} {connections:>5} {len(values):>9} "
                      f"{percentile(values, 0.5) * 1000:>10.3f} {percentile(values, 0.99) * 1000:>8.3f} "
                      f"{max(values) * 1000:>8.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
