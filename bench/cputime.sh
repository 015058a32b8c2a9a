#!/usr/bin/env bash
# CPU time of one process over a window in nanoseconds, every thread that lived in it included
# (the scheduler's own count in /proc/PID/task/TID/schedstat), counted as bench/wakeups.sh counts
# wake-ups: a thread that ends keeps what it ran up to its last sample, one born inside the
# window counts from zero.
#   bash bench/cputime.sh PID      samples at once, at each line read from stdin, and at the end
set -euo pipefail
pid=${1:?usage: bench/cputime.sh PID}
[ -d "/proc/$pid/task" ] || { echo "no process $pid" >&2; exit 1; }
declare -A first=() last=()
initial=1
sample() {
  local t run stat rest key
  local -a f
  for t in /proc/"$pid"/task/[0-9]*; do
    { read -r stat <"$t/stat"; read -r run _ <"$t/schedstat"; } 2>/dev/null || continue
    rest=${stat##*) }
    read -r -a f <<<"$rest"
    key="${t##*/}:${f[19]}"
    if [ -z "${first[$key]+set}" ]; then
      if [ "$initial" = 1 ]; then first[$key]=$run; else first[$key]=0; fi
    fi
    last[$key]=$run
  done
  initial=0
}
sample
while read -r _; do sample; done
sample
total=0
for key in "${!last[@]}"; do total=$((total + last[$key] - first[$key])); done
echo "$total"
