#!/usr/bin/env bash
# talumd and Zebra side by side on the same 100,000 generated records (about 1.2 KB
# each): index build time, and the latency of a one-word search and a two-term AND
# under 1 and 16 concurrent clients on loopback. Needs idzebra-2.0 and yaz
# (yaz-client); the talumd figures come from bench_server in the same run.
#
#   bench/zebra_compare.sh BUILD_DIR        (a release build with bench_server)
set -euo pipefail

build=${1:?usage: bench/zebra_compare.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/peer_tool.sh"
need_peer_tool zebra_compare zebraidx idzebra-2.0
need_peer_tool zebra_compare yaz-client yaz
[[ -x /usr/bin/time ]] || { echo "zebra_compare: /usr/bin/time is not installed (Debian package time)" >&2; exit 2; }
work=$(mktemp -d)
port=$((20000 + RANDOM % 20000))
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

echo "== talumd (bench_server), writing the same records for Zebra"
TALUM_BENCH_ZEBRA_RECORDS="$work/records.sgml" "$build/bench/bench_server" 2>/dev/null |
  grep -E "^BM_"

echo "== Zebra $(zebraidx -V 2>&1 | head -1)"
cp "$here"/zebra/* "$work"/
mkdir -p "$work/register"
cd "$work"
zebraidx -c zebra.cfg init >/dev/null 2>&1
# Wall clock and CPU (user + system), as bench_server reports its own.
/usr/bin/time -f "%e %U %S" -o zebraidx.time zebraidx -c zebra.cfg update records.sgml >/dev/null 2>&1
awk '{ printf "index build: %.1f s wall, %.1f s CPU\n", $1, $2 + $3 }' zebraidx.time

zebrasrv -c zebra.cfg "tcp:127.0.0.1:$port" >/dev/null 2>&1 &
server_pid=$!
sleep 1

# Runs `count` searches of one query in one yaz-client and prints the elapsed times.
searches() {
  local query=$1 count=$2 commands
  commands=$(mktemp -p "$work")
  {
    echo "open tcp:127.0.0.1:$port/Default"
    for _ in $(seq "$count"); do echo "find $query"; done
    echo quit
  } >"$commands"
  yaz-client -f "$commands" 2>/dev/null | sed -n 's/^Elapsed: //p'
}

# Prints the median and 99th percentile in milliseconds of clients x 200 searches.
latency() {
  local name=$1 query=$2 clients=$3
  local pids=()
  for c in $(seq "$clients"); do
    searches "$query" 200 >"times.$c.$clients" &
    pids+=($!)
  done
  wait "${pids[@]}"  # not the server, which runs in the background too
  cat times.*."$clients" | sort -g | awk -v name="$name" -v clients="$clients" '
    { t[NR] = $1 * 1000 }
    END { printf "%s/%d p50_ms=%.3f p99_ms=%.3f requests=%d\n", name, clients,
          t[int(NR / 2) + 1], t[int(NR * 0.99)], NR }'
  rm -f times.*."$clients"
}

for clients in 1 16; do
  latency KeywordSearch "@attr 1=1016 сибирь735" "$clients"
  latency CommonKeyword "@attr 1=1016 сибирь" "$clients"
  latency TwoTermAnd "@attr 1=1016 @and сибирь735 поэзия" "$clients"
done
