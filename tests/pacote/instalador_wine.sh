#!/usr/bin/env bash
# The Windows installer under Wine, in a throwaway prefix, as a user meets it: an older version
# installed silently and a model saved; the new version silently over it (replaced in place, the
# model kept); the shortcuts' targets; the installed marvessa-lote.exe running that model into a
# folder with accented names; the installed marvessa.exe showing its window (a screenshot), and the
# installer refusing to replace it while it runs; the silent uninstall leaving no program file,
# shortcut or registry entry, and the model where it was.
#
#   tests/pacote/instalador_wine.sh INSTALADOR INSTALADOR_ANTIGO VERSAO [SCREENSHOT.png]
#
# INSTALADOR_ANTIGO: an older version's installer whose folder holds one more file, sobra-antiga.txt
# (tools/testar-windows makes it). Needs an X display (tools/testar-windows runs under Xvfb).
set -euo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
. "$aqui/lote_pequeno.sh"
novo=$(realpath "$1")
antigo=$(realpath "$2")
versao=$3
foto=${4:-}
cache=${MARVESSA_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/marvessa-windows}
falhou() { echo "FALHOU: $*" >&2; exit 1; }
inicio=$(date +%s)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/instalador-wine.XXXXXX")
# A home of its own too: a new prefix links its Desktop and Documents to the home's.
export WINEPREFIX=$tmp/wine HOME=$tmp/home WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="winemenubuilder.exe,mscoree,mshtml="
mkdir -p "$HOME"
wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || wine64=$(command -v wine64 || command -v wine)
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
janela_pid=
terminar() {
  [ -n "$janela_pid" ] && kill "$janela_pid" 2>/dev/null
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$tmp"
}
trap terminar EXIT
# Until every process of the prefix has ended (a crash would wait for a debugger: not for long).
esperar_wine() { timeout 180 "$wineserver" -w || falhou "os processos do Wine nao terminaram"; }

echo "Criando um prefixo do Wine descartavel"
"$wine64" wineboot --init >/dev/null 2>&1 || true
esperar_wine
# Wine 8.0 lacks ProcessPrng, which the libvips DLL imports: the stand-in goes into this prefix.
cp -f "$cache/prefixo/wine/bcryptprimitives.dll" "$WINEPREFIX/drive_c/windows/system32/"

usuario=$WINEPREFIX/drive_c/users/$(id -un)
instalado=$usuario/AppData/Local/Programs/Marvessa
dados=$usuario/AppData/Roaming/Marvessa
chave='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Marvessa'
janela() { echo "Z:${1//\//\\}"; }
rodar() { timeout 300 "$wine64" "$@" 2>/dev/null | tr -d '\r'; }
valor_registro() { rodar reg query "$chave" /v "$1" | awk -v n="$1" '$1 == n { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'; }
# The Start menu's and the desktop's (in a new prefix the desktop is the home folder).
lnks=("$usuario/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Marvessa.lnk"
  "$usuario/Desktop/Marvessa.lnk")
atalhos() { local l; for l in "${lnks[@]}"; do [ -e "$l" ] && echo "$l"; done; true; }

# --- the older version, and a model saved with it ---------------------------------------------
codigo=0
timeout 300 "$wine64" "$antigo" /S || codigo=$?
esperar_wine
[ $codigo -eq 0 ] || falhou "instalar a versao antiga: codigo $codigo"
[ -f "$instalado/sobra-antiga.txt" ] || falhou "a versao antiga nao foi instalada em $instalado"
antiga=$(valor_registro DisplayVersion)
[ -n "$antiga" ] && [ "$antiga" != "$versao" ] || falhou "versao antiga no registro: '$antiga'"

lote_pequeno "$tmp/lote" janela
mkdir -p "$dados"
nome_modelo="Camisetas São João"
{
  printf '{\n  "modelos": {\n    "%s": ' "$nome_modelo"
  cat "$tmp/lote/modelo.json"
  printf '  },\n  "ultimo": "%s"\n}\n' "$nome_modelo"
} >"$dados/modelos.json"
cp "$dados/modelos.json" "$tmp/modelos-salvos.json"
rodar "$instalado/marvessa-lote.exe" --listar | grep -qF "$nome_modelo" ||
  falhou "a versao antiga nao lista o modelo salvo"

# --- the new version over it -------------------------------------------------------------------
codigo=0
timeout 300 "$wine64" "$novo" /S || codigo=$?
esperar_wine
[ $codigo -eq 0 ] || falhou "instalar por cima: codigo $codigo"
[ "$(valor_registro DisplayVersion)" = "$versao" ] || falhou "versao no registro: $(valor_registro DisplayVersion)"
[ ! -e "$instalado/sobra-antiga.txt" ] || falhou "um arquivo da versao antiga ficou"
cmp -s "$dados/modelos.json" "$tmp/modelos-salvos.json" || falhou "a atualizacao mexeu no modelo salvo"
echo "atualizacao $antiga -> $versao: programa trocado, modelo intacto"

# The list of installed programs: name, publisher, icon, size, the silent uninstaller.
[ "$(valor_registro DisplayName)" = Marvessa ] || falhou "DisplayName"
[ "$(valor_registro Publisher)" = Marvessa ] || falhou "Publisher"
[[ "$(valor_registro DisplayIcon)" == *marvessa.exe* ]] || falhou "DisplayIcon"
[[ "$(valor_registro QuietUninstallString)" == *desinstalar.exe*/S ]] || falhou "QuietUninstallString"
tamanho=$(valor_registro EstimatedSize)
((tamanho > 10000)) || falhou "EstimatedSize: $tamanho"

# Shortcuts: the Start menu's and the desktop's (both ticked in a silent install), each pointing
# at the installed program.
for lnk in "${lnks[@]}"; do
  [ -f "$lnk" ] || falhou "sem o atalho $lnk"
  alvo=$({ strings -a "$lnk"; strings -a -el "$lnk"; } | grep -o -i -m1 '[A-Z]:\\.*marvessa\.exe' || true)
  [ -n "$alvo" ] || falhou "$lnk: sem caminho do programa"
  [ -f "$(rodar winepath -u "$alvo")" ] || falhou "$lnk aponta para $alvo, que nao existe"
done
echo "atalhos: ${#lnks[@]}, com o programa instalado como alvo"

# --- the installed programs --------------------------------------------------------------------
[ "$(rodar "$instalado/marvessa-lote.exe" --versao)" = "marvessa-lote (Marvessa) $versao" ] ||
  falhou "--versao: $(rodar "$instalado/marvessa-lote.exe" --versao)"
saida="$usuario/Área de Trabalho/saída ç"
codigo=0
timeout 300 "$wine64" "$instalado/marvessa-lote.exe" "$nome_modelo" -s "$(rodar winepath -w "$saida")" \
  >"$tmp/lote.log" 2>&1 || codigo=$?
[ $codigo -eq 0 ] || { cat "$tmp/lote.log" >&2; falhou "o lote: codigo $codigo"; }
[ "$(contar_jpeg "$saida")" -eq 4 ] || { cat "$tmp/lote.log" >&2; falhou "imagens: $(contar_jpeg "$saida")"; }
echo "lote: 4 imagens em '$(rodar winepath -w "$saida")'"

"$wine64" "$instalado/marvessa.exe" >/dev/null 2>&1 &
janela_pid=$!
id_janela=
for _ in $(seq 120); do
  id_janela=$(xdotool search --onlyvisible --name '^Marvessa' 2>/dev/null | head -n1 || true)
  [ -n "$id_janela" ] && break
  kill -0 "$janela_pid" 2>/dev/null || falhou "marvessa.exe terminou sem abrir a janela"
  sleep 1
done
[ -n "$id_janela" ] || falhou "marvessa.exe nao mostrou a janela em 120 s"
sleep 3  # the first drawing
if [ -n "$foto" ]; then
  import -window root "$foto"
  echo "janela: $(xdotool getwindowname "$id_janela"), screenshot em $foto"
fi
# The installer asks to close the program; silent, it gives up and leaves it as it was.
codigo=0
timeout 300 "$wine64" "$novo" /S || codigo=$?
[ $codigo -eq 2 ] || falhou "o instalador com o programa aberto: codigo $codigo (esperado 2)"
[ -f "$instalado/marvessa.exe" ] || falhou "o instalador com o programa aberto apagou o programa"
kill "$janela_pid" 2>/dev/null || true
wait "$janela_pid" 2>/dev/null || true
janela_pid=
esperar_wine
echo "com o programa aberto o instalador recusa (codigo 2)"

# --- the silent uninstall ----------------------------------------------------------------------
codigo=0
timeout 300 "$wine64" "$instalado/desinstalar.exe" /S || codigo=$?
esperar_wine  # the uninstaller runs from a copy in the temporary folder
[ $codigo -eq 0 ] || falhou "desinstalar: codigo $codigo"
[ ! -e "$instalado" ] || falhou "sobrou na pasta do programa: $(ls -A "$instalado")"
[ -z "$(atalhos)" ] || falhou "sobraram atalhos: $(atalhos)"
! timeout 300 "$wine64" reg query "$chave" >/dev/null 2>&1 || falhou "sobrou a entrada do registro"
cmp -s "$dados/modelos.json" "$tmp/modelos-salvos.json" || falhou "a remocao mexeu no modelo salvo"
echo "remocao: sem arquivo do programa, atalho ou registro; o modelo salvo ficou"
echo "instalador testado em $(($(date +%s) - inicio)) s"
