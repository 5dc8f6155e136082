#!/usr/bin/env bash
# Fuzzes each parser (or the targets named: ./run.sh fuzz_number) with clang's libFuzzer for a bounded
# time (FUZZ_SECONDS per target, default 60), starting from its kept corpus (fuzz/corpus/<target>) and
# the inputs that once crashed it (fuzz/regressions/<target>). Inputs that reach new code are merged
# into the corpus, which is kept minimal. A crash leaves its input in fuzz/crashes/ and makes the
# script fail: fix the parser, then move the input to fuzz/regressions/<target>/, where the tests
# replay it with the corpus.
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
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_*.cpp)
for source in "${targets[@]}"; do
    target="${source%.cpp}"
    corpus="corpus/$target"
    regressions="regressions/$target"
    found="$(mktemp -d)"
    merged="$(mktemp -d)"
    mkdir -p "$corpus" "$regressions"
    log="$build/$target.log"
    if ! ASAN_OPTIONS=detect_leaks=0 "$build/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
            -artifact_prefix="crashes/$target-" "$found" "$corpus" "$regressions" >"$log" 2>&1; then
        echo "$target: CRASH, see $log and fuzz/crashes/"
        status=1
    fi
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    echo "$target: ${seconds} s, ${runs:-?} executions"
    # A minimal corpus that covers what the old one and the new inputs reach.
    "$build/$target" -merge=1 "$merged" "$corpus" "$found" >/dev/null 2>&1
    rm -rf "$corpus" && mv "$merged" "$corpus"
    rm -rf "$found"
done
exit $status
