"""Runs a key command that makes a program save, waits for the save's first
mark on the folder (a new entry, or the target's inode, size or time
changing), then either waits for the program to end or SIGKILLs it at a
random moment up to SPREAD seconds later.

usage: kill_in_save.py FOLDER NAME PID SPREAD KEY-COMMAND...
SPREAD 0: wait for the end; prints the seconds from the first mark to it.
Otherwise prints the chosen delay in seconds."""
import os
import random
import signal
import subprocess
import sys
import time

START_TIMEOUT_S = 10


def folder_state(folder, name):
    try:
        st = os.stat(os.path.join(folder, name))
        target = (st.st_ino, st.st_size, st.st_mtime_ns)
    except FileNotFoundError:
        target = None
    return sorted(os.listdir(folder)), target


def running(pid):
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (FileNotFoundError, ProcessLookupError):  # gone, or going as it is read
        return False


# Spins rather than sleeps: the save lasts a few milliseconds.
def spin_until(moment):
    while time.monotonic() < moment:
        pass


def main():
    folder, name, pid, spread = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
    before = folder_state(folder, name)
    subprocess.run(sys.argv[5:], check=True)
    deadline = time.monotonic() + START_TIMEOUT_S
    while True:
        # Alive before the look: a program that ended after it had saved
        # shows the mark, however fast it was.
        alive = running(pid)
        if folder_state(folder, name) != before:
            break
        if not alive:
            sys.exit("the program ended before its save left a mark on the folder")
        if time.monotonic() > deadline:
            sys.exit("the save left no mark on the folder")
    marked = time.monotonic()
    if spread == 0:
        while running(pid):
            pass
        print(f"{time.monotonic() - marked:.6f}")
        return
    delay = random.uniform(0, spread)
    spin_until(marked + delay)
    try:
        os.kill(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    print(f"{delay:.6f}")


main()
