#!/usr/bin/env bash
# Start-up benchmark, run by hand (not by CTest): Mirvo Oskel against an established Qt calculator
# (SpeedCrunch from Debian), both on one private Xvfb display, round by round.
#
#   bash Benchmarks/startup.sh [BUILD_DIR]        (default: build)
#   ROUNDS=11 PSS_AFTER=5 MAPPINGS=25 PEER=/usr/bin/speedcrunch SERVER_RESET=0 bash Benchmarks/startup.sh
#
# Each round starts both programs one after the other (the order alternates between rounds), each with
# fresh settings folders, ours on a fresh database. mirvo-startup-probe takes the time from the fork to
# the first damage the X server reports on the program's first mapped top-level window (its first
# painted frame), then the PSS of its whole process tree PSS_AFTER seconds after the fork. A first
# round warms the caches and is not counted. The figures: medians of each program, and the median of
# the per-round ratios ours ÷ peer. Without the peer installed (apt-get install speedcrunch), only our
# own figures are taken.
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
probe="$build/mirvo-startup-probe"
ours="$build/mirvo-oskel"

for need in "$probe" "$ours"; do
  [[ -x $need ]] || { echo "startup.sh: $need is missing; build first (cmake --build $build)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "startup.sh: Xvfb is missing (apt-get install xvfb)" >&2; exit 1; }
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
exec 3> >(cat >"$work/display")
keep_up=(-noreset)
[[ $server_reset == 1 ]] && keep_up=()
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp "${keep_up[@]}" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  sleep 0.05
done
[[ -s $work/display ]] || { echo "startup.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
# The web engine's sandbox cannot run as root.
[[ $(id -u) -eq 0 ]] && export QTWEBENGINE_DISABLE_SANDBOX=1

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
run_ours() {
  local home
  home=$(mktemp -d "$work/run-XXXXXX")
  in_fresh_home "$home" "$@" -- "$ours" -MirvoDatabase "$home/mirvo.sqlite"
}
run_peer() {
  local home
  home=$(mktemp -d "$work/run-XXXXXX")
  in_fresh_home "$home" "$@" -- "$peer"
}

field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$2" | head -n1; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "machine: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg) (before)"
echo "display $DISPLAY (server reset between launches: $([[ $server_reset == 1 ]] && echo yes || echo no)); $rounds rounds after one warm-up round; PSS ${pss_after} s after start"
printf '%-6s %10s %10s %8s %12s %12s %6s %12s\n' round ours_ms peer_ms ratio ours_pss_MiB ours_main_MiB procs peer_pss_MiB
: >"$work/ours_ms" >"$work/peer_ms" >"$work/ratio" >"$work/ours_pss" >"$work/ours_main" >"$work/peer_pss" >"$work/peer_main"
for round in $(seq 0 "$rounds"); do
  if ((round % 2)) && [[ -n $peer ]]; then
    peer_line=$(run_peer) || peer_line=""
    ours_line=$(run_ours) || ours_line=""
  else
    ours_line=$(run_ours) || ours_line=""
    if [[ -n $peer ]]; then peer_line=$(run_peer) || peer_line=""; else peer_line=""; fi
  fi
  o=$(field first_paint_ms "$ours_line")
  p=$(field first_paint_ms "$peer_line")
  ratio="-"
  [[ -n $o && -n $p ]] && ratio=$(awk -v o="$o" -v p="$p" 'BEGIN { printf "%.3f", o / p }')
  opss=$(field pss_total_kib "$ours_line")
  omain=$(field pss_main_kib "$ours_line")
  ppss=$(field pss_total_kib "$peer_line")
  pmain=$(field pss_main_kib "$peer_line")
  mib() { [[ -n $1 ]] && awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }' || echo "-"; }
  label=$round
  ((round == 0)) && label=warm
  procs=$(field processes "$ours_line")
  printf '%-6s %10s %10s %8s %12s %12s %6s %12s\n' "$label" "${o:--}" "${p:--}" "$ratio" "$(mib "$opss")" \
    "$(mib "$omain")" "${procs:--}" "$(mib "$ppss")"
  ((round == 0)) && continue
  [[ -n $o ]] && echo "$o" >>"$work/ours_ms"
  [[ -n $p ]] && echo "$p" >>"$work/peer_ms"
  [[ $ratio != "-" ]] && echo "$ratio" >>"$work/ratio"
  [[ -n $opss ]] && awk -v k="$opss" 'BEGIN { print k / 1024 }' >>"$work/ours_pss"
  [[ -n $omain ]] && awk -v k="$omain" 'BEGIN { print k / 1024 }' >>"$work/ours_main"
  [[ -n $ppss ]] && awk -v k="$ppss" 'BEGIN { print k / 1024 }' >>"$work/peer_pss"
  [[ -n $pmain ]] && awk -v k="$pmain" 'BEGIN { print k / 1024 }' >>"$work/peer_main"
done
echo
echo "first paint, median ms:   ours $(median <"$work/ours_ms")   peer $(median <"$work/peer_ms")"
echo "median of per-round ratios (ours / peer): $(median <"$work/ratio")"
echo "PSS of the process tree, median MiB:   ours $(median <"$work/ours_pss") (main process $(median <"$work/ours_main"))   peer $(median <"$work/peer_pss") (main process $(median <"$work/peer_main"))"
echo "machine: load average $(cut -d' ' -f1-3 /proc/loadavg) (after)"

if ((mappings > 0)) && ((pss_after > 0)); then
  echo
  echo "our main process's PSS by mapping, ${pss_after} s after start (largest $mappings):"
  run_ours --mappings "$mappings" | tail -n +2
fi
