#!/usr/bin/env bash
# Printing to PDF beside wkhtmltopdf: 1,000 catalogue records of the demo library
# in its full HTML format (FULLH), printed to PDF by `talum print` against a local
# talumd, and in the same run the same HTML document (written by `talum print -o
# .html`) turned into PDF by wkhtmltopdf (Debian's package, under xvfb-run when
# there is no display). Wall clock, CPU time (user + system of the program) and
# peak memory (/usr/bin/time -v); pages of each PDF (pdfinfo).
#
#   bench/compare-print.sh [BUILD_DIR] [RECORDS]   (default build/release, 1000)
set -euo pipefail

build=${1:-build/release}
records=${2:-1000}
root="$(cd "$(dirname "$0")/.." && pwd)"
talum="$build/src/cli/talum"
talumd="$build/src/server/talumd"
for program in "$talum" "$talumd"; do
  [[ -x $program ]] || { echo "compare-print: build $program first (release preset)" >&2; exit 2; }
done
source "$(dirname "$0")/peer_tool.sh"
need_peer_tool compare-print wkhtmltopdf wkhtmltopdf
for tool in /usr/bin/time pdfinfo; do
  command -v "$tool" >/dev/null || { echo "compare-print: $tool is missing (scripts/deps; time)" >&2; exit 2; }
done
wk=(wkhtmltopdf)
[[ -z ${DISPLAY:-} ]] && command -v xvfb-run >/dev/null && wk=(xvfb-run -a wkhtmltopdf)

work=$(mktemp -d)
server=
cleanup() {
  [[ -n $server ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$root/scripts/demo-library" "$work/library" "$talumd"
"$talumd" --data "$work/library" --port 0 > "$work/listening" 2> /dev/null &
server=$!
for _ in $(seq 100); do [[ -s $work/listening ]] && break; sleep 0.1; done
port=$(sed -n 's/^listening .*:\([0-9]*\)$/\1/p' "$work/listening")
[[ -n $port ]] || { echo "compare-print: talumd did not start" >&2; exit 2; }
connection=(--user reader --password reader --port "$port")
selection=(CAT --mfn "1-$records" --format FULLH --heading "Benchmark" --page A4)

# Runs a command under /usr/bin/time -v; sets seconds, cpu_seconds and peak (MB).
measure() {
  /usr/bin/time -v -o "$work/time.txt" "$@" > /dev/null 2>&1 || echo "compare-print: $1 failed" >&2
  seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0
                          for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$work/time.txt")
  cpu_seconds=$(awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$work/time.txt")
  peak=$(awk -F': ' '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }' "$work/time.txt")
}
pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
row() { printf '%-46s %9s %9s %8s MB %7s\n' "$1" "$2" "$3" "$4" "$5"; }

"$talum" print "${selection[@]}" -o "$work/list.html" "${connection[@]}" > /dev/null
measure "$talum" print "${selection[@]}" -o "$work/talum.pdf" "${connection[@]}"
talum_wall=$seconds talum_cpu=$cpu_seconds talum_peak=$peak
# The records' pictures are the system's own links, which wkhtmltopdf cannot load:
# it leaves them out, as Qt's layout does.
measure "${wk[@]}" --quiet -s A4 --load-error-handling ignore --load-media-error-handling ignore \
  "$work/list.html" "$work/wkhtmltopdf.pdf"
wk_wall=$seconds wk_cpu=$cpu_seconds wk_peak=$peak

printf '%s records of FULLH, %s bytes of HTML\n\n' "$records" "$(stat -c %s "$work/list.html")"
printf '%-46s %9s %9s %11s %7s\n' "" "wall s" "CPU s" "peak" "pages"
row "talum print -o .pdf (records fetched from talumd)" "$talum_wall" "$talum_cpu" "$talum_peak" \
  "$(pages "$work/talum.pdf")"
row "wkhtmltopdf on the same HTML file" "$wk_wall" "$wk_cpu" "$wk_peak" "$(pages "$work/wkhtmltopdf.pdf")"
