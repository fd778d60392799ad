# The functions scripts/fuzz runs a target with, kept apart so that a test
# can run them on a stand-in target. Expects: $build (the build folder with
# fuzz/fuzz_<target>), $dict (the dictionary), $seconds, and the working
# folder at the repository's root.

# The seed files of one target: the globs after its name in fuzz/seeds.txt,
# relative to tests/fixtures.
seeds_of() {
  local name=$1 line
  line=$(grep -E "^$name[[:space:]]" fuzz/seeds.txt || true)
  for glob in ${line#"$name"}; do
    for f in tests/fixtures/$glob; do
      [ -f "$f" ] && echo "$f"
    done
  done
}

# The target's input cap (fuzz/max_len.txt; 65536 when not listed) and the
# way a seed is padded to just under it.
max_len_of() {
  local line
  line=$(grep -E "^$1[[:space:]]" fuzz/max_len.txt || true)
  set -- $line
  echo "${2:-65536}"
}
pad_of() {
  local line
  line=$(grep -E "^$1[[:space:]]" fuzz/max_len.txt || true)
  set -- $line
  echo "${3:-}"
}

# Writes a seed of about `size` bytes made from `seed`, as `how` says.
big_seed() {
  python3 - "$1" "$2" "$3" "$4" <<'PY'
import sys
seed, out, size, how = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
data = open(seed, 'rb').read()
room = max(0, size - len(data) - 64)
if how == 'xml':
    # Comments of a thousand characters, inside the root element when the
    # seed ends with its end tag (the readers walk past every one), else
    # after it. The parser reads each: one comment of the whole length would
    # be over its limit for one value (10 MB) and refused, and the run would
    # test only that refusal.
    chunk = b'<!--' + b'x' * 1000 + b'-->\n'
    pad = chunk * (room // len(chunk))
    body = data.rstrip()
    end = body.rfind(b'</')
    if end >= 0 and body.endswith(b'>'):
        data = body[:end] + b'\n' + pad + body[end:] + b'\n'
    else:
        data += b'\n' + pad
elif how == 'json':
    data += b' ' * room
elif how == 'zip':
    import io, zipfile
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, 'w') as dst:
        try:
            with zipfile.ZipFile(io.BytesIO(data)) as src:
                for info in src.infolist():
                    dst.writestr(info, src.read(info.filename))
        except (zipfile.BadZipFile, OSError, ValueError):
            pass
        # Room for the central directory: a record per member and the end.
        used = buf.tell() + 1024 + sum(100 + len(i.filename) for i in dst.infolist())
        dst.writestr(zipfile.ZipInfo('padding.bin'), b'x' * max(0, size - used), zipfile.ZIP_STORED)
    data = buf.getvalue()
elif how == 'response':
    value = b'1+' * (room // 2) + b'1'
    data = (b'<?xml version="1.0" encoding="UTF-8"?>\n<nvxreviewdata version="1.0" state="waiting" attempted="1">'
            b'<data name="S1" value="' + value + b'"/><data name="q" value="4"/></nvxreviewdata>\n')
else:
    data += (data[-1:] or b'1') * room
open(out, 'wb').write(data[:size])
PY
}

run_one() {
  local name=$1
  local work=$build/corpus/$name findings=$build/findings/$name log=$build/logs/$name.log
  if [ "${QB_FUZZ_KEEP_CORPUS:-0}" != 1 ]; then
    rm -rf "$work"
  fi
  rm -rf "$findings"
  mkdir -p "$work" "$findings" "$(dirname "$log")"
  local max_len pad first=""
  max_len=$(max_len_of "$name")
  pad=$(pad_of "$name")
  while read -r f; do
    cp "$f" "$work/seed-$(basename "$f")"
    [ -n "$first" ] || first=$f
  done < <(seeds_of "$name")
  # Two inputs near the cap: just under it, and at an eighth of it. Each runs
  # once before the fuzzing; kept out of the corpus, they would be mutated
  # into more giant inputs and slow every later run down.
  local big=$build/bigseeds/$name rc=0
  rm -rf "$big"
  if [ -n "$pad" ] && [ -n "$first" ]; then
    mkdir -p "$big"
    big_seed "$first" "$big/seed-near-cap" $((max_len - 1024)) "$pad"
    big_seed "$first" "$big/seed-eighth-cap" $((max_len / 8)) "$pad"
    "$build/fuzz/fuzz_$name" -timeout=120 -rss_limit_mb=2560 -artifact_prefix="$findings/" \
      "$big/seed-near-cap" "$big/seed-eighth-cap" >"$log.big" 2>&1 || rc=$?
    if [ $rc -ne 0 ]; then
      echo "FAIL $name (exit $rc on an input near the cap): see $log.big"
      grep -E "^(==[0-9]+==ERROR|SUMMARY|.*runtime error)" "$log.big" | head -3 | sed 's/^/     /' || true
      return 1
    fi
  fi
  local dicts=(-dict="$dict")
  case $name in zip_open) dicts=() ;; esac
  # A unit the fuzzer found slow (over 10 s) or that timed out (over 25 s,
  # which ends the run) is replayed alone: on a loaded machine a quick
  # unit can stall (a leak check over the whole heap), so only one still
  # slow when replayed is a finding. The others are kept under
  # $build/slow/<target>/ for a look, and a run a stall ended goes on for
  # the time left.
  local ends=$(($(date +%s) + seconds)) left=$seconds restarts=0 unit started ms
  rm -f "$log"
  while :; do
    rc=0
    "$build/fuzz/fuzz_$name" -max_total_time="$left" -timeout=25 -rss_limit_mb=2560 -max_len="$max_len" \
      -print_final_stats=1 -artifact_prefix="$findings/" "${dicts[@]}" "$work" >>"$log" 2>&1 || rc=$?
    local stalled=0
    for unit in "$findings"/slow-unit-* "$findings"/timeout-*; do
      [ -e "$unit" ] || continue
      started=$(date +%s%N)
      timeout 60 "$build/fuzz/fuzz_$name" -runs=1 "$unit" >"$log.slow" 2>&1 || true
      ms=$((($(date +%s%N) - started) / 1000000))
      if [ "$ms" -lt 10000 ] && ! grep -qE "^==[0-9]+==ERROR|runtime error" "$log.slow"; then
        mkdir -p "$build/slow/$name"
        mv "$unit" "$build/slow/$name/"
        echo "note $name: a unit reported $(basename "$unit" | cut -d- -f1) ran in $ms ms when replayed (kept in $build/slow/$name)"
        case $(basename "$unit") in timeout-*) stalled=1 ;; esac
      fi
    done
    # A stall that replays quickly is no finding: the run it ended goes on.
    if [ $stalled -eq 1 ] && [ -z "$(ls -A "$findings")" ]; then
      rc=0
      left=$((ends - $(date +%s)))
      restarts=$((restarts + 1))
      if [ "$left" -gt 5 ] && [ $restarts -le 5 ]; then
        continue
      fi
    fi
    break
  done
  local runs rate
  # Summed over the runs a stall ended; the rate of the last.
  runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' | awk '{ n += $1 } END { print NR ? n : "?" }')
  rate=$(grep -Eo 'stat::average_exec_per_sec: *[0-9]+' "$log" | grep -Eo '[0-9]+$' | tail -1)
  rate=${rate:-?}
  if [ $rc -ne 0 ] || [ -n "$(ls -A "$findings")" ]; then
    echo "FAIL $name (exit $rc, $runs runs): see $log and $findings"
    grep -E "^(==[0-9]+==ERROR|SUMMARY|.*runtime error)" "$log" | head -3 | sed 's/^/     /' || true
    return 1
  fi
  echo "ok   $name ($runs runs, $rate a second)"
}

