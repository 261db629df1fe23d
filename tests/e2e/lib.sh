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
kx_run() {
  kx_tmux send-keys -t "$KX_PANE" "clear" Enter
  local waited=0
  until [ "$(kx_screen | grep -c .)" -le 1 ] && kx_screen | head -1 | grep -q '^\$ *$'; do
    sleep 0.05
    waited=$((waited + 1))
    [ "$waited" -lt 200 ] || kx_fail "the pane did not clear"
  done
  kx_tmux send-keys -t "$KX_PANE" "$*; echo \"[exit \$?]\"" Enter
}

kx_keys() { kx_tmux send-keys -t "$KX_PANE" "$@"; }
kx_literal() { kx_tmux send-keys -t "$KX_PANE" -l "$@"; }

kx_screen() { kx_tmux capture-pane -p -t "$KX_PANE"; }
kx_capture() { kx_tmux capture-pane -p -e -N -t "$KX_PANE"; }

# Row N as 80 characters / as 80 colour codes ("E1": text 14 on background 1).
kx_row() { kx_capture | /usr/bin/python3 "$KX_ROOT/tests/e2e/screen.py" text "$1"; }
kx_row_colors() { kx_capture | /usr/bin/python3 "$KX_ROOT/tests/e2e/screen.py" colors "$1"; }

# Waits until the screen matches the extended regular expression.
kx_wait_for() {
  local pattern=$1 timeout=${2:-10} waited=0
  until kx_screen | grep -Eq -- "$pattern"; do
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -lt $((timeout * 10)) ] || kx_fail "timed out waiting for /$pattern/"
  done
}

# Waits until a command succeeds: a fact about the screen or the programs.
# kx_wait_until "what is awaited" command args...
kx_wait_until() {
  local what=$1 timeout=10 waited=0
  shift
  until "$@"; do
    sleep 0.05
    waited=$((waited + 1))
    [ "$waited" -lt $((timeout * 20)) ] || kx_fail "timed out waiting for $what"
  done
}

# Waits until the screen stops changing (no output for a few polls).
kx_settle() {
  local last="" now
  for _ in $(seq 1 50); do
    now=$(kx_capture)
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.1
  done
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
  kx_run "stty ${1:--g} > \"$KX_DIR/stty.out\""
  local waited=0
  until [ -s "$KX_DIR/stty.out" ]; do sleep 0.1; waited=$((waited + 1)); [ $waited -lt 50 ] || kx_fail "stty gave nothing"; done
  cat "$KX_DIR/stty.out"; rm -f "$KX_DIR/stty.out"
}

# The named program the pane's shell is running, directly or under another shell.
kx_program_pid() {
  local name=$1 pid child waited=0
  pid=$(kx_tmux display-message -p -t "$KX_PANE" '#{pane_pid}')
  until [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$name" ]; do
    child=$(awk '{ print $1; exit }' "/proc/$pid/task/$pid/children" 2>/dev/null)
    if [ -n "$child" ]; then pid=$child; else sleep 0.05; fi
    waited=$((waited + 1))
    [ "$waited" -lt 200 ] || kx_fail "no $name running"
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

# Waits for the program to end with the error report of CODE and status 1.
# kx_expect_error_stop CODE "what ended"
kx_expect_error_stop() {
  kx_wait_for '^\[exit 1\]'
  kx_screen | grep -Eq "^Error $1  at pgm-ctr: [0-9]+" || kx_fail "$2: no error $1"
}

# Succeeds while the screen does not match the pattern: kx_wait_until "what" kx_lacks PATTERN.
kx_lacks() { ! kx_screen | grep -Eq -- "$1"; }
