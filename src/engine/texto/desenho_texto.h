// Text areas drawn: a row's words rendered with a font, fitted to the area's box, outlined and
// aligned, ready to be placed like an artwork.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vips/vips8>

#include "engine/area.h"
#include "engine/colocacao/encaixe.h"

namespace engine {

// The words a text area shows for a spreadsheet cell: the cell, in upper case when the area asks.
std::string texto_da_celula(const TextoArea& t, std::string_view celula);

// True when `fonte` names a font file rather than a family.
bool eh_arquivo_de_fonte(std::string_view fonte);

// The family a text area's font resolves to on this system: the family inside the font file, or
// the installed family that best matches the name (the same choice the renderer makes, so a
// missing family shows here as its replacement). Throws plataforma::ErroFalha (fonte_ilegivel) for
// a font file that cannot be read.
std::string familia_da_fonte(const TextoArea& t);

// The characters of `texto` that no font of the system draws for `area` (the area's font, then
// every installed font, as the renderer falls back), each once, as UTF-8: what would come out as
// boxes. Blanks and marks that draw nothing are not asked about. "" when all can be drawn, and on
// a system where this is not known. Runs on a pool worker.
std::string caracteres_sem_fonte(const Area& area, std::string_view texto);

// `texto` drawn for `area` on a base of largura_base x altura_base: an RGBA image as wide as the
// area's share of its box (larg) and no taller than the box, the text at the largest size that
// fits both, aligned left, centre or right inside it, with its outline when asked. Placing it
// with `colocar` keeps its size, so the text lands in the box at the size it was drawn. Nothing for
// an empty text. Runs on a pool worker, and on the UI thread for the preview.
std::optional<vips::VImage> desenhar_texto(const Area& area, std::string_view texto,
                                           int largura_base, int altura_base);

// `texto` drawn for `area` and placed on a base of largura_base x altura_base: what a batch puts
// on an output for a row's words, and the preview for the row shown. Nothing for an empty text.
// Runs on a pool worker, and on the UI thread for the preview.
std::optional<Colocado> colocar_texto(const Area& area, std::string_view texto, int largura_base,
                                      int altura_base);

}  // namespace engine
