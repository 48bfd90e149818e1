#!/usr/bin/env bash
# Installs what is missing, builds and runs every test:
#  1. the format check;
#  2. the core alone, without Qt, and a check that it links no Qt library;
#  3. the whole program with g++ (warnings are errors) and its test suite;
#  4. the whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer (clang), but for the
#     package test and the screen reader's, which need no second run;
#  5. the tests that run threads (label "threads") with ThreadSanitizer (clang);
#  6. short, bounded runs of every fuzz target, side by side;
#  7. the package test, which builds the Debian packages from the sources.
# 2 to 7 start at once, each its build and then its run, beside 3: 2, 5 and 6 build at a lower priority,
# and 7, the longest, runs beside everything. Test artefacts (screenshots, rendered pages) land in
# artifacts/. However the run ends, it ends with the list of every test that was skipped, and why.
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
declare -A BackgroundPids=()
Started=$SECONDS

Step() { echo; echo "==== $* (at $((SECONDS - Started)) s)"; }

# Every exit, a failed step's included, ends with the skips seen so far and the verdict.
Finish()
{
    local Status=$?
    # A step that failed early leaves nothing running behind it.
    local Pid
    for Pid in "${BackgroundPids[@]}"; do
        kill "$Pid" 2>/dev/null || true
    done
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
Background()
{
    local Name=$1
    shift
    (
        Status=0
        "$@" || Status=$?
        echo "($Name ended at $((SECONDS - Started)) s)"
        exit $Status
    ) >"build/$Name.log" 2>&1 &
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

# RunTests BUILD REPORT [--services] [CTEST-ARG...]: runs ctest in the build folder BUILD (under
# scripts/with-services.sh with --services), its JUnit report in BUILD/REPORT.xml; returns ctest's
# status. NoteTests LABEL BUILD REPORT: adds that report's skips, with their reasons, under LABEL.
RunTests()
{
    local Build=$1 Report=$2
    shift 2
    local Runner=()
    if [[ "${1:-}" == --services ]]; then
        Runner=("$Root/scripts/with-services.sh")
        shift
    fi
    rm -f "$Build/$Report.xml"
    # The report keeps a megabyte of each test's output (ctest's default is a kilobyte for a test that
    # passed or skipped), so that a skip reason printed late in a long output is still in it.
    "${Runner[@]}" ctest --test-dir "$Build" -j "$Jobs" --output-on-failure --output-junit "$Root/$Build/$Report.xml" \
        --test-output-size-passed 1048576 --test-output-size-failed 1048576 "$@"
}
NoteTests()
{
    local Label=$1 Build=$2 Report=$3 Line
    if [[ ! -f "$Build/$Report.xml" ]]; then
        Failed+=("$Label: ctest wrote no report")
        return
    fi
    while IFS= read -r Line; do
        Skips+=("$Label: $Line")
    done < <(python3 "$Root/scripts/list-skips.py" "$Build/$Report.xml" 2>&1)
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

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$Root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# A race reported makes the test fail (the runtime's exit status 66) once every report is printed.
export TSAN_OPTIONS="suppressions=$Root/tests/tsan.supp:halt_on_error=0:second_deadlock_stack=1"

# Each clang suite is its build and then its run, so that it starts as soon as its programs are made;
# status 2 says the build failed.
Built() { echo "(built at $((SECONDS - Started)) s)"; }
SanitizerSuite() { Build asan && Built || return 2; RunTests build/asan ctest-report --services --timeout 900; }
ThreadSanitizerSuite()
{
    Build --low tsan --target ThreadedTests && Built || return 2
    RunTests build/tsan ctest-report --services -L threads --timeout 900
}
FuzzSuite() { Build --low fuzz && Built || return 2; Fuzz; }
# The core and its tests, which must link no Qt library. The holiday library's regions bring Qt Core into
# the holiday command and the tests of its regions alone.
CoreSuite()
{
    Build --low core && Built || return 2
    local Status=0 Exe
    RunTests build/core ctest-report || Status=1
    while IFS= read -r Exe; do
        case "$(basename "$Exe")" in HolidayRegionsTests) continue ;; esac
        if ldd "$Exe" 2>/dev/null | grep -q 'libQt[56]'; then
            echo "FAIL: $Exe links Qt"
            Status=1
        fi
    done < <(find build/core -type f -executable -name '*Tests')
    return $Status
}
PackageTest() { RunTests build/ci package-report --services -R '^DebianPackage$' --timeout 600; }
# AwaitSuite NAME LABEL: waits for a background suite, shows its whole log and notes its result.
AwaitSuite()
{
    local Name=$1 Label=$2 Status=0
    wait "${BackgroundPids[$Name]}" || Status=$?
    cat "build/$Name.log"
    case $Status in
    0) ;;
    2) Failed+=("the $Label build (above)") ;;
    *) Failed+=("$Label") ;;
    esac
}

Step "started: the package test, the g++ build and the sanitizer suite; at a lower priority the core, thread sanitizer and fuzz builds"
# The package test builds the packages from the sources in folders of its own, so it needs only the
# g++ build's configuration to be found by ctest; it is the longest test, so it runs beside everything.
cmake --preset ci >/dev/null
Background package-test PackageTest
Background ci-build Build ci
Background asan-suite SanitizerSuite
Background tsan-suite ThreadSanitizerSuite
Background fuzz-suite FuzzSuite
Background core-suite CoreSuite

Step "full build (g++, warnings as errors) and tests"
if ! Await ci-build; then
    Failed+=("the g++ build (above)")
    exit 1
fi
RunTests build/ci ctest-report --services -E '^DebianPackage$' --timeout 600 || Failed+=("tests")
NoteTests "tests" build/ci ctest-report
# No program links two versions of Qt.
while IFS= read -r Exe; do
    Linked=$(ldd "$Exe" 2>/dev/null || true)
    if grep -q 'libQt5' <<<"$Linked" && grep -q 'libQt6' <<<"$Linked"; then
        Failed+=("$Exe links both Qt 5 and Qt 6")
    fi
done < <(find build/ci -type f \( -executable \( -name '*Tests' -o -name Calendar -o -name yearcalendar-holidays -o -name yearcalendar-print \) \
    -o -name '*.so' \) -print)

Step "core without Qt, ran beside"
AwaitSuite core-suite "core tests"
NoteTests "core tests" build/core ctest-report

Step "sanitizer suite (clang, ASan + UBSan), ran beside"
AwaitSuite asan-suite "sanitizer tests"
NoteTests "sanitizer tests" build/asan ctest-report

Step "thread sanitizer suite, ran beside"
AwaitSuite tsan-suite "thread sanitizer tests"
NoteTests "thread sanitizer tests" build/tsan ctest-report

Step "package test, ran beside"
AwaitSuite package-test "package test"
NoteTests "package test" build/ci package-report

Step "fuzzing, ran beside"
AwaitSuite fuzz-suite "fuzzing"
