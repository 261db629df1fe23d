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

# The line names the file as it was reached, through a link into a folder
# whose name holds a control sequence: it is shown, not obeyed.
evil=$'\e]2;taken\a\xc2\x9b7m'  # a title, then reverse video by a C1 CSI
mkdir "$evil"
head -n 19 good.set > "$evil/Kx.Set"
ln -sf "$evil/Kx.Set" Kx.Set
title=$(kx_tmux display-message -p -t "$KX_PANE" '#{pane_title}')
kx_run kovex
kx_wait_for '\[exit 1\]'
kx_screen | grep -Fq "kovex: ?]2;taken??7m/Kx.Set: read past the end of the file" || kx_fail "the name's control characters not shown as ?"
[ "$(kx_tmux display-message -p -t "$KX_PANE" '#{pane_title}')" = "$title" ] || kx_fail "a file's name retitled the terminal"
kx_pass
