#!/usr/bin/env bash
# Start-up of the Windows build's window under Wine: from launching marvessa.exe to its main window
# being mapped on a private X server (Xvfb), with a throwaway data folder. Wine's server is started
# first and kept up between runs, as a Windows machine keeps its system running. A benchmark, not a
# test.
#
#   bench/inicio_windows.sh [RODADAS]
#
# Needs build-windows/Marvessa (tools/windows) and its Wine prefix (tools/testar-windows makes it);
# the program keeps its data in that prefix's application data folder.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
rodadas=${1:-3}
build=${MARVESSA_BUILD_WINDOWS:-$raiz/build-windows}
programa=$build/Marvessa/marvessa.exe
[ -x "$programa" ] || { echo "Falta $programa (tools/windows)" >&2; exit 1; }

export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe,mscoree,mshtml="
wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || wine64=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
[ -f "$WINEPREFIX/system.reg" ] || { echo "Falta o prefixo $WINEPREFIX (tools/testar-windows)" >&2; exit 1; }

tela=:$((90 + RANDOM % 100))
Xvfb "$tela" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap '"$wineserver" -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$tela
sleep 1
"$wineserver" -p </dev/null >/dev/null 2>&1 &
"$wine64" "$build/Marvessa/marvessa-lote.exe" --ajuda >/dev/null 2>&1 || true

for ((r = 1; r <= rodadas; r++)); do
  carga=$(cut -d' ' -f1-3 /proc/loadavg)
  inicio=$(date +%s.%N)
  "$wine64" "$programa" >/dev/null 2>&1 &
  pid=$!
  ate=$((SECONDS + 60))
  until xdotool search --onlyvisible --name '^Marvessa' >/dev/null 2>&1; do
    ((SECONDS < ate)) || { echo "rodada $r: nenhuma janela em 60 s" >&2; exit 1; }
    sleep 0.05
  done
  fim=$(date +%s.%N)
  printf 'rodada %d: %.2f s ate a janela   carga antes: %s\n' "$r" "$(echo "$fim - $inicio" | bc)" "$carga"
  kill "$pid" 2>/dev/null || true
  "$wine64" taskkill /f /im marvessa.exe >/dev/null 2>&1 || true
  wait "$pid" 2>/dev/null || true
done
