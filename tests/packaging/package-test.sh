#!/usr/bin/env bash
# Builds the Debian packages (packaging/build-deb.sh) twice, side by side from two folders of different
# depth, and checks them: the two builds are the same byte for byte, lintian finds no error and no
# warning, and, unpacked into a temporary root, the program's package holds the program, its desktop
# entry, icon, metainfo, samples, manual page and print support, and the holiday command's package the
# command and its manual page, each with stripped binaries and depending on what it needs (the program
# on Qt 6 only, the command on libical and the holiday library); the unpacked program starts (and
# prints, given an X server and a queue). Then the packages' own tests (debian/tests) run on this machine
# under autopkgtest, which installs the two packages (as root, or through sudo) to test them; the test
# purges them again if they were not installed before.
#   package-test.sh SOURCE-FOLDER
set -euo pipefail
Source=$1
for Tool in dpkg-buildpackage dh lintian autopkgtest; do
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
ProgramDeb=$(ls "$Work"/out-a/yearcalendar_*.deb)
CommandDeb=$(ls "$Work"/out-a/yearcalendar-holidays_*.deb)
echo "packages: $(basename "$ProgramDeb") $(basename "$CommandDeb")"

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
# Its caches go into the work folder, which is removed, rather than the system's temporary folder.
mkdir -p "$Work/tmp/lintian"
if TMPDIR=$Work/tmp/lintian lintian --fail-on error,warning --pedantic -I "$Work"/out-a/*.changes >"$Work/lintian.log" 2>&1; then
    echo "lintian: no error, no warning"
else
    echo "FAIL: lintian reports errors or warnings"
    Fail=1
fi
grep -v '^running with root privileges' "$Work/lintian.log" || true

# Each package unpacked on its own holds its own files; both unpacked into one root, they are the
# installed layout that the checks below run.
dpkg-deb -x "$ProgramDeb" "$Work/program"
dpkg-deb -x "$CommandDeb" "$Work/command"
dpkg-deb -x "$ProgramDeb" "$Work/root"
dpkg-deb -x "$CommandDeb" "$Work/root"
ProgramFiles=$(cd "$Work/program" && find . -type f | sort)
CommandFiles=$(cd "$Work/command" && find . -type f | sort)
echo "$(basename "$ProgramDeb"):"
echo "$ProgramFiles"
echo "$(basename "$CommandDeb"):"
echo "$CommandFiles"
for Want in ./usr/bin/yearcalendar \
            ./usr/share/applications/org.yearcalendar.Calendar.desktop \
            ./usr/share/metainfo/org.yearcalendar.Calendar.metainfo.xml \
            ./usr/share/icons/hicolor/32x32/apps/org.yearcalendar.Calendar.png \
            ./usr/share/yearcalendar/samples/kitten.bmp \
            ./usr/share/man/man1/yearcalendar.1.gz \
            ./usr/share/doc/yearcalendar/copyright \
            ./usr/share/doc/yearcalendar/changelog.gz; do
    Check grep -qx "$Want" <<<"$ProgramFiles"
done
Check grep -q '^./usr/share/yearcalendar/samples/hols20[0-9][0-9].txt$' <<<"$ProgramFiles"
for Want in ./usr/bin/yearcalendar-holidays \
            ./usr/share/man/man1/yearcalendar-holidays.1.gz \
            ./usr/share/doc/yearcalendar-holidays/copyright \
            ./usr/share/doc/yearcalendar-holidays/changelog.gz; do
    Check grep -qx "$Want" <<<"$CommandFiles"
done
# Nothing of the command's in the program's package.
Check test -z "$(grep 'yearcalendar-holidays' <<<"$ProgramFiles")"
# The debugging information went into the -dbgsym packages: every program and library here is stripped.
while IFS= read -r Elf; do
    if ! file -b "$Work/root/$Elf" | grep -q ', stripped$'; then
        echo "FAIL: $Elf is not stripped: $(file -b "$Work/root/$Elf")"
        Fail=1
    fi
done < <(cd "$Work/root" && find . -type f -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print)
Check test -f "$(ls "$Work"/out-a/yearcalendar-dbgsym_*.deb)"
Check test -f "$(ls "$Work"/out-a/yearcalendar-holidays-dbgsym_*.deb)"

# The print helper, where the program looks for it: its folder relative to the program's is written into
# the program.
Helper=$(grep '^./usr/lib/yearcalendar/yearcalendar-print$' <<<"$ProgramFiles" || true)
if [[ -z "$Helper" ]]; then
    echo "FAIL: no print helper in the program's package"
    Fail=1
else
    Check test -x "$Work/root/${Helper#./}"
    HelperDir=$(dirname "${Helper#./usr/}")
    Check grep -qx "../$HelperDir" <(strings "$Work/root/usr/bin/yearcalendar")
fi

# The program depends on Qt 6 and, through the print helper, which the program itself does not link,
# on the print libraries; it recommends the holiday command, whose package alone brings libical, the
# holiday library and the Qt 5 Core that library is built on.
ProgramDepends=$(dpkg-deb -f "$ProgramDeb" Depends)
CommandDepends=$(dpkg-deb -f "$CommandDeb" Depends)
echo "$(basename "$ProgramDeb") Depends: $ProgramDepends"
echo "$(basename "$ProgramDeb") Recommends: $(dpkg-deb -f "$ProgramDeb" Recommends)"
echo "$(basename "$CommandDeb") Depends: $CommandDepends"
for Want in fonts-liberation qt6-qpa-plugins libqt6widgets6 libqt6printsupport6 libcups2 libc6; do
    Check grep -q "$Want" <<<"$ProgramDepends"
done
for Unwanted in libqt5 libkf5holidays libical yearcalendar-holidays; do
    Check test -z "$(grep -o "$Unwanted[^,]*" <<<"$ProgramDepends")"
done
Check grep -qw yearcalendar-holidays <(dpkg-deb -f "$ProgramDeb" Recommends)
for Want in libical3 libkf5holidays5 libc6; do
    Check grep -q "$Want" <<<"$CommandDepends"
done
Check test -z "$(grep -o "libqt6[^,]*" <<<"$CommandDepends")"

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
# The packages' own tests (debian/tests), run the way Debian runs them, on this machine (autopkgtest's
# null testbed) from a copy of the sources git tracks. autopkgtest installs the two packages, and any
# of the tests' dependencies that is missing (scripts/install-deps.sh --test installs them beforehand),
# which takes root: as a user it runs through sudo, as the install script's apt-get does, without a
# password while sudo still holds the one given for the install, else asking on the terminal. The
# packages are purged again if they were not installed before.
Installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
AsRoot=()
NoRoot=""
if [[ $(id -u) -ne 0 ]]; then
    AutoPkgTest=$(command -v autopkgtest)
    if ! command -v sudo >/dev/null; then
        NoRoot="autopkgtest installs the packages it tests, which takes root, and sudo is not installed"
    elif sudo -n -l "$AutoPkgTest" >/dev/null 2>&1; then
        AsRoot=(sudo -n)
    elif (exec </dev/tty) 2>/dev/null && sudo -l "$AutoPkgTest" >/dev/null 2>&1 </dev/tty; then
        AsRoot=(sudo)
    else
        NoRoot="autopkgtest installs the packages it tests, which takes root, and sudo does not let this user run it"
    fi
fi
if [[ -n "$NoRoot" ]]; then
    echo "SKIP: the packages' own tests not run: $NoRoot"
    Skipped=1
else
    KeepInstalled=()
    for Name in yearcalendar yearcalendar-holidays; do
        Installed "$Name" && KeepInstalled+=("$Name")
    done
    mkdir -p "$Work/src"
    if git -C "$Source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        (cd "$Source" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$Work/src" --)
    else
        (cd "$Source" && tar --exclude=./build --exclude=./artifacts -cf - .) | tar -C "$Work/src" -xf -
    fi
    set +e
    "${AsRoot[@]}" autopkgtest --summary="$Work/autopkgtest.summary" "$ProgramDeb" "$CommandDeb" "$Work/src/" \
        -- null >"$Work/autopkgtest.log" 2>&1
    Status=$?
    set -e
    if ((${#KeepInstalled[@]} < 2)); then
        Purge=()
        for Name in yearcalendar yearcalendar-holidays; do
            [[ " ${KeepInstalled[*]} " == *" $Name "* ]] || Purge+=("$Name")
        done
        "${AsRoot[@]}" apt-get purge -y -qq "${Purge[@]}" >"$Work/purge.log" 2>&1 ||
            { echo "FAIL: the tested packages could not be purged again"; cat "$Work/purge.log"; Fail=1; }
    fi
    Summary=$(cat "$Work/autopkgtest.summary" 2>/dev/null || true)
    echo "the packages' own tests (autopkgtest, exit status $Status):"
    echo "$Summary"
    # autopkgtest: 0 every test passed, 2 some test skipped, everything else a failure.
    if [[ $Status -eq 2 ]] && ! grep -q ' FAIL' <<<"$Summary"; then
        echo "SKIP: some of the packages' own tests skipped: $(grep ' SKIP' <<<"$Summary" | tr -s ' ' | paste -sd ';')"
        Skipped=1
    elif [[ $Status -ne 0 ]] || ! grep -q ' PASS' <<<"$Summary"; then
        echo "FAIL: the packages' own tests failed; the end of autopkgtest's log:"
        tail -n 80 "$Work/autopkgtest.log"
        Fail=1
    fi
fi

# Everything else checked, something skipped: the test shows as skipped (status 77), not as passed.
if ((!Fail && Skipped)); then
    exit 77
fi
exit $Fail
