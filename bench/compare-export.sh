#!/usr/bin/env bash
# The export end to end beside yaz-marcdump: the 100,000 catalogue records of
# catalogue_records.h imported into a local talumd, exported by `talum export
# --mfn 1- --iso` (wall clock: the server formats every record for the client),
# and in the same run yaz-marcdump converting the same records from its line form
# to ISO 2709, and from ISO 2709 to ISO 2709; then `talum export --marcxml` beside
# yaz-marcdump converting the ISO 2709 file to MARCXML. Records per second of wall
# clock and of CPU time (user + system of the program), peak memory (/usr/bin/time -v).
#
#   bench/compare-export.sh [BUILD_DIR]      (default build/release; release preset)
set -euo pipefail

build=${1:-build/release}
bench="$build/bench/bench_format"
talum="$build/src/cli/talum"
talumd="$build/src/server/talumd"
for program in "$bench" "$talum" "$talumd"; do
  [[ -x $program ]] || { echo "compare-export: build $program first (release preset)" >&2; exit 2; }
done
command -v yaz-marcdump >/dev/null || { echo "compare-export: yaz-marcdump is not installed (Debian package yaz; scripts/deps installs it)" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "compare-export: /usr/bin/time is not installed" >&2; exit 2; }

work=$(mktemp -d)
server=
cleanup() {
  [[ -n $server ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$bench" --write "$work" > /dev/null
records=$(grep -c '^\*\*\*\*\*' "$work/records.txt")

data="$work/data"
mkdir -p "$data/server/profiles" "$data/db/BENCH"
printf '[bench]\nPassword=bench\nWorkstations=R\n' > "$data/server/users.ini"
printf '[R]\nWrite=\n' > "$data/server/workstations.ini"
printf '[MAIN]\r\n' > "$data/server/profiles/R.ini"
printf 'BENCH\r\nBenchmark\r\n*****\r\n' > "$data/db/dbnam3.mnu"
"$talumd" import --data "$data" --db BENCH "$work/records.txt" > /dev/null 2>&1

"$talumd" --data "$data" --port 0 > "$work/listening" 2> /dev/null &
server=$!
for _ in $(seq 100); do [[ -s $work/listening ]] && break; sleep 0.1; done
port=$(sed -n 's/^listening .*:\([0-9]*\)$/\1/p' "$work/listening")
[[ -n $port ]] || { echo "compare-export: talumd did not start" >&2; exit 2; }

# Runs a command under /usr/bin/time -v; sets wall, cpu (records/s) and peak (MB).
measure() {
  /usr/bin/time -v -o "$work/time.txt" "$@"
  local seconds cpu_seconds
  seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0
                          for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$work/time.txt")
  cpu_seconds=$(awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$work/time.txt")
  wall=$(awk -v n="$records" -v t="$seconds" 'BEGIN { printf "%.0f", (t > 0 ? n / t : 0) }')
  cpu=$(awk -v n="$records" -v t="$cpu_seconds" 'BEGIN { printf "%.0f", (t > 0 ? n / t : 0) }')
  peak=$(awk -F': ' '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }' "$work/time.txt")
}

row() { printf '%-44s %12s %12s %8s MB\n' "$1" "$2" "$3" "$4"; }

measure "$talum" export BENCH --mfn 1- --iso -o "$work/export.iso" --user bench --password bench --port "$port" \
  > /dev/null
export_wall=$wall export_cpu=$cpu export_peak=$peak
server_cpu=$(awk '{ printf "%.1f", ($14 + $15) / 100 }' "/proc/$server/stat")
yaz-marcdump -o line "$work/export.iso" > "$work/records.line"
measure sh -c "yaz-marcdump -i line -o marc '$work/records.line' > /dev/null"
line_wall=$wall line_cpu=$cpu line_peak=$peak
measure sh -c "yaz-marcdump -i marc -o marc '$work/export.iso' > /dev/null"
iso_wall=$wall iso_cpu=$cpu iso_peak=$peak
measure "$talum" export BENCH --mfn 1- --marcxml -o "$work/export.xml" --user bench --password bench \
  --port "$port" > /dev/null
xml_wall=$wall xml_cpu=$cpu xml_peak=$peak
measure sh -c "yaz-marcdump -i marc -o marcxml '$work/export.iso' > /dev/null"
yaz_xml_wall=$wall yaz_xml_cpu=$cpu yaz_xml_peak=$peak

printf '%s records, %s bytes of ISO 2709\n\n' "$records" "$(stat -c %s "$work/export.iso")"
printf '%-44s %12s %12s %11s\n' "" "rec/s wall" "rec/s CPU" "peak"
row "talum export from talumd (client CPU)" "$export_wall" "$export_cpu" "$export_peak"
row "yaz-marcdump, line form -> ISO 2709" "$line_wall" "$line_cpu" "$line_peak"
row "yaz-marcdump, ISO 2709 -> ISO 2709" "$iso_wall" "$iso_cpu" "$iso_peak"
row "talum export --marcxml from talumd" "$xml_wall" "$xml_cpu" "$xml_peak"
row "yaz-marcdump, ISO 2709 -> MARCXML" "$yaz_xml_wall" "$yaz_xml_cpu" "$yaz_xml_peak"
printf '\ntalumd CPU over the whole run (import not included): %s s\n' "$server_cpu"
