#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs them.
#   scripts/fuzz.sh regress          each target once over its checked-in seed corpus
#   scripts/fuzz.sh run [SECONDS]    each target for SECONDS (default 60), growing a
#                                    working corpus in the build folder
# Environment: FUZZ_BUILD (default build/fuzz), FUZZ_JOBS (default 2).
set -euo pipefail
mode=${1:-regress}
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build/fuzz}
jobs=${FUZZ_JOBS:-2}
targets=(molfile sdfile contab ctabg formula casnr ion_type)

CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORMI_FUZZ=ON >/dev/null
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
for t in "${targets[@]}"; do
  exe="$build/fuzz/fuzz_$t"
  seeds="$root/fuzz/corpus/$t"
  case "$mode" in
  regress)
    # -runs=0: read and run every seed once, then stop.
    if "$exe" -runs=0 "$seeds" >"$build/fuzz_$t.log" 2>&1; then
      echo "fuzz_$t: $(ls "$seeds" | wc -l) seeds passed"
    else
      echo "fuzz_$t: FAILED (see $build/fuzz_$t.log)"; tail -30 "$build/fuzz_$t.log"; status=1
    fi
    ;;
  run)
    work="$build/corpus/$t"
    mkdir -p "$work" "$build/crashes"
    if "$exe" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/crashes/$t-" -print_final_stats=1 "$work" "$seeds" \
        >"$build/fuzz_$t.log" 2>&1; then
      runs=$(grep -m1 'stat::number_of_executed_units' "$build/fuzz_$t.log" | awk '{print $2}')
      echo "fuzz_$t: ${runs:-?} executions in ${seconds}s, no failure"
    else
      echo "fuzz_$t: FAILED (see $build/fuzz_$t.log)"; tail -40 "$build/fuzz_$t.log"; status=1
    fi
    ;;
  *) echo "usage: $0 regress | run [SECONDS]" >&2; exit 2 ;;
  esac
done
exit $status
