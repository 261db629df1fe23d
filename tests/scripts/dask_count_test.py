"""scripts/dask-count.py on a real Dask cluster of three worker processes on
this machine: the merged list is the bytes of one kxtext run over the files.

usage: /usr/bin/python3 dask_count_test.py KXTEXT SCRIPT
"""

import os
import subprocess
import sys
import tempfile

from distributed import LocalCluster

# Shown forms that differ by text ("Straße" and "strasse" are one word under
# full folding), a text in CR LF, a binary file, sizes that differ.
TEXTS = [
    "The cat sat on the mat.\nDASS Straße\n",
    "dog CAT strasse\n\nThe dog, the cat.\n" * 40,
    "Cat\r\nthe dog\r\n",
    "\0\1binary",
    "Zebra zebra ZEBRA and a cat\n" * 5,
] + [f"word{n} text{n % 3} the cat\nline two of {n}\n" for n in range(10)]

RUNS = (("rank", []), ("index", ["--fold", "full"]), ("rank", ["--min", "4", "--case"]),
        ("ngrams", ["-n", "3", "--min-count", "1", "--fold", "full"]))


def run(argv, folder):
    done = subprocess.run(argv, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        sys.exit(f"{' '.join(argv[:4])} ...: exit status {done.returncode}: {done.stderr.decode(errors='replace')}")
    return done.stdout


def main():
    kxtext, script = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory(prefix="dask-count-") as folder:
        os.chdir(folder)  # the cluster's scratch space goes here too
        files = []
        for n, text in enumerate(TEXTS):
            files.append(f"t{n:02}.txt")
            with open(files[-1], "w") as f:
                f.write(text)
        with LocalCluster(n_workers=3, threads_per_worker=1, dashboard_address=None, scheduler_port=0) as cluster:
            for analysis, options in RUNS:
                one = run([kxtext, analysis] + options + files, folder)
                merged = run(["/usr/bin/python3", script, "--scheduler", cluster.scheduler_address, "--kxtext", kxtext,
                              analysis] + options + ["--"] + files, folder)
                if merged != one:
                    sys.exit(f"{analysis} {' '.join(options)}: the merged list differs from one run")
                print(f"{analysis} {' '.join(options)}: the same {len(one)} bytes")


if __name__ == "__main__":
    main()
