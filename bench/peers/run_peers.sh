#!/bin/sh
# Runs the benchmarks that have a JavaScript peer and the peer in turn, N
# times (default 9), printing each figure: our expression set against
# math.js, our "anyform" answer check against math.js parsing and running
# the same eight trials, our equation parse + layout + paint (about 200 nodes
# and 9 nodes) against KaTeX renderToString.
# Needs `npm install` in this folder once and the Release benchmarks in
# build/bench (see README).
set -e
here=$(cd "$(dirname "$0")" && pwd)
bench=${BENCH_DIR:-$here/../../build/bench/bench}
n=${1:-9}
i=0
while [ $i -lt "$n" ]; do
  "$bench/bench_expr_eval" --benchmark_filter='BM_ProblemFinanceSet$' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep median
  node "$here/mathjs_eval.mjs" 3
  "$bench/bench_checker" --benchmark_filter='BM_AnyFormTwoVariables$' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep median
  node "$here/mathjs_check.mjs" 3
  "$bench/bench_eq_layout" --benchmark_filter=ParseMeasurePaint --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep median
  node "$here/katex_render.mjs" 3
  i=$((i + 1))
done
