#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# cpack builds the Debian package from the build tree: it holds exactly the
# files an installation needs, depends on the libraries dpkg-shlibdeps found,
# and lintian reports no error.
# Usage: check_debian_package.sh BUILD_DIR VERSION
set -eu
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb="$work/tessaret_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "no $deb"; ls "$work"; exit 1; }

dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort >"$work/files"
sort >"$work/expected" <<'LIST'
./usr/bin/tessaret
./usr/bin/tessaret-cli
./usr/libexec/tessaret/tessaret-cli-pdf
./usr/share/applications/io.github.tessaret.Tessaret.desktop
./usr/share/bash-completion/completions/tessaret-cli
./usr/share/doc/tessaret/changelog.gz
./usr/share/doc/tessaret/copyright
./usr/share/icons/hicolor/scalable/apps/tessaret.svg
./usr/share/man/man1/tessaret-cli.1.gz
./usr/share/man/man1/tessaret.1.gz
./usr/share/metainfo/io.github.tessaret.Tessaret.metainfo.xml
./usr/share/tessaret/EXAMPLES DATA/IRELAND.ZIP
./usr/share/tessaret/EXAMPLES DATA/README.md
LIST
diff -u "$work/expected" "$work/files"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6widgets6 libqt6charts6 libzip4 libfmt9; do
  case "$depends" in
    *"$library"*) ;;
    *) echo "Depends lacks $library: $depends"; exit 1 ;;
  esac
done
lintian --fail-on error "$deb"
