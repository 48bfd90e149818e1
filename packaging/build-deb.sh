#!/usr/bin/env bash
# Builds the Debian package from the files git tracks (so nothing of build/ or a local edit outside
# git reaches it), in a folder of its own, with dpkg-buildpackage; the package, its -dbgsym package and
# the .changes and .buildinfo files land in OUT (build/deb by default).
#   packaging/build-deb.sh [OUT]
# Needs only what the program needs plus the packaging tools (scripts/install-deps.sh --package).
# Parallel jobs: DEB_BUILD_OPTIONS=parallel=N (all cores by default).
set -euo pipefail

Root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
Out=$(realpath -m "${1:-$Root/build/deb}")
Version=$(dpkg-parsechangelog -l "$Root/debian/changelog" -S Version)
Work=$(mktemp -d "${TMPDIR:-/tmp}/yearcalendar-deb.XXXXXX")
trap 'rm -rf "$Work"' EXIT

# dpkg-buildpackage writes its results into the parent of the source folder: the source goes one
# level down in the work folder.
Source="$Work/yearcalendar-$Version"
mkdir -p "$Source"
if git -C "$Root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$Root" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$Source" --)
else
    (cd "$Root" && tar --exclude=./build --exclude=./artifacts -cf - .) | tar -C "$Source" -xf -
fi

export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}"
(cd "$Source" && dpkg-buildpackage -b -us -uc) >"$Work/build.log" 2>&1 || {
    cat "$Work/build.log"
    echo "build-deb: dpkg-buildpackage failed; its log is above" >&2
    exit 1
}
mkdir -p "$Out"
find "$Work" -maxdepth 1 -type f \( -name '*.deb' -o -name '*.ddeb' -o -name '*.changes' -o -name '*.buildinfo' \) \
    -exec cp -t "$Out" {} +
cp "$Work/build.log" "$Out/build.log"
ls "$Out"/*.deb
