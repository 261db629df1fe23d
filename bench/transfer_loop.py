"""Ctrl+P with keys streaming, many times: how often the options program
that kovex hands over to dies of a signal (a SIGIO left armed across the
exec kills it). Reports a count and judges nothing.

usage: transfer_loop.py --bin BUILD/bin [--runs N]
"""

import argparse
import os
import pty
import re
import select
import shutil
import signal
import sys
import tempfile
import time

TITLE_SCREEN = b"Press Control Key"
OPTIONS_MENU = b"Press choice number"
CTRL_P = b"\x10"
STREAMED_KEY = b"z"          # nothing on the title screen or the options menu
STREAM_SECONDS = 0.3         # keys after Ctrl+P, through the transfer
KEY_GAP_SECONDS = 0.0002
SCREEN_TIMEOUT_SECONDS = 10
ESCAPE_SEQUENCE = re.compile(rb"\x1b(\[[0-9;?]*[ -/]*[@-~]|[()][0-9A-Za-z]|.)")
DROPPED_VARIABLES = ("LC_ALL", "LC_CTYPE", "COLORTERM", "ESCDELAY", "KX_SCREEN")


class Run:
    """kovex on an 80x25 pseudo-terminal in `folder`, its output kept as text."""

    def __init__(self, program, folder):
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            for name in DROPPED_VARIABLES:
                os.environ.pop(name, None)
            os.environ.update(TERM="xterm-256color", LANG="C.UTF-8", HOME=folder)
            os.execv(program, [program])
        os.set_blocking(self.master, False)
        self.text = b""
        self.status = None
        self.program = None

    def pump(self, timeout):
        """Reads what comes within `timeout`; notes the end of the program."""
        ready, _, _ = select.select([self.master], [], [], timeout)
        if ready:
            try:
                self.text += ESCAPE_SEQUENCE.sub(b"", os.read(self.master, 65536))
            except OSError:  # the program and its terminal are gone
                pass
        # Which program died is read from the zombie's name, before it is reaped.
        if self.status is None and os.waitid(os.P_PID, self.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT):
            with open(f"/proc/{self.pid}/comm") as comm:
                self.program = comm.read().strip()
            _, self.status = os.waitpid(self.pid, 0)

    def wait_for(self, text, since=0):
        deadline = time.monotonic() + SCREEN_TIMEOUT_SECONDS
        while self.status is None and time.monotonic() < deadline:
            if text in self.text[since:]:
                return True
            self.pump(0.01)
        return text in self.text[since:]

    def send(self, keys):
        try:
            os.write(self.master, keys)
        except (BlockingIOError, OSError):
            pass

    def end(self):
        if self.status is None:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        os.close(self.master)


def transfer_once(program, folder):
    """None when the options menu came up, else what became of the program."""
    run = Run(program, folder)
    try:
        if not run.wait_for(TITLE_SCREEN):
            return "no title screen"
        since = len(run.text)
        run.send(CTRL_P)
        stop = time.monotonic() + STREAM_SECONDS
        while time.monotonic() < stop and run.status is None:
            run.send(STREAMED_KEY)
            run.pump(KEY_GAP_SECONDS)
        if run.wait_for(OPTIONS_MENU, since) and run.status is None:
            return None
        if run.status is not None and os.WIFSIGNALED(run.status):
            return f"{run.program} killed by {signal.Signals(os.WTERMSIG(run.status)).name}"
        if run.status is not None:
            return f"{run.program} ended with status {os.WEXITSTATUS(run.status)}"
        return "no options menu"
    finally:
        run.end()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="the build's program folder")
    parser.add_argument("--runs", type=int, default=50)
    args = parser.parse_args()
    program = os.path.abspath(os.path.join(args.bin, "kovex"))
    settings = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo", "Kx.Set")
    outcomes = {}
    with tempfile.TemporaryDirectory(prefix="kx-transfer-") as folder:
        shutil.copy(settings, folder)
        for _ in range(args.runs):
            outcome = transfer_once(program, folder)
            if outcome:
                outcomes[outcome] = outcomes.get(outcome, 0) + 1
    killed = sum(n for what, n in outcomes.items() if what.startswith("pthkx killed"))
    print(f"Ctrl+P with keys streaming ({STREAM_SECONDS * 1000:.0f} ms, one key each "
          f"{KEY_GAP_SECONDS * 1000:.1f} ms): options program killed by a signal in {killed} of {args.runs} runs")
    for what, n in sorted(outcomes.items()):
        print(f"  {what}: {n}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
