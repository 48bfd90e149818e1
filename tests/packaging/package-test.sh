#!/usr/bin/env bash
# Builds the Debian package (packaging/build-deb.sh) twice, side by side from two folders of different
# depth, and checks it without installing it: the two builds are the same byte for byte, lintian finds
# no error and no warning, and, unpacked into a temporary root, it holds the program, its desktop entry,
# icon, metainfo and samples, the holiday command, both manual pages and stripped binaries,
# depends on what it needs, and the unpacked program starts (and prints, given an X server and a queue).
#   package-test.sh SOURCE-FOLDER
set -euo pipefail
Source=$1
for Tool in dpkg-buildpackage dh lintian; do
    if ! command -v "$Tool" >/dev/null; then
        echo "SKIP: $Tool is not installed (scripts/install-deps.sh --package installs the packaging tools)"
        exit 77
    fi
done
Work=$(mktemp -d)
trap 'rm -rf "$Work"' EXIT

Jobs=$(( ($(nproc) + 1) / 2 ))
mkdir -p "$Work/tmp/a" "$Work/tmp/b/deeper/still"
Builders=()
for Build in a b; do
    Folder=$Work/tmp/a
    [[ $Build == b ]] && Folder=$Work/tmp/b/deeper/still
    TMPDIR=$Folder DEB_BUILD_OPTIONS="parallel=$Jobs" "$Source/packaging/build-deb.sh" "$Work/out-$Build" \
        >"$Work/build-$Build.log" 2>&1 &
    Builders+=($!)
done
BuildFailed=0
for Builder in "${Builders[@]}"; do
    wait "$Builder" || BuildFailed=1
done
if ((BuildFailed)); then
    tail -n 60 "$Work"/build-*.log
    echo "FAIL: the package did not build"
    exit 1
fi
Deb=$(ls "$Work"/out-a/yearcalendar_*.deb)
echo "package: $(basename "$Deb")"

Fail=0
Skipped=0
Check() { if ! "$@"; then echo "FAIL: $*"; Fail=1; fi; }

# Two builds from different folders give the same packages: no path, time or order of the build
# reaches them.
for Built in "$Work"/out-a/*.deb; do
    if ! cmp -s "$Built" "$Work/out-b/$(basename "$Built")"; then
        echo "FAIL: $(basename "$Built") differs between two builds from different folders"
        Fail=1
    fi
done

# Debian's own checker: no error and no warning. Pedantic and informational tags are shown; the ones
# that stay are overridden in debian/ with the reason, and explained in the README.
if lintian --fail-on error,warning --pedantic -I "$Work"/out-a/*.changes >"$Work/lintian.log" 2>&1; then
    echo "lintian: no error, no warning"
else
    echo "FAIL: lintian reports errors or warnings"
    Fail=1
fi
grep -v '^running with root privileges' "$Work/lintian.log" || true

dpkg-deb -x "$Deb" "$Work/root"
Files=$(cd "$Work/root" && find . -type f | sort)
echo "$Files"
for Want in ./usr/bin/yearcalendar \
            ./usr/share/applications/org.yearcalendar.Calendar.desktop \
            ./usr/share/metainfo/org.yearcalendar.Calendar.metainfo.xml \
            ./usr/share/icons/hicolor/32x32/apps/org.yearcalendar.Calendar.png \
            ./usr/share/yearcalendar/samples/kitten.bmp \
            ./usr/bin/yearcalendar-holidays \
            ./usr/share/man/man1/yearcalendar-holidays.1.gz \
            ./usr/share/man/man1/yearcalendar.1.gz \
            ./usr/share/doc/yearcalendar/copyright \
            ./usr/share/doc/yearcalendar/changelog.gz; do
    Check grep -qx "$Want" <<<"$Files"
done
Check grep -q '^./usr/share/yearcalendar/samples/hols20[0-9][0-9].txt$' <<<"$Files"
# The debugging information went into the -dbgsym package: every program and library here is stripped.
while IFS= read -r Elf; do
    if ! file -b "$Work/root/$Elf" | grep -q ', stripped$'; then
        echo "FAIL: $Elf is not stripped: $(file -b "$Work/root/$Elf")"
        Fail=1
    fi
done < <(cd "$Work/root" && find . -type f -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print)
Check test -f "$(ls "$Work"/out-a/yearcalendar-dbgsym_*.deb)"

# The print helper, where the program looks for it: its folder relative to the program's is written into
# the program.
Helper=$(grep '^./usr/lib/yearcalendar/yearcalendar-print$' <<<"$Files" || true)
if [[ -z "$Helper" ]]; then
    echo "FAIL: no print helper in the package"
    Fail=1
else
    Check test -x "$Work/root/${Helper#./}"
    HelperDir=$(dirname "${Helper#./usr/}")
    Check grep -qx "../$HelperDir" <(strings "$Work/root/usr/bin/yearcalendar")
fi

Depends=$(dpkg-deb -f "$Deb" Depends)
echo "Depends: $Depends"
# The print libraries come through the print helper, which the program itself does not link.
# libical and the holiday library come through the holiday command.
for Want in fonts-liberation libqt6widgets6 libqt6printsupport6 libcups2 libc6 libical3 libkf5holidays5; do
    Check grep -q "$Want" <<<"$Depends"
done

# The unpacked holiday command finds every sample holiday file clean, and both manual pages read.
for Sample in "$Work"/root/usr/share/yearcalendar/samples/hols*.txt; do
    Check "$Work/root/usr/bin/yearcalendar-holidays" check "$Sample" >/dev/null
done
# Its regions come from the holiday library the package depends on.
Check grep -q '^de_de  ' <("$Work/root/usr/bin/yearcalendar-holidays" regions)
for Page in yearcalendar yearcalendar-holidays; do
    Check test -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$Work/root/usr/share/man/man1/$Page.1.gz" 2>&1 >/dev/null)"
done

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

# The unpacked program prints through the print helper it starts from its own place in the package, on an X
# server and a private queue of this test's own (scripts/with-services.sh), so that it shares neither
# with the other tests.
set +e
"$Source/scripts/with-services.sh" bash "$Source/tests/print/e2e-print.sh" "$Work/root/usr/bin/yearcalendar" \
    >"$Work/print.log" 2>&1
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
