# --help (-h) and --version answer on standard output and exit 0 without the
# terminal (here there is none); any other argument is ignored, so the
# program goes on to need its terminal.
source "$(dirname "$0")/lib.sh"
kx_setup
for program in kovex pthkx edkx frmkx kwkkx cdekx alfkx frqkx; do
  case $program in
    kovex | pthkx | edkx) manual="$program(1)" ;;
    *) manual="kovex-analysis(7)" ;;
  esac
  for help in --help -h; do
    out=$(setsid -w "$KX_BIN/$program" "$help" < /dev/null 2>&1) || kx_fail "$program $help: status $?"
    head -1 <<< "$out" | grep -q "^Usage: $program " || kx_fail "$program $help: $out"
    grep -qF "See $manual." <<< "$out" || kx_fail "$program $help names no manual page: $out"
  done
  out=$(setsid -w "$KX_BIN/$program" --version < /dev/null 2>&1) || kx_fail "$program --version: status $?"
  grep -Eqx "$program \(KOVEX\) [0-9]+(\.[0-9]+)+" <<< "$out" || kx_fail "$program --version: $out"
  if out=$(setsid -w "$KX_BIN/$program" --verbose < /dev/null 2>&1); then kx_fail "$program --verbose did not run"; fi
  grep -q "needs a terminal" <<< "$out" || kx_fail "$program --verbose: $out"
done
kx_pass
