#!/usr/bin/env bash
# Counts the wake-ups (voluntary context switches) of one process over a window, every thread
# that lived in it included: threads that end inside the window keep what they counted up to the
# last sample that saw them, threads born inside it count from zero.
#   bash bench/wakeups.sh PID      samples at once, again at each line read from stdin, and a
#                                   last time at end of input; then prints the count on stdout.
# Each sample is reported as a line "sampled" on stderr. With WAKEUPS_BY_THREAD=1 the count of
# each thread follows on stderr at the end, one line each: count, thread id, thread name.
set -euo pipefail
pid=${1:?usage: bench/wakeups.sh PID}
[ -d "/proc/$pid/task" ] || { echo "no process $pid" >&2; exit 1; }

declare -A first=() last=() names=()
initial=1

sample() {
  local t stat rest key name value v
  local -a f
  for t in /proc/"$pid"/task/[0-9]*; do
    { read -r stat <"$t/stat"; } 2>/dev/null || continue
    rest=${stat##*) }
    read -r -a f <<<"$rest"
    key="${t##*/}:${f[19]}" # thread id and start time: a reused id is another thread
    v=
    while read -r name value _; do
      if [ "$name" = "voluntary_ctxt_switches:" ]; then v=$value; break; fi
    done 2>/dev/null <"$t/status" || true
    [ -n "$v" ] || continue
    if [ -z "${first[$key]+set}" ]; then
      if [ "$initial" = 1 ]; then first[$key]=$v; else first[$key]=0; fi
    fi
    last[$key]=$v
    if [ "${WAKEUPS_BY_THREAD:-0}" = 1 ] && [ -z "${names[$key]+set}" ]; then
      names[$key]=$(cat "$t/comm" 2>/dev/null || echo '?')
    fi
  done
  initial=0
  echo sampled >&2
}

sample
while read -r _; do sample; done
sample
total=0
for key in "${!last[@]}"; do total=$((total + last[$key] - first[$key])); done
if [ "${WAKEUPS_BY_THREAD:-0}" = 1 ]; then
  for key in "${!last[@]}"; do
    echo "$((last[$key] - first[$key])) ${key%%:*} ${names[$key]}"
  done | sort -rn >&2
fi
echo "$total"
