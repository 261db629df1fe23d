# A save killed with SIGKILL at any moment leaves the file whole: byte for
# byte the old text or the new one, never a mix or a part. Each round opens a
# 2000-line file, deletes its first line, presses Escape and kills the editor
# at a random moment of the save; a killed save may leave a hidden temporary.
source "$(dirname "$0")/lib.sh"
kx_setup
ROUNDS=30
CALIBRATION_RUNS=3

filler=$(kx_repeat x 240)
mkdir ref
awk -v filler="$filler" 'BEGIN { for (i = 1; i <= 2000; i++) printf "line %04d %s\r\n", i, filler }' > ref/old.txt
tail -n +2 ref/old.txt > ref/new.txt
old_sum=$(md5sum < ref/old.txt)
new_sum=$(md5sum < ref/new.txt)

kx_start_shell

# Starts the editor on the old text with its first line deleted; the save
# is one Escape away.
open_and_edit() {
  cp ref/old.txt big.txt
  kx_run edkx
  kx_open_in_editor big.txt
  kx_keys DC
  kx_wait_for "line 0015"
  kx_wait_idle edkx
}

# Presses Escape and, with a spread in seconds, kills the editor up to that
# long after the save's first mark; prints the delay, or the save's length.
save_with_kill() {
  /usr/bin/python3 "$KX_ROOT/tests/e2e/kill_in_save.py" . big.txt "$(kx_program_pid edkx)" "$1" \
    tmux -L "$KX_SOCKET" send-keys -t "$KX_PANE" Escape
}

# Uninterrupted saves give the new text and how long a save lasts.
lengths=""
for _ in $(seq 1 "$CALIBRATION_RUNS"); do
  open_and_edit
  took=$(save_with_kill 0) || kx_fail "no save to measure"
  lengths+="$took "
  kx_wait_for '^\[exit 0\]'
  [ "$(md5sum < big.txt)" = "$new_sum" ] || kx_fail "an uninterrupted save did not write the new text"
done
[ -z "$(ls -A | grep -v -x -e Kx.Set -e big.txt -e ref)" ] || kx_fail "a finished save left files: $(ls -A)"
# Kill from the first mark to a while after a typical save ended; the median
# keeps one slow save from stretching the range.
median=$(printf '%s\n' $lengths | sort -g | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }')
spread=$(awk -v t="$median" 'BEGIN { print t * 1.25 }')
echo "saves took ${lengths% } s; killing within ${spread} s of a save's start"

old=0 new=0 finished=0
for round in $(seq 1 "$ROUNDS"); do
  open_and_edit
  delay=$(save_with_kill "$spread") || kx_fail "round $round: no save to kill"
  kx_wait_for '^\[exit [0-9]+\]'
  # A killed editor leaves its rows: the shell's line may end in what they showed.
  status=$(kx_screen | sed -n 's/^\[exit \([0-9]*\)\].*/\1/p')
  case "$status" in
    137) ;;
    0) finished=$((finished + 1)) ;;
    *) kx_fail "round $round: exit status $status" ;;
  esac
  case "$(md5sum < big.txt)" in
    "$old_sum") old=$((old + 1)) ;;
    "$new_sum") new=$((new + 1)) ;;
    *) kx_fail "round $round: killed ${delay} s into the save, the file is neither old nor new ($(wc -c < big.txt) bytes)" ;;
  esac
done

# What a killed save leaves is hidden, so wildcard deletes and listings pass
# it by, and the next save in the folder removes it.
leftovers=$(ls -A | grep -v -x -e Kx.Set -e big.txt -e ref || true)
visible=$(printf '%s\n' "$leftovers" | grep -v -E -x '\.kx-[0-9]+\.tmp' | grep . || true)
[ -z "$visible" ] || kx_fail "killed saves left: $visible"
echo "$ROUNDS rounds: $old old, $new new ($finished of them finished before the kill)," \
  "$(printf '%s' "$leftovers" | grep -c . || true) hidden temporaries left"
open_and_edit
save_with_kill 0 > /dev/null || kx_fail "no last save"
kx_wait_for '^\[exit 0\]'
[ -z "$(ls -A | grep -v -x -e Kx.Set -e big.txt -e ref)" ] || kx_fail "a later save left stale temporaries: $(ls -A)"
kx_pass
