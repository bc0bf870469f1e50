#!/usr/bin/env bash
# Checks an installed prefix (a `cmake --install` prefix, or usr/ of an unpacked .deb): the
# program, the program folder with the registry's schemas and the help, the desktop entry, the MIME type of
# project files, the icons and the AppStream metadata, which must pass their validators.
set -euo pipefail
PREFIX="$1"
fail() { echo "check_layout: $*" >&2; exit 1; }

[ -x "$PREFIX/bin/vemora" ] || fail "bin/vemora missing or not executable"
for f in \
  share/vemora/XSD/README.md \
  share/vemora/XSD/TP/XSDTP06/TP_v06.xsd \
  share/vemora/XSD/TP/XSDTP06/dAllDocuments_v05.xsd \
  share/vemora/Help/index.html \
  share/vemora/Help/koordinaty.html \
  share/applications/ru.vemora.Vemora.desktop \
  share/metainfo/ru.vemora.Vemora.metainfo.xml \
  share/mime/packages/vemora.xml \
  share/icons/hicolor/scalable/apps/vemora.svg \
  share/icons/hicolor/256x256/apps/vemora.png; do
  [ -f "$PREFIX/$f" ] || fail "$f missing"
done
[ -d "$PREFIX/share/vemora/Templates" ] || fail "share/vemora/Templates missing"
[ ! -e "$PREFIX/share/vemora/Templates/.gitkeep" ] || fail "a .gitkeep was installed"
xsd=$(find "$PREFIX/share/vemora/XSD" -name '*.xsd' | wc -l)
[ "$xsd" -ge 155 ] || fail "only $xsd schema files installed"
file "$PREFIX/share/icons/hicolor/256x256/apps/vemora.png" | grep -q '256 x 256' || fail "the PNG icon is not 256 px"

desktop-file-validate "$PREFIX/share/applications/ru.vemora.Vemora.desktop"
grep -q '^MimeType=application/x-vemora-project;$' "$PREFIX/share/applications/ru.vemora.Vemora.desktop" ||
  fail "the desktop entry does not open project files"
appstreamcli validate --no-net "$PREFIX/share/metainfo/ru.vemora.Vemora.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$PREFIX/share/metainfo/ru.vemora.Vemora.metainfo.xml"
xmllint --noout "$PREFIX/share/mime/packages/vemora.xml"
grep -q '<glob pattern="\*.tv3"/>' "$PREFIX/share/mime/packages/vemora.xml" || fail "no *.tv3 glob"
echo "check_layout: $PREFIX is complete"
