#!/usr/bin/env bash
# The simulator's protocol end to end: a script piped in, one line out per query, one error
# line for what cannot be done, and the exit status.
set -u
sim="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$(printf '%s\n' '# comments and blank lines are skipped' '' 'screen' 'get Ball frame' \
  'tap Ball' 'wait 0.5' 'get Ball frame' 'var My_Taps' 'playing' 'store My_CurrentPage' \
  | "$sim" --seed 3)
status=$?
expected=$'Test\n1\n2\n1\n-\nnone'
[ "$out" = "$expected" ] || fail "queries printed:
$out
expected:
$expected"
[ $status -eq 0 ] || fail "exit status $status after a clean script"

out=$(printf '%s\n' 'get Nobody x' 'screen' | "$sim")
status=$?
[ $status -eq 1 ] || fail "exit status $status after an error"
[ "$(printf '%s\n' "$out" | head -1 | cut -c1-7)" = "error: " ] || fail "no error line: $out"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 2 ] || fail "the run did not go on after the error: $out"

# A named store is created and kept.
printf 'screen\n' | "$sim" --store "$tmp/progress.sqlite" > /dev/null || fail "run with --store"
[ -s "$tmp/progress.sqlite" ] || fail "the named store was not created"

# Bad arguments are refused before anything runs.
if "$sim" --seed many < /dev/null 2> /dev/null; then fail "a bad --seed was accepted"; fi
echo "ok"
