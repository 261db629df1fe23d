#!/usr/bin/env bash
# Builds the Debian package from build/ (cpack -G DEB), checks it with
# lintian (errors fail, warnings are shown) and runs the installed-package
# test on it. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package
bash scripts/build.sh kx_install_tree
rm -f build/kovex_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/kovex_*.deb)
lintian --fail-on error "$deb"
bash tests/package/test_installed.sh "$deb"
echo "$deb"
