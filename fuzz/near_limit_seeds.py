#!/usr/bin/env python3
"""Writes seeds at the sizes where the limits are, too large to keep in
fuzz/corpus: OUTDIR/<target>/<name>.

usage: near_limit_seeds.py OUTDIR

file_items: the 32767-character line and one past it, line ends and a Ctrl+Z
on the 64 KiB boundaries of the read buffer, 2000 and 2001 lines.
line_entry: entries and prints past the 255 characters of a line.
key_decoder: sequences past the 32 bytes a key sequence may have.
word_tiers: a long line of every kind of word.
reflow_words: a line past the 64 KiB piece.
ngram_spill: more sequences than a forced spill's first table holds, in
several partitions and levels."""
import os
import sys

BUFFER = 64 * 1024
LINE_LIMIT = 32767
CRLF = b"\r\n"
# The first byte of a file_items input plans its item reads, two bits a read.
WHOLE_LINES = bytes([0b10101010])
MIXED_READS = bytes([0b11100100])


def padded_to(size, tail, filler_line=b"x" * 98 + CRLF):
    """Short lines, then a last one cut so that `tail` starts at offset `size`."""
    body = filler_line * ((size - len(CRLF)) // len(filler_line))
    return body + b"y" * (size - len(body) - len(CRLF)) + CRLF + tail


def file_items():
    return {
        "longest_line": WHOLE_LINES + b"a" * LINE_LIMIT + CRLF + b"next" + CRLF,
        "line_past_limit": WHOLE_LINES + b"b" * (LINE_LIMIT + 1) + CRLF + b"next" + CRLF,
        # A line end's CR is the first buffer's last byte, its LF the next
        # one's first; then an LF and the CR that belongs to its line.
        "line_end_across_buffers": MIXED_READS + padded_to(BUFFER - 1, CRLF)
        + padded_to(BUFFER - 2, b"\n\rinside" + CRLF),
        "longest_line_across_buffers": WHOLE_LINES + padded_to(BUFFER - LINE_LIMIT // 2, b"c" * LINE_LIMIT + CRLF)
        + b"end" + CRLF,
        "ctrl_z_on_boundary": WHOLE_LINES + padded_to(BUFFER, b"\x1a") + b"hidden" + CRLF,
        "lines_at_limit": WHOLE_LINES + b"line" + CRLF + b" " + CRLF + CRLF * 1998,
        "lines_past_limit": MIXED_READS + b"x" + CRLF * 2001,
        "largest": MIXED_READS + padded_to(139_000, b"z" * 999),
    }


def op(code, *parts):
    return bytes([code]) + b"".join(parts)


def text(payload):
    return bytes([len(payload)]) + payload


def keys(typed):
    """Up to 510 keys, each one byte or a zero and a scan code."""
    half = len(typed) // 2
    return bytes([half, len(typed) - half]) + b"".join(typed)


PRINT, PRINT_LINE, LOCATE, INPUT_TEXT, INPUT_NUMBER = 0, 1, 4, 7, 8


def line_entry():
    at_bottom = op(LOCATE, bytes([25, 1])) + op(PRINT, text(b"w" * 255)) + op(PRINT_LINE, text(b"v" * 255))
    long_entry = op(INPUT_TEXT, text(b"p" * 255), b"\x01", keys([b"k"] * 300 + [b"\b"] * 60 + [b"\x00K"] * 40 + [b"\x1b"] + [b"m"] * 100))
    long_number = op(INPUT_NUMBER, text(b"n" * 200), b"\x00", keys([b"9"] * 510))
    return {"past_line_limit": (at_bottom + long_entry + long_number) * 3}


def key_decoder():
    junk = b"\x1b[" + b"1;" * 20 + b"A" + b"\x1b[" + b"9" * 40 + b"~" + b"\x1bO" + b"P" * 40
    return {"long_sequences": b"\x08" + bytes(range(1, 9)) + (junk + b"\x1b[A" + b"typed") * 20}


def word_tiers():
    mixed = "Naïve don't, e.g. 3.14 well-known café  ΣΦ 日本語 ﬁne STRAßE x\u0301 \t1,000;2 foo_bar a:b\r\n"
    return {"long_mixed_line": (mixed * 60).encode("utf-8")}


def reflow_words():
    words = b"alpha beta\tgamma  " * 4000
    return {"line_past_piece": bytes([40, 250]) + words + b"\n\n\n" + b"x" * 70 + b" y\r\n"}


def ngram_spill():
    sentence = "the cat sat on the mat and the dog sat on the cat. "
    lines = "".join(f"{sentence}word{i % 97} and word{i % 89} 1{i} sat\n" + ("\n" if i % 7 == 0 else "") for i in range(400))
    return {"many_sequences": bytes([0x83]) + lines.encode("utf-8")}


def main():
    out = sys.argv[1]
    for target, seeds in (("file_items", file_items()), ("line_entry", line_entry()), ("key_decoder", key_decoder()),
                          ("word_tiers", word_tiers()), ("reflow_words", reflow_words()), ("ngram_spill", ngram_spill())):
        os.makedirs(os.path.join(out, target), exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(out, target, name), "wb") as f:
                f.write(data)


main()
