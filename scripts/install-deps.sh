#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, where missing
# (zsh: the e2e test of EXIT in DOS's zsh; python3-pandas and r-base-core:
# the read-back of the written tables, R's without its recommended packages;
# python3-distributed: Dask's scheduler, which the partial counts are tested on).
# With the argument "fuzz" also clang and its sanitizer and libFuzzer runtime;
# with "bench" also vim, the yardstick of the benchmark's start-up figures,
# hyperfine, which times the analyses beside the Unix tools, and GNU time,
# which takes their peak memory;
# with "package" the Debian packaging tools and lintian, the package's check.
set -euo pipefail
packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev libicu-dev tmux python3 zsh python3-pandas python3-distributed)
lean=(r-base-core)
for group in "$@"; do
  case "$group" in
    fuzz) packages+=(clang-16 libclang-rt-16-dev) ;;
    bench) packages+=(vim hyperfine time) ;;
    package) packages+=(dpkg-dev file lintian) ;;
    *) echo "install-deps.sh: unknown group $group" >&2; exit 2 ;;
  esac
done
missing=() missingLean=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
for p in "${lean[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missingLean+=("$p")
done
if ((${#missing[@]} + ${#missingLean[@]})); then
  echo "== installing Debian packages: ${missing[*]} ${missingLean[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  if ((${#missing[@]})); then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
  fi
  if ((${#missingLean[@]})); then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missingLean[@]}"
  fi
fi
