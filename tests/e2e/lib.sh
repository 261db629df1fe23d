# Helpers for end-to-end tests: run the real programs in an 80x25 tmux pane.
# Source it, then: kx_setup; kx_start kovex; kx_wait_for "KOVEX"; kx_keys C-q; ...
set -euo pipefail

KX_BIN=$(cd "${1:?usage: test.sh BINDIR}" && pwd)
KX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
KX_SOCKET="kx-e2e-$$"
KX_PANE="kx"
KX_DIR=""

kx_tmux() { tmux -L "$KX_SOCKET" "$@"; }

kx_cleanup() {
  kx_tmux kill-server 2>/dev/null || true
  [ -z "$KX_DIR" ] || rm -rf "$KX_DIR" 2>/dev/null || true
}
trap kx_cleanup EXIT

kx_fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  kx_screen >&2 || true
  exit 1
}

# A fresh demo folder with the default settings file; becomes the current directory.
kx_setup() {
  KX_DIR=$(mktemp -d /tmp/kx-e2e-XXXXXX)
  cp "$KX_ROOT/demo/Kx.Set" "$KX_DIR/Kx.Set"
  cd "$KX_DIR"
}

# The suite without its analysis modules, for tests of a user's own modules
# and of missing ones: a private program folder holding copies of kovex,
# pthkx and edkx (a link would lead back to the build's program folder).
# Call it after kx_setup, before kx_start_shell.
kx_without_modules() {
  local bin=$KX_DIR/.suite
  mkdir -p "$bin"
  for program in kovex pthkx edkx; do cp "$KX_BIN/$program" "$bin/$program"; done
  ln -s kovex "$bin/kovex.exe"
  ln -s edkx "$bin/edkx.exe"
  KX_BIN=$bin
}

# Copies of the files named, for a second user to run: in a folder of the
# test's that every user may read (the test folder too), since the build's
# program folder and the scripts lie in the clone, which may be private
# (mode 0700, as mktemp -d and many home folders make it). Sets KX_SHARED.
kx_shared_copies() {
  KX_SHARED=$KX_DIR/.shared
  chmod 755 "$KX_DIR"
  mkdir -p -m 755 "$KX_SHARED"
  cp "$@" "$KX_SHARED/"
  chmod -R a+rX "$KX_SHARED"
}

# Starts an interactive shell in the pane, in the test folder, with the
# suite's programs first on PATH. Programs are then run with kx_run.
kx_start_shell() {
  kx_tmux -f /dev/null new-session -d -x 80 -y 25 -s "$KX_PANE" -c "$KX_DIR" \
    "env -i HOME=\"$KX_DIR\" PATH=\"$KX_BIN:/usr/bin:/bin\" HISTFILE=/dev/null TERM=screen LANG=C.UTF-8 ${KX_ENV:-} PS1='$ ' bash --norc --noprofile"
  kx_tmux set-option -t "$KX_PANE" remain-on-exit on >/dev/null
  kx_wait_for '\$'
}

# Clears the pane, waits until only the prompt is left (so no later wait can
# match an old screen), then runs a command line; a line "[exit N]" follows it.
kx_pane_cleared() { [ "$(kx_screen | grep -c .)" -le 1 ] && kx_screen | head -1 | grep -q '^\$ *$'; }
kx_run() {
  kx_tmux send-keys -t "$KX_PANE" "clear" Enter
  kx_wait_until "the pane to clear" kx_pane_cleared
  kx_tmux send-keys -t "$KX_PANE" "$*; echo \"[exit \$?]\"" Enter
}

kx_keys() { kx_tmux send-keys -t "$KX_PANE" "$@"; }
kx_literal() { kx_tmux send-keys -t "$KX_PANE" -l "$@"; }

kx_screen() { kx_tmux capture-pane -p -t "$KX_PANE"; }
kx_capture() { kx_tmux capture-pane -p -e -N -t "$KX_PANE"; }

# Row N as 80 characters / as 80 colour codes ("E1": text 14 on background 1).
kx_row() { kx_capture | /usr/bin/python3 "$KX_ROOT/tests/e2e/screen.py" text "$1"; }
kx_row_colors() { kx_capture | /usr/bin/python3 "$KX_ROOT/tests/e2e/screen.py" colors "$1"; }

# Seconds any wait allows before the test fails; generous, for a loaded machine.
KX_TIMEOUT=${KX_TIMEOUT:-30}

# Waits until a command succeeds: a fact about the screen or the programs.
# kx_wait_until "what is awaited" command args...
kx_wait_until() {
  local what=$1 deadline=$((SECONDS + KX_TIMEOUT))
  shift
  KX_SEEN=""
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || kx_fail "timed out waiting for $what${KX_SEEN:+; last seen [$KX_SEEN]}"
    sleep 0.05
  done
}

kx_screen_matches() { kx_screen | grep -Eq -- "$1"; }

# Waits until the screen matches the extended regular expression, for at
# most TIMEOUT seconds when one is given.
kx_wait_for() { KX_TIMEOUT=${2:-$KX_TIMEOUT} kx_wait_until "/$1/" kx_screen_matches "$1"; }

# Row N is exactly the text / the colour codes; KX_SEEN keeps what it was.
kx_row_is() { KX_SEEN=$(kx_row "$1"); [ "$KX_SEEN" = "$2" ]; }
kx_row_colors_are() { KX_SEEN=$(kx_row_colors "$1"); [ "$KX_SEEN" = "$2" ]; }
kx_screen_is() { [ "$(kx_capture)" = "$1" ]; }

# Waits until row N shows exactly the text / the colour codes given.
kx_wait_row() { kx_wait_until "row $1 to be [$2]" kx_row_is "$1" "$2"; }
kx_wait_row_colors() { kx_wait_until "row $1 colours to be [$2]" kx_row_colors_are "$1" "$2"; }

# Waits until the pane shows exactly SCREEN, as kx_capture gave it earlier.
kx_wait_screen() { kx_wait_until "$2" kx_screen_is "$1"; }

kx_pane_tty() { kx_tmux display-message -p -t "$KX_PANE" '#{pane_tty}'; }

# The number of the last marker kx_sync wrote; tmux shows it once it has
# shown every byte written before it.
KX_SYNC=0
kx_sync_shown() { [ "$(kx_tmux display-message -p -t "$KX_PANE" '#{pane_title}')" = "kx-sync-$KX_SYNC" ]; }

# Waits until tmux shows all that the programs have written so far: an
# invisible title change written to the terminal after their output.
kx_sync() {
  KX_SYNC=$((KX_SYNC + 1))
  printf '\033]2;kx-sync-%s\033\\' "$KX_SYNC" > "$(kx_pane_tty)"
  kx_wait_until "tmux to show what the programs wrote" kx_sync_shown
}

# The numbers of poll and ppoll on this machine, from its C library's
# headers; a call it lacks (poll on arm64) is "none".
read -r KX_SYS_POLL KX_SYS_PPOLL <<< "$(printf '#include <sys/syscall.h>\nSYS_poll SYS_ppoll\n' |
  "${KX_CXX:-c++}" -E -P -x c++ - | tail -n 1)"
[[ ${KX_SYS_PPOLL:-} =~ ^[0-9]+$ ]] || kx_fail "no system-call number for ppoll from ${KX_CXX:-c++}"
[[ ${KX_SYS_POLL:-} =~ ^[0-9]+$ ]] || KX_SYS_POLL=none

# True (0) when program PID is blocked in poll without a timeout, or in
# ppoll without a time limit: it does nothing until a key or a signal comes.
# 2 where ptrace rules hide its system call.
kx_in_endless_poll() {
  local call
  read -r -a call < "/proc/$1/syscall" 2>/dev/null || return 2
  case "${call[0]}:${call[3]:-}" in "$KX_SYS_POLL:0xffffffff" | "$KX_SYS_PPOLL:0x0") return 0 ;; esac
  return 1
}

# True when program PID has read every byte typed at TTY and waits for the
# next key with nothing else to do (kx_in_endless_poll). Where ptrace rules
# hide its system call, asleep must do.
kx_waits_for_key() {
  local pid=$1 tty=$2 status=0
  kx_in_endless_poll "$pid" || status=$?
  if [ "$status" = 2 ]; then
    grep -q '^State:.S' "/proc/$pid/status" 2>/dev/null || return 1
  elif [ "$status" != 0 ]; then
    return 1
  fi
  [ "$(/usr/bin/python3 -c '
import fcntl, os, struct, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
print(struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0])' "$tty")" = 0 ]
}

# Waits until the named program has taken every key sent to it and waits for
# the next, and the pane shows everything it wrote: its screen is complete.
kx_wait_idle() {
  local pid tty
  pid=$(kx_program_pid "$1")
  tty=$(kx_pane_tty)
  kx_wait_until "$1 to take its keys and wait for the next" kx_waits_for_key "$pid" "$tty"
  kx_sync
}

kx_expect_row() {
  local row=$1 expected=$2 actual
  actual=$(kx_row "$row")
  [ "$actual" = "$expected" ] || kx_fail "row $row: expected [$expected] got [$actual]"
}

kx_expect_row_colors() {
  local row=$1 expected=$2 actual
  actual=$(kx_row_colors "$row")
  [ "$actual" = "$expected" ] || kx_fail "row $row colours: expected [$expected] got [$actual]"
}

# N copies of a string.
kx_repeat() { local s=$1 n=$2 out=""; for _ in $(seq 1 "$n"); do out+=$s; done; printf '%s' "$out"; }

# The pane's terminal modes, as stty shows them with the given option (-g).
kx_stty() {
  kx_run "stty ${1:--g} > \"$KX_DIR/stty.tmp\"; mv \"$KX_DIR/stty.tmp\" \"$KX_DIR/stty.out\""
  kx_wait_until "stty to report the modes" test -e "$KX_DIR/stty.out"
  cat "$KX_DIR/stty.out"; rm -f "$KX_DIR/stty.out"
}

# The named program the pane's shell is running, directly or under another shell.
kx_program_pid() {
  local name=$1 pid child deadline=$((SECONDS + KX_TIMEOUT))
  pid=$(kx_tmux display-message -p -t "$KX_PANE" '#{pane_pid}')
  until [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$name" ]; do
    child=$(awk '{ print $1; exit }' "/proc/$pid/task/$pid/children" 2>/dev/null)
    if [ -n "$child" ]; then pid=$child; else sleep 0.05; fi
    [ "$SECONDS" -lt "$deadline" ] || kx_fail "no $name running"
  done
  echo "$pid"
}

# From the editor's EDIT MENU, opens an existing file on the editing screen.
kx_open_in_editor() {
  kx_wait_for "Press Choice Number"
  kx_keys 2
  kx_literal "$1"
  kx_keys Enter
  kx_wait_for "ESC:quit/save"
}

kx_pass() { echo "PASS: $(basename "$0")"; }

# Records every byte the pane's programs write, for bell and volume checks.
kx_record_output() { kx_tmux pipe-pane -o -t "$KX_PANE" "cat >> '$KX_DIR/output.bytes'"; }
kx_output_bells() { tr -cd '\a' < "$KX_DIR/output.bytes" | wc -c; }
kx_beeped() { [ "$(kx_output_bells)" -ge 1 ]; }

# Waits for the program to end with the error report of CODE and status 1.
# kx_expect_error_stop CODE "what ended"
kx_expect_error_stop() {
  kx_wait_for '^\[exit 1\]'
  kx_screen | grep -Eq "^Error $1  at pgm-ctr: [0-9]+" || kx_fail "$2: no error $1"
}

# The editor's failed save: the error report on the editing screen's prompt
# rows and the line saying the file was not saved; then Ctrl+Break (Ctrl+\)
# and a key end the editor. kx_expect_failed_save CODE "what failed"
kx_expect_failed_save() {
  kx_wait_for '^File NOT saved'
  kx_screen | grep -Eq "^Error $1  at pgm-ctr: [0-9]+" || kx_fail "$2: no error $1"
  kx_keys 'C-\'
  kx_keys Space
  kx_wait_for '^\[exit 0\]'
}

# Succeeds while the screen does not match the pattern: kx_wait_until "what" kx_lacks PATTERN.
kx_lacks() { ! kx_screen | grep -Eq -- "$1"; }
