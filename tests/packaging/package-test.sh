#!/usr/bin/env bash
# Builds the Debian package from a configured build folder and checks it without installing it:
# unpacked into a temporary root, it holds the program, its desktop entry, icon, metainfo and samples,
# the holiday command and its manual page,
# depends on what it needs, and the unpacked program starts (and prints, given an X server and a queue).
set -euo pipefail
Build=$1
Work=$(mktemp -d)
trap 'rm -rf "$Work"' EXIT

cmake --build "$Build" --target Calendar CalendarPrint HolidaysTool HolidaysToolManPage >/dev/null
(cd "$Build" && cpack -G DEB -B "$Work/out" >"$Work/cpack.log" 2>&1) || { cat "$Work/cpack.log"; exit 1; }
Deb=$(ls "$Work"/out/*.deb)
echo "package: $(basename "$Deb")"

Fail=0
Skipped=0
Check() { if ! "$@"; then echo "FAIL: $*"; Fail=1; fi; }

dpkg-deb -x "$Deb" "$Work/root"
Files=$(cd "$Work/root" && find . -type f | sort)
echo "$Files"
for Want in ./usr/bin/yearcalendar \
            ./usr/share/applications/org.yearcalendar.Calendar.desktop \
            ./usr/share/metainfo/org.yearcalendar.Calendar.metainfo.xml \
            ./usr/share/icons/hicolor/32x32/apps/org.yearcalendar.Calendar.png \
            ./usr/share/yearcalendar/samples/kitten.bmp \
            ./usr/bin/yearcalendar-holidays \
            ./usr/share/man/man1/yearcalendar-holidays.1.gz; do
    Check grep -qx "$Want" <<<"$Files"
done
Check grep -q '^./usr/share/yearcalendar/samples/hols20[0-9][0-9].txt$' <<<"$Files"

# The print support module, where the program looks for it: its folder relative to the program's is
# written into the program.
Module=$(grep '^./usr/lib/\(.*/\)\?yearcalendar/calendar-print.so$' <<<"$Files" || true)
if [[ -z "$Module" ]]; then
    echo "FAIL: no print support module in the package"
    Fail=1
else
    ModuleDir=$(dirname "${Module#./usr/}")
    Check grep -qx "../$ModuleDir" <(strings "$Work/root/usr/bin/yearcalendar")
fi

Depends=$(dpkg-deb -f "$Deb" Depends)
echo "Depends: $Depends"
# The print libraries come through the module, which the program itself does not link.
# libical and the holiday library come through the holiday command.
for Want in fonts-liberation libqt6widgets6 libqt6printsupport6 libcups2 libc6 libical3 libkf5holidays5; do
    Check grep -q "$Want" <<<"$Depends"
done

# The unpacked holiday command finds every sample holiday file clean, and its manual page reads.
for Sample in "$Work"/root/usr/share/yearcalendar/samples/hols*.txt; do
    Check "$Work/root/usr/bin/yearcalendar-holidays" check "$Sample" >/dev/null
done
# Its regions come from the holiday library the package depends on.
Check grep -q '^de_de  ' <("$Work/root/usr/bin/yearcalendar-holidays" regions)
Check test -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$Work/root/usr/share/man/man1/yearcalendar-holidays.1.gz" 2>&1 >/dev/null)"

# The unpacked program starts in a folder of samples and draws its first calendar.
Run="$Work/run"
mkdir -p "$Run"
cp "$Work"/root/usr/share/yearcalendar/samples/* "$Run/"
set +e
(cd "$Run" && QT_QPA_PLATFORM=offscreen timeout -s TERM 3 "$Work/root/usr/bin/yearcalendar") >"$Work/run.log" 2>&1
Status=$?
set -e
# timeout's 124 means the program was still running its message loop: it started and stayed up.
if [[ $Status -ne 124 ]]; then
    echo "FAIL: the unpacked program ended with status $Status"
    cat "$Work/run.log"
    Fail=1
fi

# The unpacked program prints through the module it loads from its own place in the package, where an X
# server and the private queue are at hand (scripts/with-services.sh).
set +e
bash "$(dirname "${BASH_SOURCE[0]}")/../print/e2e-print.sh" "$Work/root/usr/bin/yearcalendar" >"$Work/print.log" 2>&1
Status=$?
set -e
case $Status in
    0) echo "the unpacked program printed" ;;
    77) echo "SKIP: the unpacked program's printing not checked: $(tail -n1 "$Work/print.log" | sed 's/^SKIP: //')"; Skipped=1 ;;
    *) echo "FAIL: the unpacked program did not print"; cat "$Work/print.log"; Fail=1 ;;
esac
# Everything else checked, printing skipped: the test shows as skipped (status 77), not as passed.
if ((!Fail && Skipped)); then
    exit 77
fi
exit $Fail
