"""kxtext beside the Unix tools a user would pick instead, on the same bytes.

Times come from hyperfine (medians), with LC_ALL=C.UTF-8 and every corpus
read once beforehand so that each run finds it in the page cache. The
one-core runs are pinned to one CPU with taskset, pipelines included (sort
--parallel=1). Every output goes to a file: GNU grep stops at its first hit
when its output is /dev/null. Peak memory is the child's maximum resident
set (GNU time). Prints one Markdown table, each figure beside its target; it
judges no run, and exits 0 unless a measurement could not be made (2).

usage: side_by_side.py --bin BUILD/bin --cache DIR [--small] [--kxtext PROGRAM]
KX_BENCH_TEXT=path adds rows on that real-language text: `kwic` for its
commonest word, a word about an eighth as frequent and a rare one; `rank`
beside `wc -w`, and on the text parted into 1000 files, every core against
one. Without --small, the very wide vocabulary (30 MB, about 470 000 types)
and the time per MB of `rank` and `index` at 1, 100 and 1000 MB join.
"""

import argparse
import datetime
import hashlib
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no cache folder in the source tree
import corpora  # noqa: E402

KWIC_WORD = "water"
# A mid-frequency word of the generated corpora (rank about 200), for collocates and dispersion.
NODE_WORD = "went"
# The new analyses beside `rank` on the same file, the most times `rank` each may take;
# keyness has the file as its own reference, so it counts two text sets of that size.
BESIDE_RANK = (
    ("collocates", f"collocates {NODE_WORD} --", 2.0),
    ("dispersion", f"dispersion {NODE_WORD} --", 1.2),
    ("keyness", "keyness --reference {file} --", 2.5),
    ("3-grams", "ngrams -n 3", 4.0),
)
PIPELINE_HEAD = "tr -cs '[:alpha:]' '\\n' < {file} | tr '[:upper:]' '[:lower:]' | sort --parallel=1"
RANK_TAIL = " | uniq -c | sort --parallel=1 -rn"
INDEX_TAIL = " | sort --parallel=1 -u"
SMALL_RUNS, LARGE_RUNS = 10, 5
LARGE_PIPELINE_RUNS = 3  # each takes seconds on 100 MB
MOST_PARALLEL_CORES = 8
PARALLEL_SHARE = 0.75
SMALL_FILES_SPEEDUP = 3  # 1 MB in 1000 files: every core against one
MOST_RSS_MB = 64
MOST_INDEX_RSS_MB = 96
MEMORY_THREADS = 8
MOST_THREADS_RSS = 1.25  # peak RSS of -j MEMORY_THREADS against -j 1
# `rank` on one core beside `wc -w`: the most times it may take, by corpus size.
MOST_TIMES_WC = {"1 MB": 2.5, "100 MB": 1.5, "30 MB wide": 2.5, "real": 1.5}
# The time per MB at 1000 MB, the most times that at 100 MB.
MOST_PER_MB_GROWTH = 1.3
GIGABYTE_RUNS = 3
MOST_SHOWN_COMMAND = 160  # of a failed command line: a thousand file names say nothing
KWIC_MOST_TIMES_GREP = 1.5
# The words of a real text's `kwic` rows: the commonest, and those whose
# counts are nearest these shares of its count ("the", "lord" and "wisdom"
# in the King James Bible).
KWIC_SHARES = (("commonest", 1), ("mid-frequency", 8), ("rare", 270))
MOST_RSS_SHARE = 8  # the words whose `kwic` memory is bounded: the commonest and the mid-frequency one


class Failure(Exception):
    pass


class Bench:
    def __init__(self, kxtext, outputs):
        self.kxtext = shlex.quote(kxtext)
        self.outputs = outputs
        self.cpu = min(os.sched_getaffinity(0))
        self.env = dict(os.environ, LC_ALL="C.UTF-8")
        self.rows = []
        self.failures = 0

    def out(self, name):
        return shlex.quote(os.path.join(self.outputs, name))

    def pinned(self, command):
        return f"taskset -c {self.cpu} sh -c {shlex.quote(command)}"

    def seconds(self, command, runs):
        """The median wall time of `command` (a shell command line) over `runs`, after one
        run to warm up where the runs are many and short."""
        warmup = 1 if runs == SMALL_RUNS else 0
        report = os.path.join(self.outputs, "hyperfine.json")
        done = subprocess.run(["hyperfine", "--style", "none", "--runs", str(runs), "--warmup", str(warmup),
                               "--export-json", report, command],
                              env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            shortened = command if len(command) <= MOST_SHOWN_COMMAND else command[:MOST_SHOWN_COMMAND] + " ..."
            raise Failure(f"{shortened}: {done.stderr.strip().splitlines()[-1] if done.stderr.strip() else 'failed'}")
        with open(report) as f:
            return json.load(f)["results"][0]["median"]

    def peak_rss_mb(self, argv, output):
        """The peak resident set of `argv` run with its output to `output`, in MB. GNU time
        measures it: a child of this interpreter would inherit its high-water mark."""
        with open(output, "wb") as out, tempfile.NamedTemporaryFile() as peak:
            done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak.name] + argv, stdout=out,
                                  stderr=subprocess.PIPE, env=self.env, text=True)
            if done.returncode not in (0, 1):
                raise Failure(f"{shlex.join(argv[:3])} ...: exit status {done.returncode}: {done.stderr.strip()}")
            return int(peak.read().split()[-1]) / 1024

    def add(self, what, figure, target="", met=None):
        self.rows.append((what, figure, target, met))

    def attempt(self, what, measure):
        try:
            measure()
        except (Failure, OSError) as e:
            self.failures += 1
            self.add(what, f"not measured: {e}")

    def print_table(self):
        print("| measurement | result | target | |\n|---|---|---|---|")
        for what, figure, target, met in self.rows:
            verdict = "" if met is None else "pass" if met else "FAIL"
            figure = figure.replace("|", "\\|")  # a failed pipeline's command line
            print(f"| {what} | {figure} | {target or '—'} | {verdict} |")


def shown(seconds):
    return f"{seconds * 1000:.1f} ms" if seconds < 1 else f"{seconds:.2f} s"


def faster(ours, theirs):
    return f"{shown(ours)} vs {shown(theirs)}: {theirs / ours:.1f}× faster"


def compare_one_file(bench, corpus, runs, pipeline_runs):
    file = shlex.quote(corpus.path)
    kx = bench.kxtext

    rank_seconds = []

    def rank():
        ours = bench.seconds(bench.pinned(f"{kx} rank {file} > {bench.out('rank.tsv')}"), runs)
        rank_seconds.append(ours)
        pipeline = bench.seconds(bench.pinned(PIPELINE_HEAD.format(file=file) + RANK_TAIL + f" > {bench.out('rank.txt')}"),
                                 pipeline_runs)
        bench.add(f"`rank` vs the pipeline, {corpus.name}", faster(ours, pipeline), "≥ 5× faster", pipeline / ours >= 5)
        rank_beside_wc(bench, corpus.name, corpus.path, runs, MOST_TIMES_WC[corpus.size], ours)

    def index():
        ours = bench.seconds(bench.pinned(f"{kx} index {file} > {bench.out('index.tsv')}"), runs)
        pipeline = bench.seconds(bench.pinned(PIPELINE_HEAD.format(file=file) + INDEX_TAIL + f" > {bench.out('index.txt')}"),
                                 pipeline_runs)
        bench.add(f"`index` vs the pipeline ending in `sort -u`, {corpus.name}", faster(ours, pipeline), "≥ 3× faster",
                  pipeline / ours >= 3)

    def kwic():
        word_file = os.path.join(bench.outputs, "word.txt")
        with open(word_file, "w") as f:
            f.write(KWIC_WORD + "\n")
        ours = bench.seconds(bench.pinned(f"{kx} kwic {KWIC_WORD} -- {file} > {bench.out('kwic.tsv')}"), runs)
        grep = bench.seconds(bench.pinned(f"grep -n -i -w {KWIC_WORD} {file} > {bench.out('grep.txt')}"), runs)
        ptx = bench.seconds(bench.pinned(f"ptx -o {shlex.quote(word_file)} {file} > {bench.out('ptx.txt')}"), runs)
        bench.add(f"`kwic {KWIC_WORD}` vs `grep -n -i -w {KWIC_WORD}`, {corpus.name}",
                  f"{shown(ours)} vs {shown(grep)}: {ours / grep:.2f}× grep", f"≤ {KWIC_MOST_TIMES_GREP}× grep",
                  ours / grep <= KWIC_MOST_TIMES_GREP)
        bench.add(f"`kwic {KWIC_WORD}` vs `ptx -o`, {corpus.name}", faster(ours, ptx))

    def beside_rank():
        if not rank_seconds:
            raise Failure("`rank` was not measured")
        for name, arguments, most in BESIDE_RANK:
            command = arguments.format(file=file)
            ours = bench.seconds(bench.pinned(f"{kx} {command} {file} > {bench.out(name + '.tsv')}"), runs)
            ratio = ours / rank_seconds[0]
            bench.add(f"`{name}` vs `rank`, {corpus.name}", f"{shown(ours)} vs {shown(rank_seconds[0])}: {ratio:.2f}× `rank`",
                      f"≤ {most:g}× `rank`", ratio <= most)

    for what, measure in (("rank", rank), ("index", index), ("kwic", kwic), ("beside rank", beside_rank)):
        bench.attempt(f"`{what}`, {corpus.name}", measure)


def rank_beside_wc(bench, name, path, runs, most, ours=None):
    """`rank` on one core beside `wc -w` on the same file; `ours`, where `rank` was timed already."""
    file = shlex.quote(path)

    def measure():
        kx = ours or bench.seconds(bench.pinned(f"{bench.kxtext} rank {file} > {bench.out('rank.tsv')}"), runs)
        wc = bench.seconds(bench.pinned(f"wc -w {file} > {bench.out('wc.txt')}"), runs)
        bench.add(f"`rank` vs `wc -w`, one core, {name}", f"{shown(kx)} vs {shown(wc)}: {kx / wc:.2f}× `wc -w`",
                  f"≤ {most:g}× `wc -w`", kx / wc <= most)

    bench.attempt(f"`rank` vs `wc -w`, {name}", measure)


def cores_against_one(bench, name, files, runs, threads=None, target=None):
    """`rank` on `files` with `threads` (default every core) against one thread on one core,
    and whether both gave the same bytes."""
    cores = len(os.sched_getaffinity(0))
    most = min(cores, MOST_PARALLEL_CORES)
    target = target or PARALLEL_SHARE * most
    listed = " ".join(shlex.quote(f) for f in files)
    many = f"-j {threads}" if threads else ""

    def measure():
        one_out, all_out = os.path.join(bench.outputs, "rank-1.tsv"), os.path.join(bench.outputs, "rank-all.tsv")
        one = bench.seconds(bench.pinned(f"{bench.kxtext} rank -j 1 {listed} > {shlex.quote(one_out)}"), runs)
        every = bench.seconds(f"{bench.kxtext} rank {many} {listed} > {shlex.quote(all_out)}", runs)
        with open(one_out, "rb") as a, open(all_out, "rb") as b:
            same = "same bytes" if a.read() == b.read() else "OUTPUTS DIFFER"
        against = f"-j {threads}" if threads else f"{cores} cores"
        bench.add(f"`rank` on {len(files)} files, {name}: {against} vs one",
                  f"{shown(every)} vs {shown(one)}: {one / every:.2f}× ({same})",
                  f"≥ {target:.1f}×" + ("" if target != PARALLEL_SHARE * most else f" ({PARALLEL_SHARE} × {most} cores)"),
                  one / every >= target and same == "same bytes")

    bench.attempt(f"`rank` on {len(files)} files, {name}", measure)


def compare_cores(bench, corpus, runs):
    small = corpus.size == "1 MB"
    cores_against_one(bench, corpus.name, corpus.files(), runs, target=SMALL_FILES_SPEEDUP if small else None)


def measure_memory(bench, corpus):
    kx = shlex.split(bench.kxtext)
    pin = ["taskset", "-c", str(bench.cpu)]
    runs = (
        ("`rank`, one file, one core", pin + kx + ["rank", corpus.path], MOST_RSS_MB),
        (f"`rank -j {MEMORY_THREADS}`, {corpora.MANY_FILES} files", kx + ["rank", "-j", str(MEMORY_THREADS)] + corpus.files(),
         MOST_RSS_MB),
        ("`index`, one file, one core", pin + kx + ["index", corpus.path], MOST_INDEX_RSS_MB),
        (f"`kwic {KWIC_WORD}`, one file, one core", pin + kx + ["kwic", KWIC_WORD, "--", corpus.path], None),
        ("`ngrams -n 3`, one file, one core", pin + kx + ["ngrams", "-n", "3", corpus.path], MOST_RSS_MB),
    )
    for what, argv, most in runs:
        def measure(what=what, argv=argv, most=most):
            mb = bench.peak_rss_mb(argv, os.path.join(bench.outputs, "memory.out"))
            if most:
                bench.add(f"peak RSS, {what}, {corpus.name}", f"{mb:.1f} MB", f"≤ {most} MB", mb <= most)
            else:
                bench.add(f"peak RSS, {what}, {corpus.name}", f"{mb:.1f} MB")
        bench.attempt(f"peak RSS, {what}, {corpus.name}", measure)
    threads_memory(bench, corpus.name, corpus.files())


def threads_memory(bench, name, files):
    """Peak RSS of `rank -j MEMORY_THREADS` against `-j 1` on the same files."""
    kx = shlex.split(bench.kxtext)

    def measure():
        out = os.path.join(bench.outputs, "memory.out")
        one = bench.peak_rss_mb(kx + ["rank", "-j", "1"] + files, out)
        many = bench.peak_rss_mb(kx + ["rank", "-j", str(MEMORY_THREADS)] + files, out)
        bench.add(f"peak RSS, `rank -j {MEMORY_THREADS}` vs `-j 1`, {len(files)} files, {name}",
                  f"{many:.1f} vs {one:.1f} MB: {many / one:.2f}×", f"≤ {MOST_THREADS_RSS}×", many / one <= MOST_THREADS_RSS)

    bench.attempt(f"peak RSS, `rank -j {MEMORY_THREADS}` vs `-j 1`, {name}", measure)


def time_per_mb(bench, by_size):
    """`rank` and `index` on one core: the time per MB at each size of `by_size`
    (name: corpus, smallest first), the largest against the one before it."""
    names = list(by_size)
    for analysis in ("rank", "index"):
        per_mb = {}
        for name in names:
            corpus = by_size[name]

            def measure(name=name, corpus=corpus):
                runs = SMALL_RUNS if name == "1 MB" else GIGABYTE_RUNS if name == "1000 MB" else LARGE_RUNS
                command = f"{bench.kxtext} {analysis} -j 1 {shlex.quote(corpus.path)} > {bench.out(analysis + '.tsv')}"
                per_mb[name] = bench.seconds(bench.pinned(command), runs) / (os.path.getsize(corpus.path) / corpora.MB)
                figure = f"{per_mb[name] * 1000:.2f} ms/MB"
                if name != names[-1] or len(names) < 3 or names[-2] not in per_mb:
                    bench.add(f"`{analysis}` per MB, one core, {corpus.name}", figure)
                    return
                growth = per_mb[name] / per_mb[names[-2]]
                bench.add(f"`{analysis}` per MB, one core, {corpus.name}", f"{figure}: {growth:.2f}× that at {names[-2]}",
                          f"≤ {MOST_PER_MB_GROWTH}× that at {names[-2]}", growth <= MOST_PER_MB_GROWTH)

            bench.attempt(f"`{analysis}` per MB, {corpus.name}", measure)


def parted_text(cache, path, parts):
    """The real text at `path` parted at line ends into `parts` files of about equal size, in
    the cache (made again when the text changes)."""
    stat = os.stat(path)
    key = hashlib.sha256(f"{os.path.abspath(path)} {stat.st_size} {stat.st_mtime_ns}".encode()).hexdigest()[:12]
    folder = os.path.join(cache, f"text-{key}")
    if not os.path.isdir(folder):
        with open(path, "rb") as f:
            lines = f.read().splitlines(keepends=True)
        making = folder + ".making"
        shutil.rmtree(making, ignore_errors=True)
        os.makedirs(making)
        for part in range(parts):
            with open(os.path.join(making, f"part{part:04}.txt"), "wb") as out:
                out.writelines(lines[len(lines) * part // parts:len(lines) * (part + 1) // parts])
        os.rename(making, folder)
    return sorted(os.path.join(folder, f) for f in os.listdir(folder))


def real_text(bench, cache, path, runs):
    """The rows of a real-language text: `rank` beside `wc -w`, every core against one on
    the text in 1000 files, and `kwic` for three words."""
    name = os.path.basename(path)
    rank_beside_wc(bench, name, path, runs, MOST_TIMES_WC["real"])

    def index_memory():
        argv = ["taskset", "-c", str(bench.cpu)] + shlex.split(bench.kxtext) + ["index", path]
        mb = bench.peak_rss_mb(argv, os.path.join(bench.outputs, "memory.out"))
        bench.add(f"peak RSS, `index`, one core, {name}", f"{mb:.1f} MB", f"≤ {MOST_INDEX_RSS_MB} MB", mb <= MOST_INDEX_RSS_MB)

    bench.attempt(f"peak RSS, `index`, {name}", index_memory)
    files = parted_text(cache, path, corpora.MANY_FILES)
    corpora.read_once(files)
    cores_against_one(bench, f"{name} parted", files, runs)
    compare_kwic_words(bench, path, runs)


def wide_vocabulary(bench, corpus, runs):
    """The very wide vocabulary: `rank` beside `wc -w`, MEMORY_THREADS threads against one
    on its files, and their memory."""
    rank_beside_wc(bench, corpus.name, corpus.path, runs, MOST_TIMES_WC[corpus.size])
    cores_against_one(bench, corpus.name, corpus.files(), runs, threads=MEMORY_THREADS)
    threads_memory(bench, corpus.name, corpus.files())


def ranked_words(bench, path):
    """(word, count) of the text's ASCII words, commonest first, from `kxtext rank`."""
    done = subprocess.run(shlex.split(bench.kxtext) + ["rank", path], env=bench.env, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise Failure(f"kxtext rank {path}: {done.stderr.strip()}")
    lines = done.stdout.splitlines()
    header = lines[0].split("\t")
    word, count = header.index("word"), header.index("count")
    rows = (line.split("\t") for line in lines[1:])
    return [(r[word], int(r[count])) for r in rows if r[word].isascii() and r[word].isalpha()]


def compare_kwic_words(bench, path, runs):
    """`kwic` beside `grep -n -i -w` for a common, a mid-frequency and a rare word of a real text."""
    name = os.path.basename(path)
    file = shlex.quote(path)
    ranked = ranked_words(bench, path)
    top = ranked[0][1]
    for label, share in KWIC_SHARES:
        word, count = min(ranked, key=lambda r: abs(r[1] - top / share))

        def measure(word=word, count=count, label=label):
            ours = bench.seconds(bench.pinned(f"{bench.kxtext} kwic {word} -- {file} > {bench.out('kwic.tsv')}"), runs)
            grep = bench.seconds(bench.pinned(f"grep -n -i -w {word} {file} > {bench.out('grep.txt')}"), runs)
            bench.add(f"`kwic {word}` ({label}, {count} as a word) vs `grep -n -i -w`, {name}",
                      f"{shown(ours)} vs {shown(grep)}: {ours / grep:.2f}× grep", f"≤ {KWIC_MOST_TIMES_GREP}× grep",
                      ours / grep <= KWIC_MOST_TIMES_GREP)
            if share <= MOST_RSS_SHARE:
                argv = ["taskset", "-c", str(bench.cpu)] + shlex.split(bench.kxtext) + ["kwic", word, "--", path]
                mb = bench.peak_rss_mb(argv, os.path.join(bench.outputs, "memory.out"))
                bench.add(f"peak RSS, `kwic {word}`, {name}", f"{mb:.1f} MB", f"< {MOST_RSS_MB} MB", mb < MOST_RSS_MB)

        bench.attempt(f"`kwic {word}`, {name}", measure)


def load_average():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="the build's program folder")
    parser.add_argument("--cache", required=True, help="the folder of the generated corpora")
    parser.add_argument("--small", action="store_true", help="the 1 MB corpora only")
    parser.add_argument("--kxtext", help="the program to measure (default: kxtext in --bin)")
    args = parser.parse_args()
    kxtext = args.kxtext or os.path.join(args.bin, "kxtext")
    sizes = ["1 MB"] if args.small else list(corpora.SIZES)
    start_load = load_average()

    extras = () if args.small else (corpora.WIDE, corpora.GIGABYTE)
    all_corpora = corpora.prepare(os.path.join(args.bin, "gen_corpus"), args.cache, sizes, extras)
    wide = [c for c in all_corpora if c.size == corpora.WIDE[0]]
    gigabyte = [c for c in all_corpora if c.size == corpora.GIGABYTE[0]]
    all_corpora = [c for c in all_corpora if c.size in corpora.SIZES]
    with tempfile.TemporaryDirectory(prefix="outputs-", dir=args.cache) as outputs:
        bench = Bench(kxtext, outputs)
        for corpus in all_corpora:
            print(f"side_by_side: {corpus.name}", file=sys.stderr, flush=True)
            corpora.read_once([corpus.path] + corpus.files())
            small = corpus.size == "1 MB"
            runs = SMALL_RUNS if small else LARGE_RUNS
            compare_one_file(bench, corpus, runs, SMALL_RUNS if small else LARGE_PIPELINE_RUNS)
            compare_cores(bench, corpus, runs)
        for corpus in all_corpora:
            if corpus.size == sizes[-1]:
                measure_memory(bench, corpus)
        for corpus in wide:
            print(f"side_by_side: {corpus.name}", file=sys.stderr, flush=True)
            corpora.read_once([corpus.path] + corpus.files())
            wide_vocabulary(bench, corpus, LARGE_RUNS)
        by_size = {c.size: c for c in all_corpora + gigabyte if c.encoding == "UTF-8"}
        if len(by_size) > 1:
            print("side_by_side: time per MB", file=sys.stderr, flush=True)
            time_per_mb(bench, by_size)
        if os.environ.get("KX_BENCH_TEXT"):
            corpora.read_once([os.environ["KX_BENCH_TEXT"]])
            real_text(bench, args.cache, os.environ["KX_BENCH_TEXT"], LARGE_RUNS)

    cores = len(os.sched_getaffinity(0))
    print(f"\n{datetime.date.today()}, {cores} cores, load average {start_load:.2f} at the start and "
          f"{load_average():.2f} at the end. Medians of {SMALL_RUNS} runs (1 MB) and {LARGE_RUNS} runs "
          f"(100 MB; {LARGE_PIPELINE_RUNS} of the pipelines); "
          f"one-core runs on CPU {bench.cpu}.\n")
    bench.print_table()
    return 2 if bench.failures else 0


if __name__ == "__main__":
    sys.exit(main())
