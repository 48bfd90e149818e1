#!/usr/bin/env bash
# The program maps no print library at start-up; its print support plugin brings them. The plugin is whole
# on its own: it exports nothing but Qt's plugin entry points, so no copy of the core inside it can stand
# in for the program's, and the program exports no code for it to bind to.
#   print-plugin-check.sh PROGRAM PLUGIN
set -euo pipefail
Program=$1
Plugin=$2
Fail=0

ProgramLibraries=$(ldd "$Program")
for Library in libQt6PrintSupport libcups; do
    if grep -q "$Library" <<<"$ProgramLibraries"; then
        echo "FAIL: $Program links $Library"
        Fail=1
    fi
done
PluginLibraries=$(ldd "$Plugin")
for Library in libQt6PrintSupport libcups; do
    if ! grep -q "$Library" <<<"$PluginLibraries"; then
        echo "FAIL: $Plugin does not link $Library"
        Fail=1
    fi
done

# Code and data each defines for others to use (the linker's own markers aside).
Exported() { nm -D --defined-only "$1" | awk '$2 ~ /^[TDBRuVW]$/ { print $3 }' |
    grep -v -x -e _edata -e _end -e __bss_start -e _IO_stdin_used -e _init -e _fini || true; }
# Type identities and the standard library's inline code may be shared (a sanitizer build exports the
# type information of the plugin's own source); code and data of the program's may not.
Extra=$(Exported "$Plugin" | grep -v -E '^qt_plugin_(instance|query_metadata(_v2)?)$' | c++filt |
    grep -v -E '^typeinfo (name )?for |^(guard variable for )?(std|__gnu_cxx)::' || true)
if [[ -n "$Extra" ]]; then
    echo "FAIL: $Plugin exports more than Qt's plugin entry points:"
    head -20 <<<"$Extra"
    Fail=1
fi
# The program exports what a library it loads defines too (inline code of the standard library's and
# Qt's, a sanitizer's runtime), so that one copy serves both; nothing else.
Provided=$(ldd "$Program" | awk '/=> \// { print $3 }' | xargs nm -D --defined-only | awk '{ sub(/@.*/, "", $3); print $3 }' | sort -u)
Extra=$(comm -23 <(Exported "$Program" | grep '^_Z' | sort -u) <(echo "$Provided") | c++filt)
if [[ -n "$Extra" ]]; then
    echo "FAIL: $Program exports its own symbols:"
    head -20 <<<"$Extra"
    Fail=1
fi
exit $Fail
