#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it: lintian finds no error and no
# warning, its files are exactly what the install rules install (plus the ones a package must
# have), its version is the one the programs print, and its fields are set.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "package: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null) || fail "cpack -G DEB failed"
debs=("$work"/out/sautelon_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single sautelon_*.deb"
deb=${debs[0]}

# The name carries the version of the version block (which the companion prints) and the arch.
version=$("$build/tools/sautelon-tour" --version | awk '{ print $2 }')
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "sautelon_${version}_${arch}.deb" ] || fail "named $(basename "$deb"), not sautelon_${version}_${arch}.deb"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version is not $version"

for field in Maintainer Homepage Description; do
    [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "no $field field"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "Section is not games"
[ "$(dpkg-deb -f "$deb" Priority)" = optional ] || fail "Priority is not optional"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-liberation libcairo2 libx11-6 libc6; do
    [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done

# Exactly the files of a staged install as for /usr.
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
(cd "$work/stage" && find . -type f | sed 's:^\./::' | sort) >"$work/installed"
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$work/packaged"
diff -u "$work/installed" "$work/packaged" >&2 || fail "the package's files differ from the install rules'"
for file in usr/games/sautelon usr/games/sautelon-tour \
    usr/share/applications/sautelon.desktop \
    usr/share/metainfo/io.github.sautelon.Sautelon.metainfo.xml \
    usr/share/icons/hicolor/{16x16,32x32,48x48}/apps/sautelon.png \
    usr/share/man/man6/sautelon.6.gz usr/share/man/man6/sautelon-tour.6.gz \
    usr/share/bash-completion/completions/sautelon-tour \
    usr/share/doc/sautelon/copyright usr/share/doc/sautelon/changelog.gz; do
    grep -qx "$file" "$work/packaged" || fail "no $file"
done

# lintian: errors and warnings fail; informational tags are listed.
lintian --info --display-info "$deb" >"$work/lintian" 2>&1 || true
grep -E '^[EW]: ' "$work/lintian" >&2 && fail "lintian reports errors or warnings"
grep -E '^I: ' "$work/lintian" || true
echo "package: $(basename "$deb") checks out"
