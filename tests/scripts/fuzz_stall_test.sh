#!/usr/bin/env bash
# scripts/fuzz on a stand-in target (no build): a unit that timed out or was
# reported slow counts only when it still fails replayed alone, and a run a
# stall ended goes on for the time left.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=$work/build
dict=$work/all.dict
# Far above what the stand-in takes: on a loaded machine the first run and
# its replay still leave time for the run that goes on.
seconds=3600
: >"$dict"
mkdir -p "$build/fuzz"
source scripts/fuzz-run.sh

# The stand-in answers as libFuzzer does. Fuzzing (-max_total_time), its
# first run leaves a timeout-/slow-unit- file and exits as a timeout does
# (70), later ones print their stats and stop. Replaying (-runs=1), it
# reports an error when the unit's content says "bad".
cat >"$build/fuzz/fuzz_standin" <<'SH'
#!/usr/bin/env bash
prefix= unit= fuzzing=0
for a in "$@"; do
  case $a in
    -artifact_prefix=*) prefix=${a#-artifact_prefix=} ;;
    -max_total_time=*) fuzzing=1; echo "time ${a#-max_total_time=}" >>"$STANDIN_CALLS" ;;
    -*) ;;
    *) unit=$a ;;
  esac
done
if [ $fuzzing = 0 ]; then
  grep -q bad "$unit" && echo "==1==ERROR: AddressSanitizer: heap-use-after-free"
  exit 0
fi
if [ ! -e "$STANDIN_CALLS.done" ]; then
  touch "$STANDIN_CALLS.done"
  echo "$STANDIN_UNIT" >"${prefix}${STANDIN_KIND}-0123"
  [ "$STANDIN_KIND" = timeout ] && { echo "==1== ERROR: libFuzzer: timeout after 26 seconds"; exit 70; }
fi
echo "stat::number_of_executed_units: 100"
echo "stat::average_exec_per_sec: 50"
SH
chmod +x "$build/fuzz/fuzz_standin"

failures=0
check() { # kind, unit content, expected outcome (ok/FAIL), expected fuzzing runs
  export STANDIN_KIND=$1 STANDIN_UNIT=$2 STANDIN_CALLS=$work/calls-$1-$2
  local out rc=0
  out=$(run_one standin 2>&1) || rc=$?
  local runs
  runs=$(grep -c '^time' "$STANDIN_CALLS")
  case $3 in ok) want=0 ;; *) want=1 ;; esac
  if [ $rc -ne $want ] || [ "$runs" -ne "$4" ] || ! grep -q "^$3 " <<<"$out"; then
    echo "FAILED: $1 unit \"$2\": exit $rc, $runs fuzzing runs, output:"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "passed: $1 unit \"$2\": $(head -1 <<<"$out")"
  fi
}
check timeout quick ok 2    # a stall: replayed quickly, the run goes on
check timeout bad FAIL 1    # still failing when replayed: a finding
check slow-unit quick ok 1  # a slow unit that replays quickly: no finding
check slow-unit bad FAIL 1
[ $failures -eq 0 ]
