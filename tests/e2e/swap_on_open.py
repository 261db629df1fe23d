"""A racing user: watches FOLDER with inotify and, the moment a program opens
it (a save lists it, to sweep its stale temporaries), renames it to
FOLDER.moved and puts a link to TARGET in its place. Prints "ready" once
watching and "swapped" after the swap.

usage: swap_on_open.py FOLDER TARGET"""
import ctypes
import os
import struct
import sys

IN_OPEN = 0x00000020
IN_ONLYDIR = 0x01000000

folder, target = sys.argv[1], sys.argv[2]
libc = ctypes.CDLL(None, use_errno=True)
fd = libc.inotify_init()
if fd < 0 or libc.inotify_add_watch(fd, folder.encode(), IN_OPEN | IN_ONLYDIR) < 0:
    sys.exit("cannot watch " + folder)
print("ready", flush=True)
while True:
    events = os.read(fd, 4096)
    _, mask, _, _ = struct.unpack_from("iIII", events)
    if mask & IN_OPEN:
        os.rename(folder, folder + ".moved")
        os.symlink(target, folder)
        print("swapped", flush=True)
        break
