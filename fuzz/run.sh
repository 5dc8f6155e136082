#!/usr/bin/env bash
# Fuzzes each parser with clang's libFuzzer for a bounded time (FUZZ_SECONDS per target, default 60),
# starting from its kept corpus in fuzz/corpus/<target>; inputs that reach new code are merged back
# into the corpus (minimised). A crash leaves its input in fuzz/crashes/ and makes the script fail:
# fix the parser, then move the input into the corpus, where the tests replay it.
set -euo pipefail
cd "$(dirname "$0")"
source ../scripts-common.sh
ostoja_install_packages clang-14 libclang-rt-14-dev

seconds="${FUZZ_SECONDS:-60}"
build=../build-fuzz
if [ ! -f "$build/build.ninja" ]; then
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
fi
cmake --build "$build" -j "$(nproc)"

mkdir -p crashes
status=0
for source in fuzz_*.cpp; do
    target="${source%.cpp}"
    corpus="corpus/$target"
    found="$(mktemp -d)"
    merged="$(mktemp -d)"
    mkdir -p "$corpus"
    log="$build/$target.log"
    if ! ASAN_OPTIONS=detect_leaks=0 "$build/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
            -artifact_prefix="crashes/$target-" "$found" "$corpus" >"$log" 2>&1; then
        echo "$target: CRASH, see $log and fuzz/crashes/"
        status=1
    fi
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    echo "$target: ${seconds} s, ${runs:-?} executions"
    # Keep a minimal corpus that covers what the old one and the new inputs reach.
    "$build/$target" -merge=1 "$merged" "$corpus" "$found" >/dev/null 2>&1
    rm -rf "$corpus" && mv "$merged" "$corpus"
    rm -rf "$found"
done
exit $status
