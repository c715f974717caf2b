#!/usr/bin/env bash
# Memory after a visit of every page, run by hand (not by CTest): the program on a private Xvfb, its
# calculator page loaded, then each of the 20 pages of the sidebar clicked in turn, as a user going
# down the list, and back to the calculator. Then the proportional set size (PSS) of its whole
# process tree (the program and the web engine's processes), and of each process by its kind.
#
#   bash Benchmarks/memory.sh [BUILD_DIR]        (default: build)
#   ROUNDS=3 SETTLE=3 MAPPINGS=0 BEFORE=/other/mirvo-oskel bash Benchmarks/memory.sh
#
# BEFORE names another build of the program (a copy of its executable with its libraries beside it),
# measured in the same run, turn about with this one, so that a change is measured before and after
# under the same load. Each launch has fresh settings folders and a fresh database. SETTLE is how
# long the program is left alone after the last click before the reading (the engine frees memory a
# moment after a page goes). PSS shares each page among all the processes on the machine that map
# it, so on a machine where other programs map the same libraries (Qt, the web engine) it falls and
# rises with them; "alone" is the tree's distinct resident pages (Benchmarks/tree-pages.py, as
# root), what its PSS is with no other program sharing its pages: the figure to compare on a shared
# machine, and the one the medians are of. The sidebar's rows are clicked where a fresh window of the default size
# shows them; the last picture of each launch is kept as memory-<name>-<round>.png in KEEP (if set),
# to check that every page was reached. MAPPINGS (default 0) lists that many of the largest mappings of
# our main process, by PSS, after each of its launches.
set -euo pipefail

build=${1:-build}
rounds=${ROUNDS:-3}
settle=${SETTLE:-3}
before=${BEFORE:-}
keep=${KEEP:-}
mappings=${MAPPINGS:-0}
ours="$build/mirvo-oskel"
here=$(dirname "$0")

for need in "$ours" ${before:+"$before"}; do
  [[ -x $need ]] || { echo "memory.sh: $need is missing; build first (cmake --build $build)" >&2; exit 1; }
done
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "memory.sh: $tool is missing (apt-get install xvfb xdotool)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
  [[ -n $program_pid ]] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=Benchmarks/private-display.sh
source "$here/private-display.sh"
start_private_display memory.sh 1400x1000x24 -noreset

# The sidebar rows' centres (x, then y for each page in the sidebar's order) in a fresh window.
row_x=87
row_ys=(103 147 190 235 259 282 307 331 374 399 443 466 491 515 539 583 607 650 695 719)

# pss PID: the process's PSS in KiB.
pss() { awk '/^Pss:/ { print $2; exit }' "/proc/$1/smaps_rollup" 2>/dev/null || echo 0; }
# tree PID: the process and its descendants, one a line.
tree() {
  echo "$1"
  local child
  for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do tree "$child"; done
}
# kind PID: what the process is: main, or the web engine's --type (renderer, gpu-process, zygote, utility).
kind() {
  local type
  type=$(tr '\0' '\n' <"/proc/$1/cmdline" 2>/dev/null | sed -n 's/^--type=//p' | head -n1)
  [[ $1 == "$2" ]] && echo main || echo "${type:-other}"
}

# measure NAME PROGRAM ROUND: one launch; prints "NAME tree_MiB main_MiB kind=MiB...".
measure() {
  local name=$1 program=$2 round=$3 home
  home=$(mktemp -d "$work/run-XXXXXX")
  mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    XDG_RUNTIME_DIR="$home/runtime" MIRVO_TRACE="$home/trace" \
    "$program" -MirvoDatabase "$home/mirvo.sqlite" >"$home/log" 2>&1 &
  program_pid=$!
  local waited=0
  until grep -q "page: ready" "$home/trace" 2>/dev/null; do
    sleep 0.2
    waited=$((waited + 1))
    ((waited < 300)) || { echo "memory.sh: $name never said ready" >&2; return 1; }
  done
  sleep 1
  for y in "${row_ys[@]:1}" "${row_ys[0]}"; do
    xdotool mousemove "$row_x" "$y" click 1
    sleep 0.7
  done
  sleep "$settle"
  [[ -n $keep ]] && command -v import >/dev/null && import -window root "$keep/memory-$name-$round.png"
  if [[ $name == ours ]] && ((mappings > 0)); then
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = ($6 == "" ? "[anonymous]" : $6) } /^Pss:/ { pss[name] += $2 }
      END { for (n in pss) printf "%10.1f MiB  %s\n", pss[n] / 1024, n }' "/proc/$program_pid/smaps" |
      sort -rn | head -n "$mappings" >&2
  fi
  local total=0 main=0 p k v alone
  declare -A kinds=()
  # shellcheck disable=SC2046
  alone=$(python3 "$here/tree-pages.py" $(tree "$program_pid") | cut -d' ' -f1) || alone="-"
  for p in $(tree "$program_pid"); do
    v=$(pss "$p")
    k=$(kind "$p" "$program_pid")
    total=$((total + v))
    kinds[$k]=$((${kinds[$k]:-0} + v))
  done
  main=${kinds[main]:-0}
  local parts=""
  for k in "${!kinds[@]}"; do parts+=" $k=$(awk -v k="${kinds[$k]}" 'BEGIN { printf "%.1f", k / 1024 }')"; done
  kill "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null || true
  program_pid=""
  awk -v n="$name" -v a="$alone" -v t="$total" -v m="$main" -v p="$parts" \
    'BEGIN { printf "%-7s %8s %8.1f %8.1f  %s\n", n, a, t / 1024, m / 1024, p }'
}

programs=(ours)
[[ -n $before ]] && programs+=(before)
echo "machine: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg) (before)"
echo "PSS after visiting all 20 pages and back to the calculator, ${settle} s after the last click (MiB)"
printf '%-7s %8s %8s %8s  %s\n' name alone tree_pss main_pss "PSS by process kind"
for round in $(seq 1 "$rounds"); do
  count=${#programs[@]}
  for ((i = 0; i < count; i++)); do
    name=${programs[$(((round + i) % count))]}
    case $name in
      ours) measure ours "$ours" "$round" | tee -a "$work/ours" ;;
      before) measure before "$before" "$round" | tee -a "$work/before" ;;
    esac
  done
done
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo
for name in "${programs[@]}"; do
  echo "$name: tree alone median $(awk '{ print $2 }' "$work/$name" | median) MiB, tree PSS median $(awk '{ print $3 }' "$work/$name" | median) MiB, main process PSS median $(awk '{ print $4 }' "$work/$name" | median) MiB"
done
echo "machine: load average $(cut -d' ' -f1-3 /proc/loadavg) (after)"
