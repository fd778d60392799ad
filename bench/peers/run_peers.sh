#!/bin/sh
# Runs the benchmarks that have a JavaScript peer and the peer in turn, N
# times (default 9), printing each figure: our expression set against
# math.js, our "anyform" answer check against math.js parsing and running
# the same eight trials, our equation parse + layout + paint (about 200 nodes,
# 9 nodes, fractions nested 7, 30 and 120 deep, painted whole and into a view
# of at most 1024 x 768, with the bare clear of the whole bitmap) against
# KaTeX renderToString.
# Needs `npm ci` in this folder once and the Release benchmarks in
# build/release/bench (see ../README.md), or BENCH_DIR.
set -e
here=$(cd "$(dirname "$0")" && pwd)
bench=${BENCH_DIR:-$here/../../build/release/bench}
n=${1:-9}
i=0
while [ $i -lt "$n" ]; do
  "$bench/bench_expr_eval" --benchmark_filter='BM_ProblemFinanceSet$' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep median
  node "$here/mathjs_eval.mjs" 3
  "$bench/bench_checker" --benchmark_filter='BM_AnyFormTwoVariables$' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep median
  node "$here/mathjs_check.mjs" 3
  "$bench/bench_eq_layout" --benchmark_filter='ParseMeasurePaint|ClearNested' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep median
  node "$here/katex_render.mjs" 3
  i=$((i + 1))
done
