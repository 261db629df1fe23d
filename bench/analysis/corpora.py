"""The generated corpora of the analysis benchmark, kept in a cache folder.

Each corpus is made by gen_corpus from one seed, only when missing: 1 MB and
100 MB, in UTF-8 and in code page 437 (the same text), as one file and as
1000 files; beside them 30 MB of a very wide vocabulary (about 470 000
types), as one file and as 200 files, and 1000 MB as one file. The cache
folder's name carries a fingerprint of the generator's output, so a changed
generator makes new corpora and the old ones go.
"""

import hashlib
import os
import shutil
import subprocess
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass

SEED = 20
MB = 1000 * 1000
SIZES = {"1 MB": 1 * MB, "100 MB": 100 * MB}
ENCODINGS = ("UTF-8", "CP437")
MANY_FILES = 1000
# The extra corpora, UTF-8: (name, bytes, gen_corpus options, files; 0: one file only).
WIDE = ("30 MB wide", 30 * MB, ["--wide"], 200)
GIGABYTE = ("1000 MB", 1000 * MB, [], 0)
PARALLEL_GENERATORS = 4
READ_CHUNK = 1 << 20


@dataclass(frozen=True)
class Corpus:
    size: str       # "1 MB" or "100 MB"
    encoding: str   # "UTF-8" or "CP437"
    path: str       # the one file
    folder: str     # the same text as many files; "" where there are none

    @property
    def name(self):
        return f"{self.size} {self.encoding}"

    def files(self):
        return sorted(os.path.join(self.folder, f) for f in os.listdir(self.folder)) if self.folder else []


def _fingerprint(generator):
    digest = hashlib.sha256()
    for options in ([], ["--wide"]):
        digest.update(subprocess.run([generator, "--seed", str(SEED), "--size", "65536"] + options + ["-"],
                                     check=True, capture_output=True).stdout)
    return digest.hexdigest()[:12]


def _generate(generator, size, encoding, output, files, options=()):
    command = [generator, "--seed", str(SEED), "--size", str(size)] + list(options)
    if encoding == "CP437":
        command.append("--cp437")
    if files:
        command += ["--files", str(files)]
    subprocess.run(command + [output], check=True)


def prepare(generator, cache, sizes, extras=()):
    """The corpora of `sizes` (names of SIZES), then those of `extras` (WIDE,
    GIGABYTE), generated where missing."""
    folder = os.path.join(cache, "corpora-" + _fingerprint(generator))
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(cache):
        if old.startswith("corpora-") and os.path.join(cache, old) != folder:
            shutil.rmtree(os.path.join(cache, old))
    corpora, jobs = [], []
    for size in sizes:
        for encoding in ENCODINGS:
            stem = os.path.join(folder, f"{size.replace(' ', '')}-{encoding.lower().replace('-', '')}")
            corpus = Corpus(size, encoding, stem + ".txt", stem + "-files")
            corpora.append(corpus)
            for output, files in ((corpus.path, 0), (corpus.folder, MANY_FILES)):
                if not os.path.exists(output):
                    jobs.append((generator, SIZES[size], encoding, output, files))
    for name, size, options, files in extras:
        stem = os.path.join(folder, name.replace(" ", "-"))
        corpus = Corpus(name, "UTF-8", stem + ".txt", stem + "-files" if files else "")
        corpora.append(corpus)
        for output, count in ((corpus.path, 0), (corpus.folder, files)):
            if output and not os.path.exists(output):
                jobs.append((generator, size, "UTF-8", output, count, options))
    if jobs:
        print(f"side_by_side: generating {len(jobs)} corpora in {folder}", flush=True)
        with ThreadPoolExecutor(PARALLEL_GENERATORS) as pool:
            for job in [pool.submit(_generate, *job) for job in jobs]:
                job.result()
    return corpora


def read_once(paths):
    """Reads every file through, so that the timed runs find it in the page cache."""
    for path in paths:
        with open(path, "rb") as f:
            while f.read(READ_CHUNK):
                pass
