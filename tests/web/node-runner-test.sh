#!/usr/bin/env bash
# The command line compiled for node against the native one: the same shop, seed and player give the same
# summary (but for the wall time), timeline.csv, events.jsonl, chart.svg and save, byte for byte; and what
# needs child processes says in one line that it is native only, with exit 2.
# Usage: node-runner-test.sh NATIVE_SMITHYARD NODE_SMITHYARD_JS
set -euo pipefail
native=$(realpath "$1")
web=$(realpath "$2")
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# The save's check copies go to a folder of this test's own, for both programs.
export TMPDIR="$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Everything in the summary but the wall time, its ratio to the simulated time and the save's own name.
summary() { grep -v -e '"wall_seconds"' -e '"speed_ratio"' -e '"save"' "$1"; }
compare_runs() {
  local name=$1; shift
  "$native" run --scene "$root/content/shop.json" --save "n-$name.sqlite" --report "n-$name" --quiet "$@" \
    > "n-$name.out" 2>&1 || fail "$name: the native run exited $?"
  node "$web" run --scene "$root/content/shop.json" --save "w-$name.sqlite" --report "w-$name" --quiet "$@" \
    > "w-$name.out" 2>&1 || fail "$name: the node run exited $?"
  for f in timeline.csv events.jsonl chart.svg; do
    cmp -s "n-$name/$f" "w-$name/$f" || fail "$name: $f differs"
  done
  diff <(summary "n-$name/summary.json") <(summary "w-$name/summary.json") >/dev/null ||
    fail "$name: summary.json differs"
  diff <(grep -v '^  wall ' "n-$name.out") <(grep -v '^  wall ' "w-$name.out") >/dev/null ||
    fail "$name: the printed summary differs"
  diff <(sqlite3 "n-$name.sqlite" .dump) <(sqlite3 "w-$name.sqlite" .dump) >/dev/null ||
    fail "$name: the save differs"
  echo "node runner, $name: $(wc -l < "w-$name/timeline.csv") timeline rows compared"
}

compare_runs greedy-seed7 --minutes 30 --seed 7
compare_runs tapper-seed3 --minutes 10 --seed 3 --persona tapper
# A second session on the same save continues it in both.
compare_runs greedy-seed7 --minutes 5 --seed 7

refuses() {
  local out code=0
  out=$(node "$web" "$@" 2>&1) || code=$?
  [ "$code" = 2 ] || fail "'$*' exited $code, not 2"
  [ "$(printf '%s\n' "$out" | wc -l)" = 1 ] || fail "'$*' said more than one line: $out"
  printf '%s' "$out" | grep -q "native only" || fail "'$*' did not say it is native only: $out"
}
refuses sweep --seeds 1..2 --minutes 1 --out "$work/sweep"
refuses payback --save "$work/w-greedy-seed7.sqlite"
refuses run --persona payback --minutes 1 --save "$work/p.sqlite"

if [ "$failures" -ne 0 ]; then
  echo "node runner: $failures failure(s)"
  exit 1
fi
echo "node runner: byte-identical to the native runner; sweep, payback and the payback player refused"
