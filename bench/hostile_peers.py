#!/usr/bin/env python3
"""talumd against hostile peers, measured: the peak memory of talumd under a
request that asks for a huge formatted answer and under eight connections that
announce 64 MiB requests, and the answer time of a normal search while other
peers send expensive multi-term requests, hold idle connections and send a
gateway request without Content-length in small pieces.

    bench/hostile_peers.py TALUMD DATA [--user U --password P] [--skip-memory]

DATA is a built demo library (scripts/demo-library). Peers other than the
normal client use the loopback addresses 127.0.0.2 and up. --skip-memory leaves
out the two memory faults (for a talumd without budgets, which they would drive
out of memory).
"""

import argparse
import os
import socket
import statistics
import subprocess
import threading
import time

CLIENT = "4242"


def packet(command, params, user, password, client=CLIENT):
    workstation = "R"
    body = f"{workstation}\n{command}\n{client}\n1\n{password}\n{user}\n\n\n\n{params}"
    rest = f"{command}\n{body}".encode("utf-8")
    return str(len(rest)).encode() + b"\n" + rest


def exchange(port, data, source="127.0.0.1", timeout=120):
    with socket.create_connection(("127.0.0.1", port), timeout=timeout,
                                  source_address=(source, 0)) as s:
        s.sendall(data)
        s.shutdown(socket.SHUT_WR)
        chunks = []
        while True:
            chunk = s.recv(1 << 16)
            if not chunk:
                break
            chunks.append(chunk)
    return b"".join(chunks)


def results(answer):
    lines = answer.split(b"\r\n")
    return lines[10:-1] if len(lines) > 10 else []


def peak_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


class Server:
    def __init__(self, talumd, data):
        self.process = subprocess.Popen([talumd, "--data", data, "--port", "0", "--threads", "4"],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        self.port = int(line.rsplit(":", 1)[1])

    def peak_mb(self):
        return peak_kb(self.process.pid) / 1024

    def alive(self):
        return self.process.poll() is None

    def stop(self):
        self.process.terminate()
        self.process.wait()


def huge_answer(args):
    server = Server(args.talumd, args.data)
    start = time.monotonic()
    try:
        answer = results(exchange(server.port, packet(
            "K", 'CAT\n"$"\n0\n1\nx16000000', args.user, args.password)))
        first = answer[0].decode() if answer else "(no answer)"
    except OSError as error:
        first = f"(failed: {error})"
    took = time.monotonic() - start
    print(f"fault 1, K \"$\" with x16000000: answer {first}, {took:.1f} s, "
          f"talumd peak {server.peak_mb():.0f} MB, alive {server.alive()}")
    server.stop()


def announced_requests(args, with_header):
    server = Server(args.talumd, args.data)
    size = 64 << 20
    head = packet("K", "CAT\n", args.user, args.password) if with_header else b""
    start = str(size).encode() + b"\nK\n"
    if with_header:
        start = str(size).encode() + b"\n" + head.split(b"\n", 1)[1]

    def flood(source):
        try:
            with socket.create_connection(("127.0.0.1", server.port), timeout=60,
                                          source_address=(source, 0)) as s:
                s.sendall(start)
                piece = b"x" * (1 << 20)
                for _ in range(64):
                    s.sendall(piece)
        except OSError:
            pass

    threads = [threading.Thread(target=flood, args=(f"127.0.0.{2 + i}",)) for i in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    time.sleep(1)
    kind = "with a checked header" if with_header else "without a header"
    print(f"fault 4, 8 connections announcing 64 MiB {kind}: talumd peak "
          f"{server.peak_mb():.0f} MB, alive {server.alive()}")
    server.stop()


def normal_term(server, args):
    answer = results(exchange(server.port, packet("H", "CAT\nK=\n200", args.user, args.password)))
    for line in answer[1:]:
        count, term = line.decode().split("#", 1)
        if 20 <= int(count) <= 200:
            return term
    return answer[1].decode().split("#", 1)[1]


def searches_under_attack(args):
    server = Server(args.talumd, args.data)
    port = server.port
    exchange(port, packet("A", f"{args.user}\n{args.password}", args.user, args.password))
    term = normal_term(server, args)
    search = packet("K", f'CAT\n"{term}"\n10\n1\n@brief', args.user, args.password)

    def timed_searches(count):
        times, failures = [], 0
        for _ in range(count):
            start = time.monotonic()
            try:
                answer = results(exchange(port, search, timeout=60))
                ok = bool(answer) and answer[0] == b"0"
            except OSError:
                ok = False
            if ok:
                times.append((time.monotonic() - start) * 1000)
            else:
                failures += 1
            time.sleep(0.2)
        return times, failures

    def report(name, times, failures):
        if times:
            print(f"{name}: median {statistics.median(times):.1f} ms, max {max(times):.1f} ms, "
                  f"{len(times)} answered, {failures} failed")
        else:
            print(f"{name}: none answered, {failures} failed")

    report("normal search, quiet server", *timed_searches(10))

    stop = threading.Event()
    many_terms = packet("I", "CAT\n0\n0\n\n" + "\n".join(["$"] * 1000),
                        args.user, args.password)

    def expensive():  # fault 2
        while not stop.is_set():
            try:
                exchange(port, many_terms, source="127.0.0.2", timeout=60)
            except OSError:
                time.sleep(0.05)

    def idle():  # fault 3
        held = []
        while not stop.is_set():
            while len(held) < 1100 and not stop.is_set():
                try:
                    held.append(socket.create_connection(("127.0.0.1", port), timeout=5,
                                                         source_address=("127.0.0.3", 0)))
                except OSError:
                    break
            time.sleep(0.5)
            # Connections the server closed are opened again.
            alive = []
            for s in held:
                s.setblocking(False)
                try:
                    if s.recv(1) == b"":
                        s.close()
                        continue
                except BlockingIOError:
                    pass
                except OSError:
                    s.close()
                    continue
                alive.append(s)
            held = alive
        for s in held:
            s.close()

    def gateway():  # fault 6
        body = packet("K", "CAT\n" + "x" * (16 << 20), args.user, args.password).split(b"\n", 1)[1]
        while not stop.is_set():
            try:
                with socket.create_connection(("127.0.0.1", port), timeout=60,
                                              source_address=("127.0.0.4", 0)) as s:
                    s.sendall(b"POST /cgi-bin/wwwtalum.exe HTTP/1.1\r\nHost: h\r\n\r\n")
                    for at in range(0, len(body), 4096):
                        if stop.is_set():
                            break
                        s.sendall(body[at:at + 4096])
            except OSError:
                time.sleep(0.05)

    attackers = [threading.Thread(target=expensive) for _ in range(4)]
    attackers += [threading.Thread(target=idle), threading.Thread(target=gateway)]
    for t in attackers:
        t.start()
    time.sleep(3)
    report("normal search while faults 2, 3 and 6 run", *timed_searches(30))
    stop.set()
    for t in attackers:
        t.join()
    server.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("talumd")
    parser.add_argument("data")
    parser.add_argument("--user", default="reader")
    parser.add_argument("--password", default="reader")
    parser.add_argument("--skip-memory", action="store_true")
    args = parser.parse_args()
    if not args.skip_memory:
        huge_answer(args)
        announced_requests(args, with_header=False)
        announced_requests(args, with_header=True)
    searches_under_attack(args)


if __name__ == "__main__":
    main()
