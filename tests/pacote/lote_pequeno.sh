# Sourced by the package tests: a small batch in folders with accented names, for an installed
# marvessa-lote to run.
#
#   lote_pequeno PASTA CAMINHO
#
# makes PASTA/Fotos ção/foto é 1.jpg and 2, PASTA/Artes ü/arte ã 1.png and 2, and writes the model
# PASTA/modelo.json (two photos x two artworks, JPEG) that names them as CAMINHO prints each path
# (e.g. the same path, or the Windows spelling of it through Wine's Z: drive). Four outputs.
lote_pequeno() {  # folder path-maker
  local pasta=$1 caminho=$2 i
  mkdir -p "$pasta/Fotos ção" "$pasta/Artes ü"
  for i in 1 2; do
    convert -size 320x240 "gradient:#d8d0c0-#7a6a58" -quality 92 "$pasta/Fotos ção/foto é $i.jpg"
    convert -size 64x64 "xc:#2050a0" -fill "#f0c020" -draw "circle 32,32 32,$((8 * i))" \
      "PNG32:$pasta/Artes ü/arte ã $i.png"
  done
  local json_fotos="" f
  for f in "$pasta/Fotos ção"/*.jpg; do
    json_fotos+="${json_fotos:+, }\"$(_lote_json "$($caminho "$f")")\""
  done
  cat >"$pasta/modelo.json" <<JSON
{
  "mockups": [$json_fotos],
  "saida": "",
  "formato": "jpg",
  "qualidade": 90,
  "nomeacao": "Arte + numero (1, 2, 3)",
  "areas": [
    {"nome": "Estampa", "tipo": "arte", "caminho": "$(_lote_json "$($caminho "$pasta/Artes ü")")",
     "x0": 0.3, "y0": 0.25, "x1": 0.7, "y1": 0.75, "larg": 0.9, "ancora": "centro", "angulo": 0}
  ]
}
JSON
}

# A path inside a JSON string: backslashes doubled.
_lote_json() { sed 's/\\/\\\\/g' <<<"$1"; }

# How many JPEG files lie under a folder.
contar_jpeg() { find "$1" -name '*.jpg' | wc -l; }
