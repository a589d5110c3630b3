#!/usr/bin/env bash
# Installs the built library into a temporary prefix and checks what a host gets:
#  - the include tree holds the public headers only: the umbrella header and the headers it
#    includes, directly or through each other, and nothing else;
#  - the shared library exports only the public API: every symbol of namespace vormi belongs
#    to a class or function that an installed header marks with VORMI_API (the rest are the
#    standard library's template instantiations, which the compiler emits as weak symbols);
#  - the example host builds against the installed package with find_package(vormitessan)
#    and runs.
set -euo pipefail
build_dir=$1
example_dir=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "check_install: $*" >&2
  exit 1
}

prefix=$tmp/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
include_dir=$prefix/include/vormitessan
[[ -f $include_dir/vormitessan.h ]] || fail "the umbrella header is not installed"

# The headers the umbrella header reaches through its quoted includes.
declare -A reached=([vormitessan.h]=1)
pending=(vormitessan.h)
while ((${#pending[@]})); do
  header=${pending[0]}
  pending=("${pending[@]:1}")
  [[ -f $include_dir/$header ]] || fail "a public header includes $header, which is not installed"
  while read -r included; do
    if [[ -z ${reached[$included]:-} ]]; then
      reached[$included]=1
      pending+=("$included")
    fi
  done < <(sed -n 's/^#include "\(.*\)"/\1/p' "$include_dir/$header")
done
while read -r installed; do
  [[ -n ${reached[$installed]:-} ]] ||
    fail "$installed is installed, but no public header includes it"
done < <(cd "$include_dir" && find . -type f | sed 's|^\./||')

# The names the installed headers export.
exported_names=$(grep -rhoE '(class|struct) VORMI_API [A-Za-z_0-9]+|VORMI_API [^(;]*[^A-Za-z_0-9(;]?[A-Za-z_0-9]+[(;]' \
  "$include_dir" | sed -E 's/[(;]$//; s/.*[^A-Za-z_0-9]//' | sort -u)
[[ -n $exported_names ]] || fail "no installed header marks anything with VORMI_API"
library=$(find "$prefix" -name 'libvormitessan_rt.so' | head -n 1)
[[ -n $library ]] || fail "libvormitessan_rt.so is not installed"
leaks=$(nm -D --defined-only -C "$library" | cut -d' ' -f2- |
  awk -v names="$exported_names" '
    BEGIN { n = split(names, list, "\n"); for (i = 1; i <= n; ++i) public[list[i]] = 1 }
    {
      kind = substr($0, 1, 1); name = substr($0, 3)
      sub(/^(typeinfo name for |typeinfo for |vtable for |VTT for |guard variable for |non-virtual thunk to |virtual thunk to )/, "", name)
      if (name ~ /^vormi::/) {
        first = substr(name, 8); sub(/[^A-Za-z_0-9].*/, "", first)
        if (!(first in public)) print
      } else if (kind != "W" && kind != "V" && kind != "u") print
    }')
[[ -z $leaks ]] || fail "the shared library exports internal symbols:
$leaks"

cmake -S "$example_dir" -B "$tmp/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$tmp/build" >/dev/null
LD_LIBRARY_PATH="$prefix/lib:$prefix/lib64:${LD_LIBRARY_PATH:-}" "$tmp/build/vormi_example_host"
