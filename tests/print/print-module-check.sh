#!/usr/bin/env bash
# The program maps no print library at start-up; its print support module brings them, and uses the
# program's own core rather than a copy of it.
#   print-module-check.sh PROGRAM MODULE
set -euo pipefail
Program=$1
Module=$2
Fail=0

ProgramLibraries=$(ldd "$Program")
for Library in libQt6PrintSupport libcups; do
    if grep -q "$Library" <<<"$ProgramLibraries"; then
        echo "FAIL: $Program links $Library"
        Fail=1
    fi
done
ModuleLibraries=$(ldd "$Module")
for Library in libQt6PrintSupport libcups; do
    if ! grep -q "$Library" <<<"$ModuleLibraries"; then
        echo "FAIL: $Module does not link $Library"
        Fail=1
    fi
done

# A symbol both define outright (code or data, not the weak copies of inline code and templates) would be
# a second copy of the program's code in the module, with state of its own; so would a GNU unique one
# (u: an inline variable, or a static inside inline code, included from the program's headers).
Defined() { nm -D --defined-only "$1" | awk '$2 ~ /^[TDBRu]$/ { print $3 }' | sort -u; }
# The standard library's own tables (std::, __gnu_cxx::, unique copies from its inline code) belong to
# no part of the program and are left aside.
Both=$(comm -12 <(Defined "$Program") <(Defined "$Module") | grep -v -x -e _edata -e _end -e __bss_start |
    c++filt | grep -v -E '^(guard variable for )?(std|__gnu_cxx)::' || true)
if [[ -n "$Both" ]]; then
    echo "FAIL: defined in both the program and the module:"
    head -20 <<<"$Both"
    Fail=1
fi
# The module is handed the printer it sets up: it reaches for none of the program's state.
Undefined=$(nm -D --undefined-only "$Module" | c++filt)
if Reached=$(grep -E ' ((Platform|Printer|PrinterIfMade)\(\)|ShowErrorBox\(|ShowNotice\()' <<<"$Undefined"); then
    echo "FAIL: $Module takes the program's state:"
    echo "$Reached"
    Fail=1
fi
exit $Fail
