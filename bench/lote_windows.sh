#!/usr/bin/env bash
# The batch command on bench_lote_real's representative data set: the Linux build's marvessa-lote
# against the Windows build's marvessa-lote.exe under Wine, in turns (Linux, Wine, Linux, Wine...)
# so that both meet the same load, best of N each, and their ratio. A benchmark, not a test.
#
#   bench/lote_windows.sh [PASTA_DE_DADOS] [RODADAS] [DESIGNS]
#
# PASTA_DE_DADOS: the "padrao" folder bench_lote_real makes (default bench-dados-real/padrao): 6 photos
# of 4000 x 5000 (the last a PNG cut out), 24 designs, a logo. The model is bench_lote_real's
# (bench/dados_reais.h, areas_representativas): the logo fixed, the art area turned 12.5 degrees,
# JPEG at quality 90; 144 outputs. RODADAS: runs of each build (default 3). DESIGNS: only the first
# that many designs (all photos), for a shorter run on a busy machine.
# Needs build/ (tools/compilar) and build-windows/Marvessa (tools/windows). Each run writes into an
# emptied folder under $TMPDIR; the load average before each run is printed beside its time.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
dados=$(cd "${1:-bench-dados-real/padrao}" && pwd)
rodadas=${2:-3}
designs=${3:-}
linux=${MARVESSA_BUILD:-$raiz/build}/src/cli/marvessa-lote
build_win=${MARVESSA_BUILD_WINDOWS:-$raiz/build-windows}
windows=$build_win/Marvessa/marvessa-lote.exe
cache=${MARVESSA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/marvessa-windows}
for p in "$linux" "$windows" "$dados/logo.png" "$dados/designs"; do
  [ -e "$p" ] || { echo "Falta $p" >&2; exit 1; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/lote-windows.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
if [ -n "$designs" ]; then
  mkdir -p "$tmp/dados/designs"
  ln -s "$dados"/foto-* "$dados/logo.png" "$tmp/dados/"
  ls "$dados/designs" | sort | head -n "$designs" | while read -r d; do
    ln -s "$dados/designs/$d" "$tmp/dados/designs/"
  done
  dados=$tmp/dados
fi

# One model file per system: Linux paths, and the same paths through Wine's Z: drive.
janela() { echo "Z:${1//\//\\}"; }
json() { sed 's/\\/\\\\/g' <<<"$1"; }
modelo() {  # path-maker output-file
  local mockups="" i
  for i in "$dados"/foto-*; do mockups+="${mockups:+, }\"$(json "$($1 "$i")")\""; done
  cat >"$2" <<JSON
{
  "mockups": [$mockups],
  "saida": "",
  "formato": "jpg",
  "qualidade": 90,
  "nomeacao": "Arte + numero (1, 2, 3)",
  "areas": [
    {"nome": "Logo", "tipo": "fixo", "caminho": "$(json "$($1 "$dados/logo.png")")", "x0": 0.58,
     "y0": 0.2, "x1": 0.78, "y1": 0.34, "larg": 0.9, "ancora": "topo", "angulo": 0},
    {"nome": "Estampa", "tipo": "arte", "caminho": "$(json "$($1 "$dados/designs")")", "x0": 0.2,
     "y0": 0.26, "x1": 0.8, "y1": 0.7, "larg": 0.9, "ancora": "centro", "angulo": 12.5}
  ]
}
JSON
}
mesmo() { echo "$1"; }
modelo mesmo "$tmp/modelo-linux.json"
modelo janela "$tmp/modelo-windows.json"

# Wine: the test runs' prefix (tools/testar-windows makes it), its server kept up between runs as a
# Windows machine keeps its system running.
export WINEPREFIX=$build_win/wine WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe,mscoree,mshtml="
wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || wine64=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine64" wineboot --init >/dev/null 2>&1 || true
  "$wineserver" -w || true
fi
cp -f "$cache/prefixo/wine/bcryptprimitives.dll" "$WINEPREFIX/drive_c/windows/system32/"
"$wineserver" -p </dev/null >/dev/null 2>&1 &
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$tmp"' EXIT
"$wine64" "$windows" --ajuda >/dev/null 2>&1 || true

# One run: prints its wall seconds; the command's own output goes to a log.
rodar() {  # nome command...
  local nome=$1 saida=$tmp/saida-$1 inicio fim
  shift
  rm -rf "$saida"
  inicio=$(date +%s.%N)
  "$@" -s "$(if [ "$nome" = wine ]; then janela "$saida"; else echo "$saida"; fi)" \
    >>"$tmp/$nome.log" 2>&1 || { echo "falhou ($nome):" >&2; tail -5 "$tmp/$nome.log" >&2; exit 1; }
  fim=$(date +%s.%N)
  local n
  n=$(find "$saida" -name '*.jpg' | wc -l)
  [ "$n" -eq "$esperadas" ] || { echo "$nome gravou $n imagens, nao $esperadas" >&2; exit 1; }
  echo "$fim - $inicio" | bc
}

esperadas=$(($(ls "$dados"/foto-* | wc -l) * $(ls "$dados/designs" | wc -l)))
echo "dados: $dados, $esperadas imagens ($(nproc) processadores)"
melhor_linux=
melhor_wine=
for ((r = 1; r <= rodadas; r++)); do
  for lado in linux wine; do
    carga=$(cut -d' ' -f1-3 /proc/loadavg)
    if [ $lado = linux ]; then
      t=$(rodar linux "$linux" --arquivo "$tmp/modelo-linux.json")
      [ -z "$melhor_linux" ] || (($(echo "$t < $melhor_linux" | bc))) && melhor_linux=$t
    else
      t=$(rodar wine "$wine64" "$windows" --arquivo "$(janela "$tmp/modelo-windows.json")")
      [ -z "$melhor_wine" ] || (($(echo "$t < $melhor_wine" | bc))) && melhor_wine=$t
    fi
    printf 'rodada %d %-5s %7.2f s   carga antes: %s\n' "$r" "$lado" "$t" "$carga"
  done
done
printf 'melhor de %d: linux %.2f s, wine %.2f s, razao %.3f\n' "$rodadas" "$melhor_linux" \
  "$melhor_wine" "$(echo "$melhor_wine / $melhor_linux" | bc -l)"
