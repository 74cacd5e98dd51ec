#!/usr/bin/env bash
# Builds Release into build-rel/ and runs the board and the editor benchmarks five times
# each, printing the median of each figure. Offscreen by default; "--x11" runs them on the
# X server of DISPLAY.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-rel -j"$(nproc)" --target bench_Board_bench bench_Editor_bench >/dev/null

medians() {
  awk -F': ' '
    NF < 2 { next }
    !($1 in seen) { seen[$1] = 1; order[++n] = $1 }
    { v[$1] = v[$1] " " $2 }
    END {
      for (i = 1; i <= n; ++i) {
        k = split(substr(v[order[i]], 2), a, " ")
        if (a[1] !~ /^[0-9.]+$/) { print order[i] ": " a[1]; continue }
        for (x = 1; x <= k; ++x) for (y = x + 1; y <= k; ++y) if (a[y] + 0 < a[x] + 0) { t = a[x]; a[x] = a[y]; a[y] = t }
        print order[i] ": " a[int((k + 1) / 2)] "   (runs: " substr(v[order[i]], 2) ")"
      }
    }'
}

for bench in Board_bench Editor_bench; do
  runs=()
  for i in 1 2 3 4 5; do
    if ! out=$(./build-rel/bench_$bench "$@" 2>build-rel/bench.err); then
      cat build-rel/bench.err >&2
      exit 1
    fi
    runs+=("$out")
  done
  echo "== $bench"
  printf '%s\n' "${runs[@]}" | medians
done
