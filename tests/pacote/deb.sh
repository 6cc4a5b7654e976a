#!/usr/bin/env bash
# The Debian package, made from a built folder and checked without installing it: its contents and
# dependencies, its marvessa-lote (unpacked with dpkg-deb -x into a temporary root) running a small
# batch into a folder with accented names, and lintian.
#
#   tests/pacote/deb.sh BUILD_FOLDER
set -euo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
. "$aqui/lote_pequeno.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/pacote-deb.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
falhou() { echo "FALHOU: $*" >&2; exit 1; }

versao=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
cpack -G DEB -B "$tmp/cpack" --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log" >&2; falhou "cpack"; }
deb=$tmp/cpack/marvessa_${versao}_amd64.deb
[ -f "$deb" ] || falhou "sem $deb: $(ls "$tmp/cpack")"
echo "pacote: $(basename "$deb") ($(du -h "$deb" | cut -f1))"

# What a user's system gets: the programs, the menu entry, the icons, the documents.
conteudo=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/marvessa ./usr/bin/marvessa-lote ./usr/share/applications/marvessa.desktop \
  ./usr/share/icons/hicolor/48x48/apps/marvessa.png ./usr/share/icons/hicolor/256x256/apps/marvessa.png \
  ./usr/share/doc/marvessa/copyright ./usr/share/doc/marvessa/changelog.gz \
  ./usr/share/man/man1/marvessa-lote.1.gz; do
  grep -qxF "$f" <<<"$conteudo" || falhou "falta $f no pacote"
done
# Dependencies read from the binaries, not written by hand.
depende=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depende"
for lib in libvips42 libtk8.6 libtcl8.6 libjpeg62-turbo libpng16-16 libc6; do
  grep -q "$lib" <<<"$depende" || falhou "Depends sem $lib"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$versao" ] || falhou "versao do pacote"

# Its batch command from a temporary root, with a home of its own (the data folder lands there).
dpkg-deb -x "$deb" "$tmp/raiz"
lote=$tmp/raiz/usr/bin/marvessa-lote
mkdir -p "$tmp/home"
[ "$(HOME=$tmp/home "$lote" --versao)" = "marvessa-lote (Marvessa) $versao" ] ||
  falhou "--versao: $(HOME=$tmp/home "$lote" --versao)"
mesmo() { echo "$1"; }
lote_pequeno "$tmp/lote" mesmo
saida="$tmp/lote/Saída ção/mockups é"
HOME=$tmp/home "$lote" --arquivo "$tmp/lote/modelo.json" -s "$saida" >"$tmp/lote.log" 2>&1 ||
  { cat "$tmp/lote.log" >&2; falhou "o lote do pacote"; }
[ "$(contar_jpeg "$saida")" -eq 4 ] || { cat "$tmp/lote.log" >&2; falhou "imagens: $(contar_jpeg "$saida")"; }
echo "lote: 4 imagens em '$saida'"

# lintian: an error or a warning fails the test (the info-level tags left are explained in the
# README's Linux section).
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" ||
    falhou "lintian"
  echo "lintian: sem erros nem avisos"
else
  falhou "lintian nao instalado (tools/dependencias instala)"
fi
