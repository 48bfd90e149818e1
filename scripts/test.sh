#!/usr/bin/env bash
# Installs what is missing, builds and runs every test:
#  1. the format check;
#  2. the core alone, without Qt, and a check that it links no Qt library;
#  3. the whole program with g++ (warnings are errors) and its test suite;
#  4. the whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer (clang);
#  5. the tests that run threads (label "threads") with ThreadSanitizer (clang), beside 4;
#  6. short, bounded runs of every fuzz target, side by side, beside 4.
# The builds of 3 to 6 start at once, 4 to 6 at a lower priority, so that the suites mostly find
# their programs ready. Test artefacts (screenshots, rendered pages) land in artifacts/. However the
# run ends, it ends with the list of every test that was skipped, and why.
set -euo pipefail

Root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$Root"
"$Root/scripts/install-deps.sh" --test

Jobs=$(nproc)
export CTEST_OUTPUT_ON_FAILURE=1
export CALENDAR_ARTIFACTS="$Root/artifacts"
mkdir -p "$CALENDAR_ARTIFACTS" build
Failed=()
Skips=()
Started=$SECONDS

Step() { echo; echo "==== $* (at $((SECONDS - Started)) s)"; }

# Every exit, a failed step's included, ends with the skips seen so far and the verdict.
Finish()
{
    local Status=$?
    echo
    echo "Skipped tests (${#Skips[@]}):"
    local Skip
    for Skip in "${Skips[@]}"; do
        echo "  $Skip"
    done
    echo
    if ((Status != 0)) && ((${#Failed[@]} == 0)); then
        Failed+=("the test command itself (exit status $Status)")
    fi
    if ((${#Failed[@]})); then
        echo "FAILED after $((SECONDS - Started)) s: ${Failed[*]}"
        exit 1
    fi
    echo "All test steps passed in $((SECONDS - Started)) s."
}
trap Finish EXIT

# Background NAME COMMAND...: starts COMMAND, its output in build/NAME.log. Await NAME: waits for it,
# prints the end of its log, or the whole log when it failed, and returns its status.
declare -A BackgroundPids
Background()
{
    local Name=$1
    shift
    "$@" >"build/$Name.log" 2>&1 &
    BackgroundPids[$Name]=$!
}
Await()
{
    local Name=$1
    if wait "${BackgroundPids[$Name]}"; then
        tail -n 2 "build/$Name.log"
        return 0
    fi
    cat "build/$Name.log"
    return 1
}

# Build [--low] PRESET [CMAKE-BUILD-ARG...]: configures and builds the preset's folder; with --low at a
# lower priority, so that a build made beside the tests does not slow them.
Build()
{
    local Nice=()
    if [[ "$1" == --low ]]; then
        Nice=(nice -n 10)
        shift
    fi
    local Preset=$1
    shift
    cmake --preset "$Preset" >/dev/null && "${Nice[@]}" cmake --build "build/$Preset" -j "$Jobs" "$@"
}

# RunTests BUILD [--services] [CTEST-ARG...]: runs ctest in the build folder BUILD (under
# scripts/with-services.sh with --services), its JUnit report in BUILD/ctest-report.xml; returns ctest's
# status. NoteTests LABEL BUILD: adds the report's skips, with their reasons, under LABEL.
RunTests()
{
    local Build=$1
    shift
    local Runner=()
    if [[ "${1:-}" == --services ]]; then
        Runner=("$Root/scripts/with-services.sh")
        shift
    fi
    rm -f "$Build/ctest-report.xml"
    # The report keeps a megabyte of each test's output (ctest's default is a kilobyte for a test that
    # passed or skipped), so that a skip reason printed late in a long output is still in it.
    "${Runner[@]}" ctest --test-dir "$Build" -j "$Jobs" --output-on-failure --output-junit "$Root/$Build/ctest-report.xml" \
        --test-output-size-passed 1048576 --test-output-size-failed 1048576 "$@"
}
NoteTests()
{
    local Label=$1 Build=$2 Line
    if [[ ! -f "$Build/ctest-report.xml" ]]; then
        Failed+=("$Label: ctest wrote no report")
        return
    fi
    while IFS= read -r Line; do
        Skips+=("$Label: $Line")
    done < <(python3 "$Root/scripts/list-skips.py" "$Build/ctest-report.xml" 2>&1)
}

# Fuzz: runs every fuzz target side by side, each for its own time, each on a copy of its corpus (new
# inputs never reach the tracked corpus folders); fails when any target does.
Fuzz()
{
    local FuzzSeconds=${CALENDAR_FUZZ_SECONDS:-20}
    local Names=() Pids=() Corpora=() Target Name Corpus Index Status=0
    for Target in build/fuzz/fuzz/Fuzz*; do
        [[ -f "$Target" && -x "$Target" ]] || continue
        Name=$(basename "$Target")
        Corpus=$(mktemp -d)
        cp -r "fuzz/corpus/$Name/." "$Corpus/" 2>/dev/null || true
        "$Target" -max_total_time="$FuzzSeconds" -print_final_stats=0 "$Corpus" >"build/fuzz/$Name.log" 2>&1 &
        Names+=("$Name")
        Pids+=($!)
        Corpora+=("$Corpus")
    done
    for Index in "${!Pids[@]}"; do
        Name=${Names[$Index]}
        if wait "${Pids[$Index]}"; then
            echo "$Name, ${FuzzSeconds}s: $(tail -n 1 "build/fuzz/$Name.log")"
        else
            cat "build/fuzz/$Name.log"
            echo "fuzz target $Name FAILED"
            Status=1
        fi
        rm -rf "${Corpora[$Index]}"
    done
    return $Status
}

Step "format check"
mapfile -t Sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null ||
    find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -type f -print)
if ((${#Sources[@]})); then
    clang-format --dry-run --Werror "${Sources[@]}" || Failed+=("format")
fi

Step "builds started: g++ now; the sanitizer, thread sanitizer and fuzz builds at a lower priority"
Background ci-build Build ci
Background asan-build Build --low asan
Background tsan-build Build --low tsan --target ThreadedTests
Background fuzz-build Build --low fuzz

Step "core without Qt"
Build core
RunTests build/core || Failed+=("core tests")
NoteTests "core tests" build/core
# The core and its tests must link no Qt library. The holiday library's regions bring Qt Core into the
# holiday command and the tests of its regions alone.
while IFS= read -r Exe; do
    case "$(basename "$Exe")" in HolidayRegionsTests) continue ;; esac
    if ldd "$Exe" 2>/dev/null | grep -q 'libQt[56]'; then
        Failed+=("$Exe links Qt")
    fi
done < <(find build/core -type f -executable -name '*Tests')

Step "full build (g++, warnings as errors) and tests"
if ! Await ci-build; then
    Failed+=("the g++ build (above)")
    exit 1
fi
RunTests build/ci --services --timeout 600 || Failed+=("tests")
NoteTests "tests" build/ci
# No program links two versions of Qt.
while IFS= read -r Exe; do
    Linked=$(ldd "$Exe" 2>/dev/null || true)
    if grep -q 'libQt5' <<<"$Linked" && grep -q 'libQt6' <<<"$Linked"; then
        Failed+=("$Exe links both Qt 5 and Qt 6")
    fi
done < <(find build/ci -type f \( -executable \( -name '*Tests' -o -name Calendar -o -name yearcalendar-holidays \) \
    -o -name '*.so' \) -print)

Step "fuzzing and the thread sanitizer tests started, beside the sanitizer tests"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$Root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# A race reported makes the test fail (the runtime's exit status 66) once every report is printed.
export TSAN_OPTIONS="suppressions=$Root/tests/tsan.supp:halt_on_error=0:second_deadlock_stack=1"
if Await fuzz-build; then
    Background fuzzing Fuzz
else
    Failed+=("the fuzz build (above)")
fi
if Await tsan-build; then
    Background tsan-tests RunTests build/tsan --services -L threads --timeout 900
else
    Failed+=("the thread sanitizer build (above)")
fi

Step "sanitizer build (clang, ASan + UBSan) and tests"
if Await asan-build; then
    RunTests build/asan --services --timeout 900 || Failed+=("sanitizer tests")
    NoteTests "sanitizer tests" build/asan
else
    Failed+=("the sanitizer build (above)")
fi

if [[ -n "${BackgroundPids[tsan-tests]:-}" ]]; then
    Step "thread sanitizer tests (ran beside the sanitizer tests)"
    Await tsan-tests >/dev/null || Failed+=("thread sanitizer tests")
    cat build/tsan-tests.log
    NoteTests "thread sanitizer tests" build/tsan
fi
if [[ -n "${BackgroundPids[fuzzing]:-}" ]]; then
    Step "fuzzing (ran beside the sanitizer tests)"
    Await fuzzing >/dev/null || Failed+=("fuzzing")
    cat build/fuzzing.log
fi
