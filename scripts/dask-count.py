"""Counts a corpus on a Dask cluster: each task runs `kxtext ANALYSIS --partial`
on a share of the files, and `kxtext merge` makes of the partial counts the
bytes one run over all the files gives.

usage: /usr/bin/python3 scripts/dask-count.py --scheduler ADDRESS [--kxtext PROGRAM]
           [--shares N] [--form tsv|csv|text] ANALYSIS [OPTION]... -- FILE...

ANALYSIS is rank, index or ngrams; the OPTIONs (--case, --fold full,
--min N, --stop FILE, -n N, ...) go to every partial run. The workers read the files, the
stop list and kxtext at the same paths as this client (a shared file
system); each task sends its partial counts back to the client, which merges
them and writes the list to standard output. The shares are consecutive runs
of files of about equal size, as many as the cluster has threads unless
--shares says. Run it with Debian's /usr/bin/python3 and python3-distributed.
"""

import argparse
import os
import subprocess
import sys
import tempfile

from distributed import Client


def count_share(kxtext, analysis, options, folder, first, files):
    """The partial counts of `files`, texts `first`, first + 1, ... of the run, read in
    `folder` so that they keep the names the user gave, and what kxtext said on
    standard error; a run that failed raises."""
    done = subprocess.run([kxtext, analysis, "--partial", "--from", str(first)] + options + ["--"] + files,
                          cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        raise RuntimeError(f"kxtext on texts {first} to {first + len(files) - 1}: "
                           f"{done.stderr.decode(errors='replace').strip()}")
    return done.stdout, done.stderr


def shares_of(files, count):
    """`files` in `count` consecutive runs of about equal size: (first position, files)."""
    sizes = [os.path.getsize(f) + 1 for f in files]
    total, shares, first, held = sum(sizes), [], 0, 0
    for share in range(count):
        others = count - share - 1
        last, held = first + 1, held + sizes[first]
        while last < len(files) - others and (others == 0 or held * count < total * (share + 1)):
            last, held = last + 1, held + sizes[last]
        shares.append((first + 1, files[first:last]))
        first = last
    return shares


def merged(client, kxtext, analysis, options, files, shares, form):
    """The merged list's bytes."""
    folder = os.getcwd()
    runs = [client.submit(count_share, kxtext, analysis, options, folder, first, part, pure=False)
            for first, part in shares_of(files, shares)]
    with tempfile.TemporaryDirectory(prefix="kx-partials-") as scratch:
        partials = []
        for n, (counts, said) in enumerate(client.gather(runs)):
            sys.stderr.buffer.write(said)
            partials.append(os.path.join(scratch, f"{n}.partial"))
            with open(partials[-1], "wb") as f:
                f.write(counts)
        form_option = [] if form == "tsv" else [f"--{form}"]
        done = subprocess.run([kxtext, "merge"] + form_option + partials, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if done.returncode != 0:
            raise RuntimeError(f"kxtext merge: {done.stderr.decode(errors='replace').strip()}")
        return done.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scheduler", required=True, help="the Dask scheduler's address, say tcp://host:8786")
    parser.add_argument("--kxtext", default="kxtext", help="the kxtext program on the workers and here")
    parser.add_argument("--shares", type=int, help="the number of tasks (default: the cluster's threads)")
    parser.add_argument("--form", choices=("tsv", "csv", "text"), default="tsv")
    parser.add_argument("analysis", choices=("rank", "index", "ngrams"))
    parser.add_argument("options", nargs=argparse.REMAINDER, help="kxtext's OPTIONs, then -- and the files")
    argv = sys.argv[1:]
    if "--" not in argv or argv[-1] == "--":
        parser.error("the files follow --")
    cut = argv.index("--")
    args, files = parser.parse_args(argv[:cut]), argv[cut + 1:]
    with Client(args.scheduler) as client:
        shares = args.shares or max(1, sum(client.nthreads().values()))
        out = merged(client, args.kxtext, args.analysis, args.options, files, min(shares, len(files)), args.form)
    sys.stdout.buffer.write(out)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except RuntimeError as e:
        print(f"dask-count: {e}", file=sys.stderr)
        sys.exit(2)
