#!/usr/bin/env bash
# The full display format beside xsltproc: the same 100,000 catalogue records
# rendered to the same HTML, by the format engine (in-process figures of
# bench_format, and `talum format` end to end) and by xsltproc from MARCXML with
# bench/format_display.xsl. Records per second on one core (user + system CPU
# time) and peak memory (/usr/bin/time -v).
#
#   bench/compare-xslt.sh [BUILD_DIR]      (default build/release; release preset)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build/release}
bench="$build/bench/bench_format"
talum="$build/src/cli/talum"
for program in "$bench" "$talum"; do
  [[ -x $program ]] || { echo "compare-xslt: build $program first (release preset)" >&2; exit 2; }
done
command -v xsltproc >/dev/null || { echo "compare-xslt: xsltproc is not installed" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "compare-xslt: /usr/bin/time is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write "$work"
records=$(grep -c '^\*\*\*\*\*' "$work/records.txt")

# records/s of one benchmark, from Google Benchmark's CSV (CPU time).
bench_rate() {
  "$bench" --benchmark_filter="^$1\$" --benchmark_format=csv 2>/dev/null |
    awk -F, -v name="\"$1\"" '$1 == name { for (i = 1; i <= NF; i++) if (head[i] == "items_per_second") printf "%.0f", $i }
                               NR == 1 { for (i = 1; i <= NF; i++) head[i] = $i }'
}

# Runs a command under /usr/bin/time -v; sets rate (records/s of CPU time) and peak (MB).
measure() {
  /usr/bin/time -v -o "$work/time.txt" "$@" > "$work/out.html"
  local cpu
  cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$work/time.txt")
  peak=$(awk -F': ' '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }' "$work/time.txt")
  rate=$(awk -v n="$records" -v t="$cpu" 'BEGIN { printf "%.0f", (t > 0 ? n / t : 0) }')
}

brief=$(bench_rate BM_FormatBrief)
full=$(bench_rate BM_FormatFull)
measure "$talum" format --files "$work" -e @full "$work/records.txt"
cli_rate=$rate cli_peak=$peak
measure xsltproc "$here/format_display.xsl" "$work/records.xml"
xslt_rate=$rate xslt_peak=$peak

printf '%s records, full HTML display\n\n' "$records"
printf '%-34s %12s %14s\n' "" "records/s" "peak memory"
printf '%-34s %12s %14s\n' "bench_format, brief format" "$brief" "-"
printf '%-34s %12s %14s\n' "bench_format, full format" "$full" "-"
printf '%-34s %12s %11s MB\n' "talum format, full format" "$cli_rate" "$cli_peak"
printf '%-34s %12s %11s MB\n' "xsltproc, format_display.xsl" "$xslt_rate" "$xslt_peak"
awk -v a="$full" -v b="$cli_rate" -v x="$xslt_rate" 'BEGIN {
  printf "\nfull format / xsltproc: %.1fx in process, %.1fx end to end\n", a / x, b / x }'
