# shellcheck shell=bash
# Sourced by the benchmark scripts: starts a private Xvfb and points the programs they start at it.
#
#   start_private_display NAME WxHxD [XVFB_ARGS...]
#
# NAME prefixes the error messages. Xvfb picks a free display number itself and writes it through a
# descriptor (-displayfd), so no number is guessed and none is taken from another server. Needs $work
# (a private folder, for the display number and the server's log); sets xvfb_pid, for the caller's
# clean-up to end the server. Then DISPLAY is that server, Wayland is left out, Qt draws through xcb,
# and as root the web engine runs without its sandbox, which cannot run as root.
# shellcheck disable=SC2154,SC2034
start_private_display() {
  local name=$1 screen=$2
  shift 2
  exec 3> >(cat >"$work/display")
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.05
  done
  [[ -s $work/display ]] || { echo "$name: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
  if [[ $(id -u) -eq 0 ]]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
}
