# kovex, edkx and pthkx never load the ICU engine, not even through another
# library: their start-up stays theirs. The modules load it only when their
# first analysis starts (dlopen), so they do not link it either; the engine
# itself does, which shows that the check sees ICU where it is.
set -euo pipefail
bin=$(cd "${1:?usage: test_modules_no_icu.sh BINDIR}" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
# ldd's output is taken whole first: a grep -q that stops at its match
# would leave ldd writing to a closed pipe, and pipefail would count it.
loads_icu() { local libs; libs=$(ldd "$1"); grep -Eq 'libicu|libkxanalysis' <<<"$libs"; }
for program in kovex edkx pthkx frmkx kwkkx cdekx alfkx frqkx; do
  [ -x "$bin/$program" ] || fail "$program is not built"
  ! loads_icu "$bin/$program" || fail "$program loads ICU: $(ldd "$bin/$program" | grep -E 'icu|kxanalysis')"
done
[ -f "$bin/libkxanalysis.so" ] || fail "the engine library is not built"
engine=$(ldd "$bin/libkxanalysis.so")
grep -q libicuuc <<<"$engine" || fail "the engine does not show ICU: the check would see nothing"
echo PASS
