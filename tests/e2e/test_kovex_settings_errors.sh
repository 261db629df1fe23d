# A missing, short or malformed settings file ends kovex with its error report,
# readable after the program ends, and the terminal in its old modes. Only a
# missing one adds, below, the line naming the default settings file to copy.
source "$(dirname "$0")/lib.sh"
kx_setup
cp Kx.Set good.set
kx_start_shell
before=$(kx_stty)

hint="kovex: this folder has no Kx.Set; copy the default one here: cp $KX_ROOT/demo/Kx.Set ."
shows_hint() { kx_tmux capture-pane -p -J -t "$KX_PANE" | grep -Fq -- "$hint"; }

check() {  # check CODE: kovex ends with error CODE
  kx_run kovex
  kx_wait_for "^Error $1 +at pgm-ctr: [0-9]+( |$)"
  kx_wait_for '\[exit 1\]'
  if [ -e Kx.Set ]; then
    ! shows_hint || kx_fail "the default settings file named although the folder has one"
  else
    shows_hint || kx_fail "no line naming the default settings file"
  fi
  [ "$(kx_stty)" = "$before" ] || kx_fail "terminal modes changed after error $1"
}

rm Kx.Set
check 53
head -c -2 good.set > Kx.Set   # the last line loses its line end
check 62
head -n 19 good.set > Kx.Set
check 62
sed '2s/.*/ 16 \r/' good.set > Kx.Set
check 5
kx_pass
