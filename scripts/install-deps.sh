#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, where missing
# (zsh: the e2e test of EXIT in DOS's zsh).
# With the argument "fuzz" also clang and its sanitizer and libFuzzer runtime;
# with "bench" also vim, the yardstick of the benchmark's start-up figures,
# hyperfine, which times the analyses beside the Unix tools, and GNU time,
# which takes their peak memory;
# with "package" the Debian packaging tools and lintian, the package's check.
set -euo pipefail
packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev libicu-dev tmux python3 zsh)
for group in "$@"; do
  case "$group" in
    fuzz) packages+=(clang-16 libclang-rt-16-dev) ;;
    bench) packages+=(vim hyperfine time) ;;
    package) packages+=(dpkg-dev file lintian) ;;
    *) echo "install-deps.sh: unknown group $group" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "== installing Debian packages: ${missing[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
