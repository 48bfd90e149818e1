#!/usr/bin/env bash
# Installs what is missing, builds and runs every test:
#  1. the format check;
#  2. the core alone, without Qt, and a check that it links no Qt library;
#  3. the whole program with g++ (warnings are errors) and its test suite, while the builds of 4 and 5
#     run at a lower priority;
#  4. the whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer (clang);
#  5. short, bounded runs of every fuzz target, side by side, while the sanitizer suite runs;
#  6. the tests that run threads (label "threads") with ThreadSanitizer (clang), built while 4 runs.
# Test artefacts (screenshots, rendered pages) land in artifacts/. The run ends with the list of every
# test that was skipped, and why, for each step that ran tests.
set -euo pipefail

Root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$Root"
"$Root/scripts/install-deps.sh" --test

Jobs=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1
export CALENDAR_ARTIFACTS="$Root/artifacts"
mkdir -p "$CALENDAR_ARTIFACTS"
Failed=()
Skips=()

Started=$SECONDS
Step() { echo; echo "==== $* (at $((SECONDS - Started)) s)"; }

# RunTests LABEL BUILD [--services] [CTEST-ARG...]: runs ctest in the build folder BUILD (under
# scripts/with-services.sh with --services), notes a failure as LABEL and every skipped test, with its
# reason, under LABEL.
RunTests()
{
    local Label=$1 Build=$2
    shift 2
    local Runner=()
    if [[ "${1:-}" == --services ]]; then
        Runner=("$Root/scripts/with-services.sh")
        shift
    fi
    local Report="$Root/$Build/ctest-report.xml"
    rm -f "$Report"
    # The report keeps a megabyte of each test's output (ctest's default is a kilobyte for a test that
    # passed or skipped), so that a skip reason printed late in a long output is still in it.
    if ! "${Runner[@]}" ctest --test-dir "$Build" -j "$Jobs" --output-on-failure --output-junit "$Report" \
        --test-output-size-passed 1048576 --test-output-size-failed 1048576 "$@"; then
        Failed+=("$Label")
    fi
    if [[ ! -f "$Report" ]]; then
        Failed+=("$Label: ctest wrote no report")
        return
    fi
    local Line
    while IFS= read -r Line; do
        Skips+=("$Label: $Line")
    done < <(python3 "$Root/scripts/list-skips.py" "$Report" 2>&1)
}

Step "format check"
mapfile -t Sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null ||
    find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -type f -print)
if ((${#Sources[@]})); then
    clang-format --dry-run --Werror "${Sources[@]}" || Failed+=("format")
fi

Step "core without Qt"
cmake --preset core >/dev/null
cmake --build build/core -j "$Jobs"
RunTests "core tests" build/core
# The core and its tests must link no Qt library. The holiday library's regions bring Qt Core into the
# holiday command and the tests of its regions alone.
while IFS= read -r Exe; do
    case "$(basename "$Exe")" in HolidayRegionsTests) continue ;; esac
    if ldd "$Exe" 2>/dev/null | grep -q 'libQt[56]'; then
        Failed+=("$Exe links Qt")
    fi
done < <(find build/core -type f -executable -name '*Tests')

Step "full build (g++, warnings as errors) and tests, and meanwhile the sanitizer and fuzz builds"
cmake --preset ci >/dev/null
cmake --build build/ci -j "$Jobs"
# The suite spends most of its time waiting on windows and print servers: the sanitizer and fuzz
# builds run meanwhile, at a lower priority than the tests.
cmake --preset asan >/dev/null
cmake --preset fuzz >/dev/null
(nice -n 10 cmake --build build/asan -j "$Jobs" && nice -n 10 cmake --build build/fuzz -j "$Jobs") \
    >build/background-builds.log 2>&1 &
BuildsPid=$!
RunTests "tests" build/ci --services --timeout 600

# No program links two versions of Qt.
while IFS= read -r Exe; do
    Linked=$(ldd "$Exe" 2>/dev/null || true)
    if grep -q 'libQt5' <<<"$Linked" && grep -q 'libQt6' <<<"$Linked"; then
        Failed+=("$Exe links both Qt 5 and Qt 6")
    fi
done < <(find build/ci -type f \( -executable \( -name '*Tests' -o -name Calendar -o -name yearcalendar-holidays \) \
    -o -name '*.so' \) -print)

# Fuzz: brings the fuzz targets up to date and runs them side by side, each for its own time, each on a copy of
# its corpus (new inputs never reach the tracked corpus folders). Writes the name of each target that
# failed into FILE.
Fuzz()
{
    local FailedFile=$1
    : >"$FailedFile"
    cmake --preset fuzz >/dev/null
    cmake --build build/fuzz -j "$Jobs" || { echo "the fuzz build" >>"$FailedFile"; return; }
    local FuzzSeconds=${CALENDAR_FUZZ_SECONDS:-20}
    local Names=() Pids=() Corpora=() Target Name Corpus Index
    for Target in build/fuzz/fuzz/Fuzz*; do
        [[ -f "$Target" && -x "$Target" ]] || continue
        Name=$(basename "$Target")
        Corpus=$(mktemp -d)
        cp -r "fuzz/corpus/$Name/." "$Corpus/" 2>/dev/null || true
        echo "-- $Name for ${FuzzSeconds}s"
        "$Target" -max_total_time="$FuzzSeconds" -print_final_stats=0 "$Corpus" >"build/fuzz/$Name.log" 2>&1 &
        Names+=("$Name")
        Pids+=($!)
        Corpora+=("$Corpus")
    done
    for Index in "${!Pids[@]}"; do
        Name=${Names[$Index]}
        if wait "${Pids[$Index]}"; then
            echo "$Name: $(tail -n 1 "build/fuzz/$Name.log")"
        else
            cat "build/fuzz/$Name.log"
            echo "fuzz $Name" >>"$FailedFile"
        fi
        rm -rf "${Corpora[$Index]}"
    done
}

Step "sanitizer build (clang, ASan + UBSan) and tests, and the fuzzing beside the tests"
if ! wait "$BuildsPid"; then
    cat build/background-builds.log
    echo "FAILED after $((SECONDS - Started)) s: the sanitizer or the fuzz build (above)"
    exit 1
fi
tail -n 2 build/background-builds.log
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$Root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Like the plain suite, the sanitizer suite mostly waits: the fuzz targets run meanwhile, their report
# follows the suite's.
Fuzz build/fuzz-failed.txt >build/fuzz-step.log 2>&1 &
FuzzPid=$!
# The ThreadSanitizer build of the threaded tests is made meanwhile too, at a lower priority.
cmake --preset tsan >/dev/null
nice -n 10 cmake --build build/tsan -j "$Jobs" --target ThreadedTests >build/tsan-build.log 2>&1 &
TsanBuildPid=$!
RunTests "sanitizer tests" build/asan --services --timeout 900
wait "$FuzzPid" || Failed+=("fuzzing")

Step "fuzzing (short runs, beside the sanitizer tests)"
cat build/fuzz-step.log
while IFS= read -r Line; do
    Failed+=("$Line")
done <build/fuzz-failed.txt

Step "thread sanitizer build (clang, TSan) and the threaded tests"
# A race reported makes the test fail (the runtime's exit status 66) once every report is printed.
export TSAN_OPTIONS="suppressions=$Root/tests/tsan.supp:halt_on_error=0:second_deadlock_stack=1"
if ! wait "$TsanBuildPid"; then
    cat build/tsan-build.log
    echo "FAILED after $((SECONDS - Started)) s: the thread sanitizer build (above)"
    exit 1
fi
tail -n 1 build/tsan-build.log
RunTests "thread sanitizer tests" build/tsan --services -L threads --timeout 900

echo
echo "Skipped tests (${#Skips[@]}):"
for Skip in "${Skips[@]}"; do
    echo "  $Skip"
done
echo
if ((${#Failed[@]})); then
    echo "FAILED after $((SECONDS - Started)) s: ${Failed[*]}"
    exit 1
fi
echo "All test steps passed in $((SECONDS - Started)) s."
