#!/usr/bin/env python3
"""Ondri beside its peers on the same generated brains, in one run.

Each engine runs as a black box: a process fed one sentence a line on stdin
that answers each with one line on stdout. For every brain size the brain is
generated once (ondri_make_brain) and written in each engine's own notation;
each engine is started, timed until it is ready (its first line), then sent
the conversation sentences in turn, each reply timed from writing its line to
reading the answer's line, within a time budget. Peak memory is the process's
VmHWM, read just before its input is closed.

  compare_peers.py --build build/default --modules DIR --data data \
      --figures bench/FIGURES.md

The table replaces the section between BEGIN and END in the figures file
(or is added at its end); ondri_figures keeps that section when it
rewrites the file.
"""
import argparse
import json
import os
import re
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SIZES = [1000, 10000, 100000, 1000000]
# What the figures' generated brains answer (bench/sample_knowledge.h).
SENTENCES = [
    "well i think that my dog likes green apples",
    "i dont know what to do with my old bike",
    "im going to visit my sister in london next week!",
    "can you tell me something funny about cats?",
]
REPLIES = 41          # replies timed per engine and size, at most
BUDGET_SECONDS = 60   # for loading and replying, per engine and size
HERE = os.path.dirname(os.path.abspath(__file__))
BEGIN = "<!-- peers: begin -->"
END = "<!-- peers: end -->"


def rive_trigger(pieces):
    words = []
    for k, piece in enumerate(pieces):
        if piece == "*":
            words.append("[*]" if k in (0, len(pieces) - 1) else "*")
        else:
            text = re.sub(r"[^a-z0-9 ]", " ", piece.lower()).split()
            words.extend(text)
    if words == ["[*]"]:
        return "*"
    return " ".join(words)


def plain_reply(reply):
    reply = re.sub(r"\|[^|]*:[^|]*\|", "you", reply)
    return re.sub(r"[|\n]", "", reply).strip() or "ok"


def inner_pieces(pattern):
    bars = pattern.split("|")
    return bars[1:-1] if len(bars) >= 3 else []


def write_peer_brains(brain_path, rive_path, eliza_path):
    """The brain's lines as RiveScript triggers and as elizabot keywords."""
    keywords = []
    fallback = None
    with open(brain_path, encoding="utf-8", errors="replace") as brain, \
            open(rive_path, "w", encoding="utf-8") as rive:
        rive.write("! version = 2.0\n\n")
        for line in brain:
            fields = line.rstrip("\r\n").split(">")
            if len(fields) < 2:
                continue
            pieces = inner_pieces(fields[0].strip())
            if not pieces:
                continue
            reply = plain_reply(fields[1])
            trigger = rive_trigger(pieces)
            if trigger:
                rive.write("+ %s\n- %s\n\n" % (trigger, reply))
            literal = [p for p in pieces if p != "*"]
            if not literal:
                fallback = reply
                continue
            key = re.sub(r"[^a-z0-9 ]", " ", literal[0].lower()).split()
            if not key:
                continue
            decomp = " ".join(
                "*" if p == "*" else " ".join(
                    re.sub(r"[^a-z0-9 ]", " ", p.lower()).split())
                for p in pieces)
            keywords.append([key[0], 0, [[decomp, [reply]]]])
    keywords.append(["xnone", 0, [["*", [fallback or "Please go on."]]]])
    with open(eliza_path, "w", encoding="utf-8") as eliza:
        json.dump(keywords, eliza)


def peak_bytes(pid):
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) * 1024
    except OSError:
        pass
    return 0


class Engine:
    def __init__(self, command, env=None):
        self.proc = subprocess.Popen(
            command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, env=env, bufsize=0)
        self.pending = b""

    def read_line(self, deadline):
        while b"\n" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            ready, _, _ = select.select([self.proc.stdout], [], [], left)
            if not ready:
                return None
            chunk = os.read(self.proc.stdout.fileno(), 1 << 16)
            if not chunk:
                return None
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        return line

    def close(self):
        try:
            self.proc.stdin.close()
        except OSError:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def measure(command, env=None):
    """Load time, reply times, peak bytes, and whether it kept up."""
    start = time.monotonic()
    deadline = start + BUDGET_SECONDS
    engine = Engine(command, env)
    result = {"load": None, "replies": [], "peak": 0}
    if engine.read_line(deadline) is not None:
        result["load"] = time.monotonic() - start
        for k in range(REPLIES):
            sent = time.monotonic()
            engine.proc.stdin.write(
                (SENTENCES[k % len(SENTENCES)] + "\n").encode())
            if engine.read_line(deadline) is None:
                break
            result["replies"].append(time.monotonic() - sent)
    result["peak"] = peak_bytes(engine.proc.pid)
    engine.close()
    return result


def seconds(value):
    if value is None:
        return "—"
    if value < 1e-3:
        return "%.0f µs" % (value * 1e6)
    if value < 1:
        return "%.3g ms" % (value * 1e3)
    return "%.3g s" % value


def megabytes(value):
    return "%.1f MB" % (value / 1e6) if value else "—"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--chat", required=True)
    parser.add_argument("--modules", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--figures", required=True)
    parser.add_argument("--sizes", default=",".join(map(str, SIZES)))
    args = parser.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]
    node_env = dict(os.environ, NODE_PATH=os.path.join(args.modules,
                                                       "node_modules"))
    chat = args.chat
    make_brain = os.path.join(args.build, "bench", "ondri_make_brain")
    rows = []
    load_before = os.getloadavg()
    with tempfile.TemporaryDirectory() as root:
        for size in sizes:
            data = os.path.join(root, "DATA")
            shutil.rmtree(data, ignore_errors=True)
            shutil.copytree(args.data, data)
            brain = os.path.join(data, "BRN.data")
            with open(brain, "wb") as out:
                subprocess.run([make_brain, str(size)], stdout=out, check=True)
            rive = os.path.join(root, "brain.rive")
            eliza = os.path.join(root, "eliza.json")
            write_peer_brains(brain, rive, eliza)
            engines = [
                ("Ondri (ondri-chat)",
                 [chat, "--data", data, "--name", "Mary", "--seed", "1"],
                 None),
                ("ELIZA-style (elizabot, node)",
                 ["node", os.path.join(HERE, "eliza_peer.js"), eliza],
                 node_env),
                ("RiveScript-js (node)",
                 ["node", os.path.join(HERE, "rivescript_peer.js"), rive],
                 node_env),
                ("Perl RiveScript",
                 ["perl", os.path.join(HERE, "rivescript_peer.pl"), rive],
                 None),
            ]
            for name, command, env in engines:
                print("peers: %d lines, %s" % (size, name), file=sys.stderr)
                r = measure(command, env)
                replies = r["replies"]
                rows.append((size, name, r["load"],
                             replies[0] if replies else None,
                             statistics.median(replies) if replies else None,
                             len(replies), r["peak"]))
    load_after = os.getloadavg()
    table = [
        "## Beside other engines", "",
        "The same generated brains (the figures' conversation mix) in each "
        "engine's own notation: RiveScript triggers for RiveScript-js (npm "
        "rivescript) and Perl RiveScript (Debian librivescript-perl), one "
        "keyword a line for the ELIZA-style elizabot (npm elizabot). Each "
        "engine runs as its own process over pipes, answering the four "
        "conversation sentences in turn; a reply is timed from writing its "
        "line to reading the answer, within %d s an engine and size for "
        "loading and replying; peak memory is the process's VmHWM. Ondri is "
        "ready before it reads the brain: its first reply reads and indexes "
        "it, the next ones compare it with the kept bytes. Measured in one "
        "run by `bench/peers/run_peers.sh`." % BUDGET_SECONDS, "",
        "| brain lines | engine | ready after | first reply | median reply | "
        "replies | peak memory |",
        "|--:|---|--:|--:|--:|--:|--:|",
    ]
    for size, name, load, first, median, count, peak in rows:
        table.append("| %s | %s | %s | %s | %s | %d of %d | %s |" % (
            format(size, ","), name, seconds(load), seconds(first),
            seconds(median), count, REPLIES, megabytes(peak)))
    table += ["", "Load average (1, 5, 15 min) %.1f, %.1f, %.1f before the "
              "run and %.1f, %.1f, %.1f after it, on %d processors." % (
                  load_before + load_after + (os.cpu_count(),))]
    section = BEGIN + "\n" + "\n".join(table) + "\n" + END + "\n"
    try:
        with open(args.figures, encoding="utf-8") as f:
            text = f.read()
    except FileNotFoundError:
        text = ""
    if BEGIN in text and END in text:
        head, rest = text.split(BEGIN, 1)
        text = head + section + rest.split(END, 1)[1].lstrip("\n")
    else:
        text = text.rstrip("\n") + "\n\n" + section
    with open(args.figures, "w", encoding="utf-8") as f:
        f.write(text)
    print(section)
    return 0


if __name__ == "__main__":
    sys.exit(main())
