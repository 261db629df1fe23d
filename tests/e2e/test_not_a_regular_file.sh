# A FIFO where a file is expected, as the settings file or as the file to
# edit, is refused with error 75 at once: no program hangs in open(), and the
# terminal gets its modes back.
source "$(dirname "$0")/lib.sh"
kx_setup
mv Kx.Set good.set
mkfifo Kx.Set
kx_start_shell
before=$(kx_stty)

expect_error_75() {
  kx_expect_error_stop 75 "$1"
  [ "$(kx_stty)" = "$before" ] || kx_fail "$1: terminal modes differ afterwards"
}

for program in kovex pthkx edkx; do
  kx_run "$program"
  expect_error_75 "$program with a FIFO as Kx.Set"
done

rm Kx.Set
cp good.set Kx.Set
mkfifo text.txt
kx_run edkx
kx_wait_for "Press Choice Number"
kx_keys 2
kx_literal text.txt
kx_keys Enter
expect_error_75 "edkx editing a FIFO"
[ -p text.txt ] || kx_fail "the FIFO was replaced"
kx_pass
