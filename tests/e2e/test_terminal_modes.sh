# The terminal back end in a real terminal: every way a program ends gives the
# shell back its terminal modes; keys the terminal would keep reach the
# program; resizes and a stop/continue repaint; an idle program is silent.
source "$(dirname "$0")/lib.sh"
kx_setup
kx_without_modules

# Without any terminal the program refuses to start, saying why.
status=0
setsid -w "$KX_BIN/kovex" < /dev/null > /dev/null 2> no-terminal.err || status=$?
[ "$status" = 1 ] || kx_fail "without a terminal: status $status"
grep -q "needs a terminal" no-terminal.err || kx_fail "without a terminal: $(cat no-terminal.err)"

kx_start_shell
before=$(kx_stty)

expect_modes() { [ "$(kx_stty)" = "$before" ] || kx_fail "terminal modes changed after $1"; }

start_kovex() {
  kx_run kovex
  kx_wait_for "Press Control Key"
  kx_wait_idle kovex
}

# The background colour (ANSI number, or "default") of a cell, from the capture.
cell_background() {
  kx_capture | /usr/bin/python3 -c '
import re, sys
row, col = int(sys.argv[1]), int(sys.argv[2])
bg = "default"
for number, line in enumerate(sys.stdin.read().split("\n"), 1):
    pos = 0
    cells = 0
    while pos < len(line):
        m = re.match(r"\x1b\[([0-9;]*)m", line[pos:])
        if m:
            params = [int(p) if p else 0 for p in m.group(1).split(";")]
            i = 0
            while i < len(params):
                p = params[i]
                if p == 0 or p == 49: bg = "default"
                elif 40 <= p <= 47 or 100 <= p <= 107: bg = str(p)
                elif p in (38, 48): i += 2 if params[i + 1] == 5 else 4
                i += 1
            pos += m.end()
            continue
        cells += 1
        if number == row and cells == col:
            print(bg)
            sys.exit(0)
        pos += 1
print("none")
' "$1" "$2"
}

# Normal end, and the keys a terminal would turn into signals or flow control.
start_kovex
kx_keys C-z C-s
kx_wait_for "^Error 53 +at pgm-ctr: [0-9]+"
kx_wait_for '^\[exit 1\]'
kx_screen | grep -q Stopped && kx_fail "Ctrl+Z stopped the program instead of reaching it"
expect_modes "Ctrl+S (SEARCH) and the error stop"

start_kovex
kx_keys C-c
kx_wait_for "^Error 53 +at pgm-ctr: [0-9]+"
kx_wait_for '^\[exit 1\]'
expect_modes "Ctrl+C (CODE)"

# Redirected standard input and output: the screen is still the terminal.
kx_run "kovex < /dev/null > redirected.out"
kx_wait_for "Press Control Key"
kx_keys C-q
kx_wait_for '^\[exit 0\]'
[ ! -s redirected.out ] || kx_fail "screen output went to redirected standard output"
expect_modes "QUIT"

# Idle: the title screen waits for a key in a poll without a timeout, so it
# takes no CPU time and writes nothing until a key or a signal comes.
start_kovex
pid=$(kx_program_pid kovex)
status=0
kx_in_endless_poll "$pid" || status=$?
case $status in
  0) ;;
  2) echo "the idle wait left unchecked: ptrace rules hide the program's system call here" ;;
  *) kx_fail "the idle title screen waits with a timeout: $(cat "/proc/$pid/syscall")" ;;
esac

# A larger terminal shows the border colour (1, blue) around the screen; a
# smaller one shows what fits; back at 80x25 the screen is as it was.
title=$(kx_capture)
# tmux passes a resize on to the program some time after it answers, so each
# step waits for what the program must show at the new size.
bordered() { [ "$(cell_background 1 85)" = 44 ] && [ "$(cell_background 27 10)" = 44 ]; }
cut_to_fit() { kx_screen | head -n 1 | grep -q "^╔═\{59\}$"; }
as_before() { [ "$(kx_capture)" = "$title" ]; }
kx_tmux resize-window -t "$KX_PANE" -x 90 -y 28
kx_wait_until "the border right of column 80 and below row 25" bordered
kx_tmux resize-window -t "$KX_PANE" -x 60 -y 20
kx_wait_until "the top-left of the screen in a smaller terminal" cut_to_fit
kx_tmux resize-window -t "$KX_PANE" -x 80 -y 25
kx_wait_until "the screen repainted in full after the resizes" as_before

# Ctrl+Break from the keyboard: Ctrl+\, acted on at the next key.
kx_tmux send-keys -t "$KX_PANE" 'C-\'
kx_keys x
kx_wait_for '^\[exit 0\]'
expect_modes "Ctrl+\\ as Ctrl+Break"

# Stop and continue: the shell's modes while stopped (read from outside: a
# plain sh, which neither restores nor reports them), raw mode and the whole
# screen back on continuing.
tty=$(kx_tmux display-message -p -t "$KX_PANE" '#{pane_tty}')
rm -f after.out
kx_run "sh -c 'kovex; stty -g > after.out'"
kx_wait_for "Press Control Key"
kx_wait_idle kovex
pid=$(kx_program_pid kovex)
kill -TSTP "$pid"
kx_wait_until "kill -TSTP to stop the program" grep -q '^State:.*T' "/proc/$pid/status"
[ "$(stty -g -F "$tty")" = "$before" ] || kx_fail "terminal modes not restored while stopped"
printf '\033[H\033[2J' > "$tty"
kill -CONT "$pid"
kx_wait_until "the screen repainted after continuing" as_before
[ "$(stty -g -F "$tty")" != "$before" ] || kx_fail "raw mode not back after continuing"
kx_keys C-q
kx_wait_for '^\[exit 0\]'
[ "$(cat after.out)" = "$before" ] || kx_fail "terminal modes changed by QUIT after a stop"
kx_pass
