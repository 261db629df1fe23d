#!/usr/bin/env python3
"""Turns `tmux capture-pane -p -e` output into the suite's screen dump.

Usage: screen.py text|colors ROW < capture
  text ROW    prints row ROW (1-based) as 80 characters (trailing blanks kept)
  colors ROW  prints row ROW as 80 two-character codes: PC text colour hex
              digit, PC background digit (as the headless tests show them)
"""
import re
import sys

SGR = re.compile(r"\x1b\[([0-9;:]*)m")
OTHER_ESCAPE = re.compile(r"\x1b[^\[]|\x1b\[[0-9;?]*[A-Za-z]")


def to_pc(ansi):
    # ANSI colours are RGB-ordered, PC colours BGR-ordered: swap bits 0 and 2.
    return ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2)


def parse_row(line, fg, bg):
    cells = []
    pos = 0
    while pos < len(line):
        m = SGR.match(line, pos)
        if m:
            params = [int(p) if p else 0 for p in re.split("[;:]", m.group(1))] or [0]
            i = 0
            while i < len(params):
                p = params[i]
                if p == 0:
                    fg, bg = 7, 0
                elif 30 <= p <= 37:
                    fg = to_pc(p - 30)
                elif 90 <= p <= 97:
                    fg = to_pc(p - 90) + 8
                elif p == 39:
                    fg = 7
                elif 40 <= p <= 47:
                    bg = to_pc(p - 40)
                elif 100 <= p <= 107:
                    bg = to_pc(p - 100) + 8
                elif p == 49:
                    bg = 0
                elif p in (38, 48):
                    i += 2 if params[i + 1] == 5 else 4
                i += 1
            pos = m.end()
            continue
        m = OTHER_ESCAPE.match(line, pos)
        if m:
            pos = m.end()
            continue
        cells.append((line[pos], fg, bg))
        pos += 1
    end_fg, end_bg = fg, bg
    while len(cells) < 80:
        cells.append((" ", 7, 0))
    return cells[:80], end_fg, end_bg


def main():
    mode, row = sys.argv[1], int(sys.argv[2])
    lines = sys.stdin.read().split("\n")
    # capture-pane carries the attribute from one line into the next.
    fg, bg = 7, 0
    for line in lines[: row - 1]:
        _, fg, bg = parse_row(line, fg, bg)
    line = lines[row - 1] if row - 1 < len(lines) else ""
    cells, _, _ = parse_row(line, fg, bg)
    if mode == "text":
        print("".join(c for c, _, _ in cells))
    else:
        print("".join("%X%X" % (fg, bg) for _, fg, bg in cells))


main()
