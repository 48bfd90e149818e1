#!/usr/bin/env bash
# Installs what is missing, builds and runs every test:
#  1. the format check;
#  2. the core alone, without Qt, and a check that it links no Qt library;
#  3. the whole program with g++ (warnings are errors) and its test suite;
#  4. the whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer (clang);
#  5. short, bounded runs of every fuzz target.
# Test artefacts (screenshots, rendered pages) land in artifacts/.
set -euo pipefail

Root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$Root"
"$Root/scripts/install-deps.sh" --test

Jobs=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1
export CALENDAR_ARTIFACTS="$Root/artifacts"
mkdir -p "$CALENDAR_ARTIFACTS"
Failed=()

Step() { echo; echo "==== $*"; }

Step "format check"
mapfile -t Sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h' -not -path './build/*')
if ((${#Sources[@]})); then
    clang-format --dry-run --Werror "${Sources[@]}" || Failed+=("format")
fi

Step "core without Qt"
cmake --preset core >/dev/null
cmake --build build/core -j "$Jobs"
if ctest --test-dir build/core -j "$Jobs" --output-on-failure; then :; else Failed+=("core tests"); fi
# The core and its tests must link no Qt library.
while IFS= read -r Exe; do
    if ldd "$Exe" 2>/dev/null | grep -q 'libQt6'; then
        Failed+=("$Exe links Qt")
    fi
done < <(find build/core -type f -executable -name '*Tests')

Step "full build (g++, warnings as errors) and tests"
cmake --preset ci >/dev/null
cmake --build build/ci -j "$Jobs"
if "$Root/scripts/with-services.sh" ctest --test-dir build/ci -j "$Jobs" --output-on-failure --timeout 600; then :; else Failed+=("tests"); fi

Step "sanitizer build (clang, ASan + UBSan) and tests"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$Root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake --preset asan >/dev/null
cmake --build build/asan -j "$Jobs"
if "$Root/scripts/with-services.sh" ctest --test-dir build/asan -j "$Jobs" --output-on-failure --timeout 900; then :; else Failed+=("sanitizer tests"); fi

Step "fuzzing (short runs)"
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "$Jobs"
FuzzSeconds=${CALENDAR_FUZZ_SECONDS:-20}
for Target in build/fuzz/fuzz/Fuzz*; do
    [[ -f "$Target" && -x "$Target" ]] || continue
    Name=$(basename "$Target")
    Corpus=$(mktemp -d)
    cp -r "fuzz/corpus/$Name/." "$Corpus/" 2>/dev/null || true
    echo "-- $Name for ${FuzzSeconds}s"
    if "$Target" -max_total_time="$FuzzSeconds" -print_final_stats=0 "$Corpus" >"build/fuzz/$Name.log" 2>&1; then
        tail -n 1 "build/fuzz/$Name.log"
    else
        cat "build/fuzz/$Name.log"
        Failed+=("fuzz $Name")
    fi
    rm -rf "$Corpus"
done

echo
if ((${#Failed[@]})); then
    echo "FAILED: ${Failed[*]}"
    exit 1
fi
echo "All test steps passed."
