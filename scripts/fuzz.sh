#!/usr/bin/env bash
# Fuzzes the descriptor player and checker for the given number of seconds (default 600)
# with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer. Starts from
# fuzz/seeds and examples/; inputs that find a fault land in fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
scripts/install-deps.sh test
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORL_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target descriptor_fuzzer
mkdir -p fuzz/corpus-run fuzz/artifacts
build-fuzz/fuzz/descriptor_fuzzer fuzz/corpus-run fuzz/seeds examples \
  -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=4096 \
  -artifact_prefix=fuzz/artifacts/ -print_final_stats=1
