#!/usr/bin/env bash
# fetch_voice_test.sh ENV_DIR: fetch-voice, with nowhere to fetch from, fails in one line that
# says why (the build then speaks with festival). ENV_DIR is an environment with piper-tts.
set -uo pipefail
here=$(dirname "$0")
env_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect WHAT PATTERN -- COMMAND...: the command exits with 1 and says one line matching PATTERN.
expect() {
  local what=$1 pattern=$2
  shift 3
  local out rc
  out=$("$@" 2>&1 >/dev/null)
  rc=$?
  if [ "$rc" -ne 1 ] || [ "$(printf '%s\n' "$out" | wc -l)" -ne 1 ] || ! grep -q "$pattern" <<<"$out"; then
    echo "FAIL $what: exit $rc, said: $out"
    failures=$((failures + 1))
  else
    echo "ok   $what: $out"
  fi
}

# Nothing listens on port 9 of this machine: every request is refused at once.
offline=(env HF_ENDPOINT=http://127.0.0.1:9 HF_HUB_CACHE="$work/hub" HF_HUB_ETAG_TIMEOUT=5
  PIP_INDEX_URL=http://127.0.0.1:9/simple PIP_FIND_LINKS= PIP_RETRIES=0 PIP_TIMEOUT=5
  PIP_NO_CACHE_DIR=1)

expect "a name that is not a voice's" 'is not a Piper voice name' -- \
  "$here/fetch-voice" "$work/env" '../en_GB-cori-high'
expect "the package out of reach" '^cannot install piper-tts' -- \
  "${offline[@]}" "$here/fetch-voice" "$work/env" en_GB-cori-high
expect "the voice out of reach" '^cannot fetch the voice en/en_GB/cori/high/en_GB-cori-high' -- \
  "${offline[@]}" "$here/fetch-voice" "$env_dir" en_GB-cori-high

echo "$((3 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
