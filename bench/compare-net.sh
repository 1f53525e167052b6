#!/usr/bin/env bash
# Requests per second of the exchange engine beside a bare connect-send-read-close
# loop in C, both against the same minimal loopback server (a separate process).
# The measurements are interleaved over several rounds so that both sides see
# the same machine load; each row is one round.
# Environment: BUILD_DIR (default build-net-release), ROUNDS (3), SECONDS_PER_RUN (3).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-net-release}
rounds=${ROUNDS:-3}
seconds=${SECONDS_PER_RUN:-3}

cmake --preset release -B "$build" >/dev/null
cmake --build "$build" -j2 --target bench_net bare_loop >/dev/null

coproc SERVER { exec "$build/bench/bench_net" --serve 0; }
server_pid=$SERVER_PID
trap 'kill "$server_pid" 2>/dev/null || true' EXIT
read -r port <&"${SERVER[0]}"

# "requests-per-second p50-microseconds" of one run.
bare() { "$build/bench/bare_loop" "$port" "$1" "$seconds" | awk '{print $2, $5}'; }
engine() {
  TALUM_BENCH_PORT=$port "$build/bench/bench_net" --benchmark_filter="$1" \
    --benchmark_min_time="${seconds}s" --benchmark_format=csv 2>/dev/null |
    awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
             { printf "%.0f %.1f\n", $col["items_per_second"], $col["\"p50_us\""] ? $col["\"p50_us\""] : $col["p50_us"] }'
}

printf '%-6s | %-26s | %-41s\n' round "NoOperation req/s (p50 us)" "ReadServerFile 64 KB req/s (p50 us)"
printf '%-6s | %-12s %-13s | %-12s %-13s %-14s\n' "" "bare C" "engine" "bare C" "engine" "without split"
for round in $(seq 1 "$rounds"); do
  read -r bn bnp < <(bare noop)
  read -r en enp < <(engine BM_NoOperation)
  read -r bf bfp < <(bare file)
  read -r ef efp < <(engine BM_ReadServerFile64K)
  read -r xf xfp < <(engine BM_ServerFileExchangeOnly)
  printf '%-6s | %-12s %-13s | %-12s %-13s %-14s   engine/bare: %s%%, %s%% (%s%% without split)\n' "$round" \
    "$bn ($bnp)" "$en ($enp)" "$bf ($bfp)" "$ef ($efp)" "$xf ($xfp)" \
    "$(awk -v a="$en" -v b="$bn" 'BEGIN { printf "%.0f", 100 * a / b }')" \
    "$(awk -v a="$ef" -v b="$bf" 'BEGIN { printf "%.0f", 100 * a / b }')" \
    "$(awk -v a="$xf" -v b="$bf" 'BEGIN { printf "%.0f", 100 * a / b }')"
done
