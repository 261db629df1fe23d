# Keys streaming through a transfer, from a shell that ignores SIGPIPE: the
# suite's own options program lives through them, and a module, reached from
# kovex or from the options program, starts with no input signal armed on its
# descriptors and no signal blocked, pending or ignored.
source "$(dirname "$0")/lib.sh"
kx_setup
kx_without_modules
cat > frmkx.tbc <<'MODULE'
#!/bin/sh
# Read by the shell itself, before it forks anything.
while read -r name value; do
  case $name in SigPnd:|ShdPnd:|SigBlk:|SigIgn:) echo "$name $value" ;; esac
done < /proc/self/status > signals.tmp
for fd in 0 1 2; do grep '^flags' /proc/self/fdinfo/$fd; done > fds.out
mv signals.tmp signals.out
exec cat > /dev/null
MODULE
chmod +x frmkx.tbc
kx_start_shell

# The streamer stops between two keys, so that no key comes after the Enter
# and Ctrl+D that end the module.
streamer=""
stream_keys() {
  rm -f stop-keys
  (while [ ! -e stop-keys ]; do kx_keys x; done) &
  streamer=$!
}
stop_keys() { touch stop-keys; wait "$streamer"; }

expect_clean_module() {
  kx_wait_until "the module to report" test -e signals.out
  stop_keys
  # O_ASYNC is 020000 in the octal flags.
  while read -r _ flags; do
    [ $((0$flags & 020000)) -eq 0 ] || kx_fail "$1: a descriptor still signals input (flags $flags)"
  done < fds.out
  for field in SigPnd ShdPnd SigBlk SigIgn; do
    grep -q "^$field: 0000000000000000$" signals.out || kx_fail "$1: $(grep "^$field" signals.out)"
  done
  rm signals.out
  kx_keys Enter C-d
  kx_wait_for '^\[exit 0\]'
}

kx_run "trap '' PIPE; kovex"
kx_wait_for "Press Control Key"
stream_keys
kx_keys C-f
expect_clean_module "from kovex"

kx_run "trap '' PIPE; kovex"
kx_wait_for "Press Control Key"
stream_keys
kx_keys C-p
kx_wait_for "SET OPTIONS MENU"
kx_keys C-f
expect_clean_module "from the options program"
kx_pass
