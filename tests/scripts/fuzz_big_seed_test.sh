#!/usr/bin/env bash
# scripts/fuzz's inputs near the cap of the XML targets: padded past the
# parser's limit for one value (10 MB), each must still parse, or the run
# on it tests only the parser's refusal.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
command -v xmllint >/dev/null || { echo "xmllint is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source scripts/fuzz-run.sh

failures=0
for name in $(awk '$3 == "xml" { print $1 }' fuzz/max_len.txt); do
  first=$(seeds_of "$name" | sed -n 1p)
  big=$work/$name
  big_seed "$first" "$big" 12000000 xml
  # The object target's first byte picks the kind; the XML follows it.
  case $name in object_xml) tail -c +2 "$big" >"$big.xml"; big=$big.xml ;; esac
  if ! out=$(xmllint --noout "$big" 2>&1); then
    echo "FAILED: $name (padded $first) does not parse: $(head -1 <<<"$out")"
    failures=$((failures + 1))
  elif [ "$(stat -c %s "$work/$name")" -lt 11000000 ]; then
    echo "FAILED: $name (padded $first) is only $(stat -c %s "$work/$name") bytes"
    failures=$((failures + 1))
  else
    echo "passed: $name (padded $first)"
  fi
done
[ $failures -eq 0 ]
