# Saves with a second user about: a link that another user planted in a
# sticky world-writable folder is refused as a new file's name, with its
# reason, and a planted file is refused at the save with error 75; nothing is
# written over them; a group member's save keeps the file its owner's; root's
# save of a user's file stays in that user's folder while the user swaps the
# folder for a link; the analyses skip a text behind a planted link; a
# module that another user keeps exchanging for a program of theirs while
# root starts it never runs theirs. Users are plain ids (no passwd entry)
# taken on with setpriv, and what they run is a copy they may read.
source "$(dirname "$0")/lib.sh"
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null; then
  echo "SKIP: $(basename "$0") needs root and setpriv"
  exit 0
fi
kx_setup
kx_shared_copies "$KX_BIN/edkx" "$KX_BIN/kxtext" "$KX_BIN/libkxanalysis.so" "$KX_ROOT/tests/e2e/swap_on_open.py"
victim=2001 other=2002 team=3000
as_user() {  # as_user UID GROUPS command...: GROUPS is a list for --groups, or "-"
  local user=$1 groups=$2
  shift 2
  local which="--clear-groups"
  [ "$groups" = - ] || which="--groups=$groups"
  echo "setpriv --reuid=$user --regid=$user $which --inh-caps=-all $*"
}

mkdir -m 700 home && chown "$victim:$victim" home
printf 'the victim'"'"'s own\n' > home/.bashrc && chown "$victim:$victim" home/.bashrc
mkdir -m 1777 shared
install -o "$victim" -g "$victim" -m 644 Kx.Set shared/Kx.Set
$(as_user $other -) ln -s "$KX_DIR/home/.bashrc" shared/notes.txt
printf 'planted\r\n' > shared/plan.txt && chown "$other:$other" shared/plan.txt && chmod 666 shared/plan.txt
kx_start_shell

# A new file whose name another user holds as a link to the victim's file.
kx_run "cd '$KX_DIR/shared' && $(as_user $victim - "$KX_SHARED/edkx")"
kx_wait_for "Press Choice Number"
kx_keys 1
kx_wait_for "Enter name of file"
kx_literal notes.txt
kx_wait_for "notes.txt"
kx_keys Enter
kx_wait_for "notes.txt: owned by uid $other in a folder others may write"
kx_keys 'C-\'
kx_keys Space
kx_wait_for '^\[exit 0\]'
[ "$(cat home/.bashrc)" = "the victim's own" ] || kx_fail "the name went through the planted link"

# A file another user planted may be read but is not written.
kx_run "cd '$KX_DIR/shared' && $(as_user $victim - "$KX_SHARED/edkx")"
kx_open_in_editor plan.txt
kx_keys DC
kx_wait_until "the line's deletion" kx_lacks "planted"
kx_keys Escape
kx_expect_failed_save 75 "the save of a planted file"
[ "$(cat shared/plan.txt)" = "$(printf 'planted\r')" ] || kx_fail "the planted file was written"

# A group member saves a file of the team's: it stays its owner's. The
# team's Kx.Set is a colleague's, used only in a folder the member trusts.
mkdir -m 775 team && chgrp "$team" team
install -o "$victim" -g "$team" -m 644 Kx.Set team/Kx.Set
printf 'one\r\ntwo\r\n' > team/shared.txt && chown "$victim:$team" team/shared.txt && chmod 664 team/shared.txt
kx_run "cd '$KX_DIR/team' && KX_TRUSTED_FOLDERS='$KX_DIR/team' $(as_user $other $team "$KX_SHARED/edkx")"
kx_open_in_editor shared.txt
kx_keys DC
kx_wait_for "^two"
kx_keys Escape
kx_wait_for '^\[exit 0\]'
[ "$(cat team/shared.txt)" = "$(printf 'two\r')" ] || kx_fail "the member's save was not written"
[ "$(stat -c '%u:%g %a' team/shared.txt)" = "$victim:$team 664" ] ||
  kx_fail "the member's save changed the file to $(stat -c '%u:%g %a' team/shared.txt)"
leftovers=$(ls -A team | grep -v -x -e Kx.Set -e shared.txt || true)
[ -z "$leftovers" ] || kx_fail "files left behind: $leftovers"

# Root edits a file of the other user's in that user's folder in the shared
# one; as the save lists the folder for stale temporaries, the user swaps it
# for a link to root's.
mkdir -m 755 rootdir && printf 'root\r\n' > rootdir/notes.txt
mkdir -m 755 shared/att && chown "$other:$other" shared/att
printf 'theirs\r\n' > shared/att/notes.txt && chown "$other:$other" shared/att/notes.txt
kx_run "cd '$KX_DIR' && edkx"
kx_open_in_editor shared/att/notes.txt
kx_keys DC
kx_wait_until "the line's deletion" kx_lacks "theirs"
$(as_user $other -) /usr/bin/python3 "$KX_SHARED/swap_on_open.py" "$KX_DIR/shared/att" "$KX_DIR/rootdir" > swap.log &
kx_wait_until "the watcher" grep -q ready swap.log
kx_keys Escape
kx_wait_for '^\[exit 0\]'
kx_wait_until "the swap" grep -q swapped swap.log
[ "$(cat rootdir/notes.txt)" = "$(printf 'root\r')" ] || kx_fail "root's file was replaced through the swapped folder"
[ "$(ls -A rootdir)" = notes.txt ] || kx_fail "files left in root's folder: $(ls -A rootdir)"
[ -f shared/att.moved/notes.txt ] && [ ! -s shared/att.moved/notes.txt ] ||
  kx_fail "the save did not go to the folder it checked"
[ "$(stat -c %U shared/att.moved/notes.txt)" = "$other" ] || [ "$(stat -c %u shared/att.moved/notes.txt)" = "$other" ] ||
  kx_fail "the saved file changed owner"
# The analyses read a text as the editor opens a file: one reached through a
# link another user planted in a world-writable folder, sticky or not, is
# named and skipped while the rest are read, and a corpus folder of another
# user's is read. The kernel's own rule for the sticky folder is off for
# this, so that the refusal seen is the suite's.
was_protected=$(sysctl -n fs.protected_symlinks)
if sysctl -q -w fs.protected_symlinks=0 2>/dev/null; then
  trap 'sysctl -q -w fs.protected_symlinks="$was_protected"; kx_cleanup' EXIT
  printf 'a secret word\n' > home/secret.txt && chown "$victim:$victim" home/secret.txt
  mkdir -m 777 open
  $(as_user $other -) ln -s "$KX_DIR/home/secret.txt" shared/secret.txt
  $(as_user $other -) ln -s "$KX_DIR/home/secret.txt" open/secret.txt
  mkdir -m 755 corpus && printf 'a shared word\n' > corpus/poem.txt && chown -R "$other:$other" corpus
  status=0
  $(as_user $victim - "$KX_SHARED/kxtext" kwic word -- shared/secret.txt open/secret.txt corpus/poem.txt) \
    > kwic.out 2> kwic.err || status=$?
  [ "$status" = 2 ] || kx_fail "kxtext ended with $status for texts it could not read"
  grep -q 'shared	word' kwic.out || kx_fail "the other user's corpus was not read: $(cat kwic.out)"
  ! grep -q secret kwic.out || kx_fail "a text was read through a planted link"
  for text in shared/secret.txt open/secret.txt; do
    grep -q "^kxtext: $text: reached through a link another user may have planted, not read\$" kwic.err ||
      kx_fail "$text was not named as planted: $(cat kwic.err)"
  done
  sysctl -q -w fs.protected_symlinks="$was_protected"
else
  echo "the analyses' planted links left untried: fs.protected_symlinks cannot be set here"
fi
# Root starts a module of root's in a folder anyone may write (not sticky),
# again and again, while the other user exchanges it for a program of theirs
# with renameat2(RENAME_EXCHANGE) in a loop: each start runs root's module
# or is refused, never theirs.
kx_without_modules
mkdir -m 777 exchanged && cp Kx.Set exchanged/Kx.Set
printf '#!/bin/sh\necho root >> "%s/root.ran"\n' "$KX_DIR" > exchanged/kwkkx.tbc && chmod 755 exchanged/kwkkx.tbc
cat > swap_loop.py <<'PY'
import ctypes, os, sys
libc = ctypes.CDLL(None, use_errno=True)
swaps = 0
while not os.path.exists("stop"):
    if libc.renameat2(-100, b"kwkkx.tbc", -100, b"theirs", 2) == 0:  # AT_FDCWD, RENAME_EXCHANGE
        swaps += 1
        if swaps == 1:
            print("swapping", flush=True)
print("swaps", swaps, flush=True)
PY
(cd exchanged && $(as_user $other -) sh -c 'printf "#!/bin/sh\ntouch \"\$PWD/THEIRS-RAN\"\n" > theirs && chmod 755 theirs &&
  exec /usr/bin/python3 ../swap_loop.py') > swap_loop.log &
kx_wait_until "the exchange loop" grep -q swapping swap_loop.log
for _ in $(seq 1 12); do
  kx_run "cd '$KX_DIR/exchanged' && '$KX_BIN/kovex'"
  kx_wait_for "Press Control Key"
  kx_keys C-s
  kx_wait_for '^\[exit [01]\]'
done
touch exchanged/stop
kx_wait_until "the exchange loop to end" grep -q '^swaps' swap_loop.log
[ ! -e exchanged/THEIRS-RAN ] || kx_fail "the other user's program ran as root"
echo "root's module ran $(cat root.ran 2>/dev/null | wc -l) of 12 times; $(grep '^swaps' swap_loop.log)"

# Root starts kovex in a folder of the other user's, with that user's
# Kx.Set and module: refused at once, in words that name the owner and how
# to trust the folder, and nothing of theirs runs; trusted, both are used.
mkdir -m 755 theirs && cp Kx.Set theirs/Kx.Set
printf '#!/bin/sh\ntouch "$PWD/ran.out"\n' > theirs/kwkkx.tbc && chmod 755 theirs/kwkkx.tbc
chown -R "$other:$other" theirs
kx_run "cd '$KX_DIR/theirs' && '$KX_BIN/kovex'"
kx_wait_for '^\[exit 1\]'
kx_screen | tr -d '\n' | grep -Fq "kovex: Kx.Set: owned by uid $other, not by you or root; to trust it, add $KX_DIR/theirs to KX_TRUSTED_FOLDERS" ||
  kx_fail "no plain-words line naming the owner"
kx_run "cd '$KX_DIR/theirs' && KX_TRUSTED_FOLDERS='$KX_DIR/theirs' '$KX_BIN/kovex'"
kx_wait_for "Press Control Key"
kx_keys C-s
kx_wait_for '^\[exit 0\]'
[ -e theirs/ran.out ] || kx_fail "the module of a trusted folder did not run"
kx_pass
