#!/usr/bin/env python3
"""Every measure of kxtext's collocates, dispersion, keyness and ngrams on a
small text of three parts, in UTF-8 (LF) and in code page 437 (CR LF),
against the same measures worked out here from the design's formulas, with
a word rule of this script's own. One table row per run; each compares the
whole TSV.

usage: check_measures.py KXTEXT"""
import math
import os
import random
import re
import subprocess
import sys
import tempfile
import unicodedata

VOCABULARY = ("the cat sat on a mat and dog ran to house with old man who saw little bird "
              "naïve café fell asleep under tree near river").split()
WORD = re.compile(r"[^\W\d_]+|\d+")


def make_texts():
    """Three texts of a few hundred words: sentences ended by . ! ?, an
    empty line now and then, a number here and there."""
    rng = random.Random(28)
    texts = []
    for size in (120, 90, 150):
        lines, line, words = [], [], 0
        while words < size:
            sentence = [rng.choice(VOCABULARY) for _ in range(rng.randint(3, 9))]
            if rng.random() < 0.2:
                sentence.insert(rng.randrange(len(sentence)), str(rng.randint(1, 1999)))
            words += len(sentence)
            sentence[0] = sentence[0].capitalize()
            line.append(" ".join(sentence) + rng.choice(".!?.,;"))
            if len(" ".join(line)) > 50:
                lines.append(" ".join(line))
                line = []
                if rng.random() < 0.25:
                    lines.append("")
        lines.append(" ".join(line))
        texts.append("\n".join(lines) + "\n")
    return texts


def tokens(text):
    """(word, is_number, broken_before) for each token: broken where a
    sentence end or an empty line comes between it and the one before."""
    out, last = [], 0
    for m in WORD.finditer(text):
        gap = text[last:m.start()]
        broken = bool(re.search(r"[.!?]", gap)) or bool(re.search(r"\n[ \t]*\n", gap))
        out.append((m.group().lower(), m.group().isdigit(), broken))
        last = m.end()
    return out


def positions(text):
    return [w for w, number, _ in tokens(text) if not number]


def collation_key(word):
    base = "".join(c for c in unicodedata.normalize("NFD", word) if not unicodedata.combining(c))
    return (base, word)


def fixed(value, places=4):
    text = f"{value:.{places}f}"
    return text[1:] if text.startswith("-") and set(text[1:]) <= set("0.") else text


def tsv(header, rows):
    return "\t".join(header) + "\n" + "".join("\t".join(str(f) for f in r) + "\n" for r in rows)


def ngrams(texts, n, least):
    counts, seen_in = {}, {}
    for i, text in enumerate(texts):
        window = []
        for word, number, broken in tokens(text):
            if broken or number:
                window = []
            if number:
                continue
            window = (window + [word])[-n:]
            if len(window) == n:
                key = tuple(window)
                counts[key] = counts.get(key, 0) + 1
                seen_in.setdefault(key, set()).add(i)
    total = sum(counts.values())
    kept = sorted((k for k in counts if counts[k] >= least),
                  key=lambda k: (-counts[k], [collation_key(w) for w in k]))
    rows, cumulative, rank = [], 0, 0
    for i, k in enumerate(kept):
        if i == 0 or counts[k] != counts[kept[i - 1]]:
            rank = i + 1
        cumulative += counts[k]
        rows.append((rank, counts[k], fixed(100 * counts[k] / total, 2), fixed(100 * cumulative / total, 2),
                     " ".join(k), len(seen_in[k])))
    return tsv(("rank", "count", "percent", "cumulative", "ngram", "texts"), rows)


def keyness(target, reference):
    def count(texts):
        c = {}
        for t in texts:
            for w in positions(t):
                c[w] = c.get(w, 0) + 1
        return c
    a_of, b_of = count(target), count(reference)
    c, d = sum(a_of.values()), sum(b_of.values())
    rows = []
    for w in sorted(set(a_of) | set(b_of), key=collation_key):
        a, b = a_of.get(w, 0), b_of.get(w, 0)
        e1, e2 = c * (a + b) / (c + d), d * (a + b) / (c + d)
        g2 = 2 * ((a * math.log(a / e1) if a else 0.0) + (b * math.log(b / e2) if b else 0.0))
        signed = -g2 if a / c < b / d else g2
        ratio = math.log2(((a or 0.5) / c) / ((b or 0.5) / d))
        rows.append((signed, (w, a, fixed(1e6 * a / c), b, fixed(1e6 * b / d), fixed(signed), fixed(ratio),
                              fixed(g2 - math.log(c + d)))))
    rows.sort(key=lambda r: -r[0])
    return tsv(("word", "target", "target_pm", "reference", "reference_pm", "g2", "log_ratio", "bic"), [r[1] for r in rows])


def collocates(texts, node, left, right, least):
    frequency, before, after, together = {}, {}, {}, {}
    n = hits = window = 0
    for text in texts:
        words = positions(text)
        n += len(words)
        hit = [w == node for w in words]
        hits += sum(hit)
        for i, w in enumerate(words):
            frequency[w] = frequency.get(w, 0) + 1
            if hit[i]:
                continue
            is_before = any(hit[i + 1:i + 1 + left])
            is_after = any(hit[max(0, i - right):i])
            if is_before or is_after:
                window += 1
                together[w] = together.get(w, 0) + 1
                before[w] = before.get(w, 0) + is_before
                after[w] = after.get(w, 0) + is_after
    rows = []
    for w in sorted(together, key=collation_key):
        o11, fc = together[w], frequency[w]
        if o11 < least:
            continue
        observed = ((o11, window - o11), (fc - o11, n - window - fc + o11))
        sums, columns = (window, n - window), (fc, n - fc)
        g2 = sum(observed[i][j] * math.log(observed[i][j] / (sums[i] * columns[j] / n))
                 for i in range(2) for j in range(2) if observed[i][j] > 0)
        e11 = window * fc / n
        g2 = (-2 if o11 < e11 else 2) * g2
        rows.append((g2, (w, before[w], after[w], o11, fc, fixed(e11), fixed(math.log2(o11 / e11)),
                          fixed((o11 - e11) / math.sqrt(o11)), fixed(g2), fixed(14 + math.log2(2 * o11 / (hits + fc))))))
    rows.sort(key=lambda r: -r[0])
    return tsv(("collocate", "left", "right", "together", "frequency", "expected", "mi", "t", "g2", "logdice"),
               [r[1] for r in rows])


def dispersion(labels, texts, node):
    per_text = [(len(p), sum(w == node for w in p), [i for i, w in enumerate(p) if w == node]) for p in map(positions, texts)]
    total, hits = sum(p for p, _, _ in per_text), sum(h for _, h, _ in per_text)
    if len(texts) == 1:
        size = total // 10
        parts = [[size if k < 9 else total - 9 * size, 0] for k in range(10)]
        for at in per_text[0][2]:
            parts[min(at // size, 9)][1] += 1
    else:
        parts = [[p, h] for p, h, _ in per_text]
    dp = sum(abs(h / hits - p / total) for p, h in parts) / 2
    dpnorm = dp / (1 - min(p / total for p, _ in parts))
    rates = [h / p for p, h in parts]
    mean = sum(rates) / len(rates)
    sd = math.sqrt(sum((r - mean) ** 2 for r in rates) / len(rates))
    d = 1 - (sd / mean) / math.sqrt(len(parts) - 1)
    rows = [(label, p, h, fixed(10000 * h / p), "", "", "") for label, (p, h, _) in zip(labels, per_text)]
    rows.append(("*", total, hits, fixed(10000 * hits / total), fixed(dp), fixed(dpnorm), fixed(d)))
    return tsv(("file", "positions", "hits", "per_10000", "dp", "dpnorm", "d"), rows)


def main():
    kxtext = os.path.abspath(sys.argv[1])
    texts = make_texts()
    labels = ["a.txt", "b.txt", "c.txt"]
    cases = [
        ("ngrams n=2", ["ngrams", "a.txt", "b.txt", "c.txt"], ngrams(texts, 2, 2)),
        ("ngrams n=3 min 1", ["ngrams", "-n", "3", "--min-count", "1", "a.txt", "b.txt", "c.txt"], ngrams(texts, 3, 1)),
        ("keyness", ["keyness", "--reference", "c.txt", "--", "a.txt", "b.txt"], keyness(texts[:2], texts[2:])),
        ("collocates 5,5", ["collocates", "--min-count", "1", "cat", "--", "a.txt", "b.txt", "c.txt"],
         collocates(texts, "cat", 5, 5, 1)),
        ("collocates 2,3 min 2", ["collocates", "--window", "2,3", "--min-count", "2", "the", "--", "a.txt", "b.txt"],
         collocates(texts[:2], "the", 2, 3, 2)),
        ("dispersion of three texts", ["dispersion", "dog", "--", "a.txt", "b.txt", "c.txt"], dispersion(labels, texts, "dog")),
        ("dispersion of one text", ["dispersion", "cat", "--", "c.txt"], dispersion(labels[2:], texts[2:], "cat")),
    ]
    failures = 0
    for encoding in ("utf-8", "cp437"):
        with tempfile.TemporaryDirectory() as folder:
            for label, text in zip(labels, texts):
                with open(os.path.join(folder, label), "wb") as f:
                    f.write(text.replace("\n", "\r\n").encode(encoding) if encoding == "cp437" else text.encode(encoding))
            for name, arguments, expected in cases:
                ran = subprocess.run([kxtext] + arguments, cwd=folder, capture_output=True,
                                     env=dict(os.environ, LC_ALL="C.UTF-8"))
                got = ran.stdout.decode("utf-8")
                if ran.returncode != 0 or got != expected:
                    failures += 1
                    print(f"FAIL {name} ({encoding}): status {ran.returncode} {ran.stderr.decode()}")
                    for want, have in zip(expected.splitlines(), got.splitlines() + [""] * len(expected)):
                        if want != have:
                            print(f"  expected {want!r}\n  got      {have!r}")
                            break
    print(f"{2 * len(cases) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
