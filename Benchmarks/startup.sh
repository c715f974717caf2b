#!/usr/bin/env bash
# Start-up benchmark, run by hand (not by CTest): Mirvo Oskel against an established Qt calculator
# (SpeedCrunch from Debian), both on one private Xvfb display, round by round.
#
#   bash Benchmarks/startup.sh [BUILD_DIR]        (default: build)
#   ROUNDS=11 PSS_AFTER=5 MAPPINGS=25 PEER=/usr/bin/speedcrunch SERVER_RESET=0 BEFORE=/other/mirvo-oskel \
#     FLOOR=BUILD_DIR/mirvo-startup-floor bash Benchmarks/startup.sh
#
# Each round starts the programs one after the other (the order turns between rounds), each with fresh
# settings folders, ours on a fresh database. mirvo-startup-probe takes the time from the fork to the
# first damage the X server reports on the program's first mapped top-level window (its first painted
# frame), then the PSS of its whole process tree PSS_AFTER seconds after the fork. For ours it also
# takes the time from the fork to the first frame drawn after the calculator page said "ready" (read
# from the program's trace, MIRVO_TRACE): the page on screen with its editor taking input, which is
# what the peer's first frame already is. A first round warms the caches and is not counted. The
# figures: medians of each program, and the medians of the per-round ratios ours ÷ peer. Without the
# peer installed (apt-get install speedcrunch), only our own figures are taken. BEFORE names another
# build of the program (a copy of its executable with the libraries beside it), measured in the same
# rounds, so a change is measured before and after in one run.
#
# The floor (mirvo-startup-floor, built beside the probe; FLOOR= leaves it out) is the least a program
# built like ours can do: a window with a web view on an inline page holding one focused textarea,
# "ready" once the page has loaded. Measured in the same rounds, it tells how much of the time to a
# usable page is the web engine's own and how much is the program's: ours ÷ floor per round.
#
# The display stays up between launches as a desktop session's does (Xvfb -noreset). Left to itself,
# Xvfb resets whenever its last client leaves, that is after every launch here: it compiles its keymap
# again in a child process and makes its screen anew, so the next program's frame lands in screen
# memory that faults page by page, a cost no running desktop has and that grows with the window's area.
# SERVER_RESET=1 measures with those resets.
set -euo pipefail

build=${1:-build}
rounds=${ROUNDS:-11}
pss_after=${PSS_AFTER:-5}
mappings=${MAPPINGS:-25}
server_reset=${SERVER_RESET:-0}
peer=${PEER:-$(command -v speedcrunch || true)}
before=${BEFORE:-}
floor=${FLOOR-$build/mirvo-startup-floor}
probe="$build/mirvo-startup-probe"
ours="$build/mirvo-oskel"

for need in "$probe" "$ours" ${before:+"$before"}; do
  [[ -x $need ]] || { echo "startup.sh: $need is missing; build first (cmake --build $build)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "startup.sh: Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }
if [[ -n $floor && ! -x $floor ]]; then
  echo "startup.sh: no floor program at $floor (cmake --build $build --target mirvo-startup-floor); measuring without it"
  floor=""
fi
if [[ -z $peer || ! -x $peer ]]; then
  echo "startup.sh: no peer calculator (apt-get install speedcrunch); measuring Mirvo Oskel alone"
  peer=""
fi

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: nothing else maps or draws on it.
keep_up=(-noreset)
[[ $server_reset == 1 ]] && keep_up=()
# shellcheck source=Benchmarks/private-display.sh
source "$(dirname "$0")/private-display.sh"
start_private_display startup.sh 1920x1080x24 "${keep_up[@]}"

# in_fresh_home HOME PROBE_ARGS... -- PROGRAM ARGS...: the probe with settings folders of its own.
in_fresh_home() {
  local home=$1
  shift
  mkdir -p "$home/config" "$home/data" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    XDG_RUNTIME_DIR="$home/runtime" "$probe" --pss-after "$pss_after" "$@"
}
# Each prints the probe's line of figures (and, asked for, the mappings).
run_mirvo() {
  local program=$1 home
  shift
  home=$(mktemp -d "$work/run-XXXXXX")
  in_fresh_home "$home" --ready-trace "$home/trace" "$@" -- "$program" -MirvoDatabase "$home/mirvo.sqlite"
}
run_ours() { run_mirvo "$ours" "$@"; }
run_before() { run_mirvo "$before" "$@"; }
run_floor() {
  local home
  home=$(mktemp -d "$work/run-XXXXXX")
  in_fresh_home "$home" --ready-trace "$home/trace" "$@" -- "$floor"
}
run_peer() {
  local home
  home=$(mktemp -d "$work/run-XXXXXX")
  in_fresh_home "$home" "$@" -- "$peer"
}

field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$2" | head -n1; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { [[ -n $1 && -n $2 ]] && awk -v o="$1" -v p="$2" 'BEGIN { printf "%.3f", o / p }' || echo "-"; }
mib() { [[ -n $1 ]] && awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }' || echo "-"; }
# keep NAME VALUE: one more figure for NAME's median ("-" is no figure).
keep() { [[ -n $2 && $2 != "-" ]] && echo "$2" >>"$work/$1"; return 0; }
kept() { median <"$work/$1"; }

programs=(ours)
[[ -n $before ]] && programs+=(before)
[[ -n $floor ]] && programs+=(floor)
[[ -n $peer ]] && programs+=(peer)

echo "machine: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg) (before)"
echo "display $DISPLAY (server reset between launches: $([[ $server_reset == 1 ]] && echo yes || echo no)); $rounds rounds after one warm-up round; PSS ${pss_after} s after start"
echo "first = first painted frame; ready = first frame after the calculator page said \"ready\" (ms from the fork)"
header=(round ours_first ours_ready)
[[ -n $before ]] && header+=(before_first before_ready)
[[ -n $floor ]] && header+=(floor_ready)
header+=(peer_first ratio_first ratio_ready)
[[ -n $before ]] && header+=(before_r_first before_r_ready)
[[ -n $floor ]] && header+=(floor_r_ready ours_floor)
header+=(ours_pss_MiB ours_main_MiB procs)
[[ -n $before ]] && header+=(before_pss_MiB)
header+=(peer_pss_MiB)
row() { printf '%-6s' "$1"; shift; printf ' %9s' "$@"; printf '\n'; }
row "${header[@]}"
for round in $(seq 0 "$rounds"); do
  declare -A line=()
  # The order turns by one program each round.
  count=${#programs[@]}
  for ((i = 0; i < count; i++)); do
    name=${programs[$(((round + i) % count))]}
    line[$name]=$(run_"$name") || line[$name]=""
  done
  o=$(field first_paint_ms "${line[ours]}")
  or=$(field page_ready_ms "${line[ours]}")
  p=$(field first_paint_ms "${line[peer]:-}")
  b=$(field first_paint_ms "${line[before]:-}")
  br=$(field page_ready_ms "${line[before]:-}")
  fr=$(field page_ready_ms "${line[floor]:-}")
  values=("${o:--}" "${or:--}")
  [[ -n $before ]] && values+=("${b:--}" "${br:--}")
  [[ -n $floor ]] && values+=("${fr:--}")
  values+=("${p:--}" "$(ratio "$o" "$p")" "$(ratio "$or" "$p")")
  [[ -n $before ]] && values+=("$(ratio "$b" "$p")" "$(ratio "$br" "$p")")
  [[ -n $floor ]] && values+=("$(ratio "$fr" "$p")" "$(ratio "$or" "$fr")")
  opss=$(field pss_total_kib "${line[ours]}")
  omain=$(field pss_main_kib "${line[ours]}")
  bpss=$(field pss_total_kib "${line[before]:-}")
  ppss=$(field pss_total_kib "${line[peer]:-}")
  pmain=$(field pss_main_kib "${line[peer]:-}")
  procs=$(field processes "${line[ours]}")
  values+=("$(mib "$opss")" "$(mib "$omain")" "${procs:--}")
  [[ -n $before ]] && values+=("$(mib "$bpss")")
  values+=("$(mib "$ppss")")
  label=$round
  ((round == 0)) && label=warm
  row "$label" "${values[@]}"
  unset line
  ((round == 0)) && continue
  keep ours_first "$o"
  keep ours_ready "$or"
  keep before_first "$b"
  keep before_ready "$br"
  keep floor_ready "$fr"
  keep floor_ratio_ready "$(ratio "$fr" "$p")"
  keep ours_over_floor "$(ratio "$or" "$fr")"
  keep before_over_floor "$(ratio "$br" "$fr")"
  keep peer_first "$p"
  keep ratio_first "$(ratio "$o" "$p")"
  keep ratio_ready "$(ratio "$or" "$p")"
  keep before_ratio_first "$(ratio "$b" "$p")"
  keep before_ratio_ready "$(ratio "$br" "$p")"
  keep ours_pss "$(mib "$opss")"
  keep ours_main "$(mib "$omain")"
  keep before_pss "$(mib "$bpss")"
  keep peer_pss "$(mib "$ppss")"
  keep peer_main "$(mib "$pmain")"
done
for f in ours_first ours_ready before_first before_ready floor_ready floor_ratio_ready ours_over_floor before_over_floor peer_first ratio_first ratio_ready before_ratio_first \
  before_ratio_ready ours_pss ours_main before_pss peer_pss peer_main; do
  touch "$work/$f"
done
echo
echo "first painted frame, median ms:   ours $(kept ours_first)$([[ -n $before ]] && echo "   before $(kept before_first)")   peer $(kept peer_first)"
echo "calculator page ready, median ms: ours $(kept ours_ready)$([[ -n $before ]] && echo "   before $(kept before_ready)")$([[ -n $floor ]] && echo "   floor $(kept floor_ready)")"
echo "median of per-round ratios to the peer's first frame:"
echo "  first frame:          ours $(kept ratio_first)$([[ -n $before ]] && echo "   before $(kept before_ratio_first)")"
echo "  calculator page ready: ours $(kept ratio_ready)$([[ -n $before ]] && echo "   before $(kept before_ratio_ready)")$([[ -n $floor ]] && echo "   floor $(kept floor_ratio_ready)")"
if [[ -n $floor ]]; then
  echo "median of per-round ratios to the floor's page ready: ours $(kept ours_over_floor)$([[ -n $before ]] && echo "   before $(kept before_over_floor)")"
fi
echo "PSS of the process tree, median MiB:   ours $(kept ours_pss) (main process $(kept ours_main))$([[ -n $before ]] && echo "   before $(kept before_pss)")   peer $(kept peer_pss) (main process $(kept peer_main))"
echo "machine: load average $(cut -d' ' -f1-3 /proc/loadavg) (after)"

if ((mappings > 0)) && ((pss_after > 0)); then
  echo
  echo "our main process's PSS by mapping, ${pss_after} s after start (largest $mappings):"
  run_ours --mappings "$mappings" | tail -n +2
fi
