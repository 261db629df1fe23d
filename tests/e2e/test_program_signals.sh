# Every program, on each of its waiting screens, ended by a signal: the exit
# status says which, and the shell gets its terminal modes back. An
# interactive bash restores its modes itself after a job dies of a signal, so
# a plain sh runs the program and reads the modes it left.
source "$(dirname "$0")/lib.sh"
kx_setup
printf 'one\r\ntwo\r\n' > text.txt
kx_start_shell
before=$(kx_stty -a)

# Program, the screen it waits on, and whether Ctrl+Break (SIGINT) waits for
# a key there: a loop that only polls for a key notices it with the next key;
# one that reprints its prompts on every pass, and a line entry, at once.
SCREENS="kovex title key
pthkx options key
edkx menu now
edkx editing key
edkx replacement now"
# Signal and the exit status it gives; Ctrl+Break ends the program normally.
SIGNALS="TERM:143 HUP:129 QUIT:131 SEGV:139 ABRT:134 INT:0"

reach() {
  case "$1" in
    title) kx_wait_for "Press Control Key" ;;
    options) kx_wait_for "Press choice number" ;;
    menu) kx_wait_for "Press Choice Number" ;;
    editing) kx_open_in_editor text.txt ;;
    replacement)
      kx_open_in_editor text.txt
      kx_keys BSpace
      kx_wait_for "Enter replacement for one"
      ;;
  esac
  kx_wait_idle "$program"
}

# True once the program has taken SIGINT and waits for a key again.
took_break() { ! grep -Eq '^(SigPnd|ShdPnd):[[:space:]]*0*[1-9a-f]' "/proc/$1/status" && kx_waits_for_key "$1" "$(kx_pane_tty)"; }

while read -r -u 3 program screen break_wait; do
  for signal in $SIGNALS; do
    name=${signal%:*} expected=${signal#*:} what="SIG$name to $program on its $screen screen"
    echo "$what"
    # The editor's rescue of its text on SIGTERM and SIGHUP has a test of its own.
    rm -f status.out after.out text.txt.save
    kx_run "sh -c '$program; echo \$? > status.out; stty -a > after.out'"
    reach "$screen"
    pid=$(kx_program_pid "$program")
    kill -"$name" "$pid"
    if [ "$name" = INT ] && [ "$break_wait" = key ]; then
      kx_wait_until "$what: the break taken, the program waiting for a key" took_break "$pid"
      kx_keys x
    fi
    kx_wait_for '^\[exit 0\]'
    [ "$(cat status.out)" = "$expected" ] || kx_fail "$what: status $(cat status.out)"
    [ "$(cat after.out)" = "$before" ] ||
      kx_fail "$what: terminal modes not restored: $(diff <(echo "$before") after.out)"
  done
done 3<<< "$SCREENS"
kx_pass
