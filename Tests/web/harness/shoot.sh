#!/usr/bin/env bash
# Screenshots of the calculator page in English and Arabic, light and dark, with a pasted receipt,
# taken with Debian's headless chromium through the harness host.
#   bash Tests/web/harness/shoot.sh [out-dir] [width] [height]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-/tmp/pendra-shots}
width=${2:-760}
height=${3:-640}
mkdir -p "$out"
browser=$(command -v chromium || command -v chromium-browser || true)
[[ -n $browser ]] || { echo "shoot.sh: chromium is not installed" >&2; exit 1; }

node "$here/server.mjs" > "$out/server.txt" &
server=$!
trap 'kill $server' EXIT
for _ in $(seq 50); do [[ -s $out/server.txt ]] && break; sleep 0.1; done
base=$(head -n1 "$out/server.txt")

for lang in en ar; do
  file=$here/receipt.txt
  [[ $lang == ar ]] && file=$here/receipt-ar.txt
  receipt=$(node -e 'process.stdout.write(encodeURIComponent(require("fs").readFileSync(process.argv[1], "utf8").trimEnd()))' "$file")
  for scheme in light dark; do
    flags=()
    [[ $scheme == dark ]] && flags+=(--force-dark-mode --blink-settings=preferredColorScheme=0)
    "$browser" --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size="$width,$height" \
      --virtual-time-budget=3000 "${flags[@]}" --screenshot="$out/calculator-$lang-$scheme.png" \
      "${base}?lang=$lang&send=$receipt" >/dev/null 2>&1
    echo "$out/calculator-$lang-$scheme.png"
  done
done
