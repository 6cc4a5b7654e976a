// The area record and the small operations on it: folder listing, logo choice, representative
// image.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/entrada/imagem.h"

namespace engine {

// Kind of an area. `outro` stands for any text this program does not know: such an area takes no
// part in a batch or a preflight, and the preview reads it like `arte`.
enum class TipoArea { fixo, arte, outro, texto };

// Vertical anchor of the placed image in its box; anything but `topo` centres it.
enum class Ancora { topo, centro, outra };

// Horizontal place of a text in its box.
enum class Alinhamento { esquerda, centro, direita };

// What a text area writes and how: its words come from a spreadsheet column, row by row.
struct TextoArea {
  std::string coluna;           // the spreadsheet column the text comes from
  std::string fonte;            // a font file (TTF/OTF) or a family name the system has
  std::string cor = "#000000";  // #rrggbb
  double contorno = 0;          // outline width as a share of the text's height; 0 for none
  std::string cor_contorno = "#ffffff";
  Alinhamento alinhamento = Alinhamento::centro;
  bool maiusculas = false;

  bool operator==(const TextoArea&) const = default;
};

// Per-mockup logos of a fixed area: mockup short name to logo path, in the order they were added.
using LogosPorMockup = std::vector<std::pair<std::string, std::string>>;

// Four [x, y] points in fractions of the base: top-left, top-right, bottom-right, bottom-left.
using Cantos = std::array<std::array<double, 2>, 4>;

// One placement on the mockups. The box edges are fractions of the base's width and height.
struct Area {
  std::string nome = "Area";
  TipoArea tipo = TipoArea::arte;
  std::optional<std::string> caminho;  // logo file (fixo) or art folder (arte); may be absent
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double larg = 0.95;  // share of the box width the placed image may take
  Ancora ancora = Ancora::topo;
  double angulo = 0;    // degrees, counter-clockwise on screen
  double realismo = 0;  // how much the artwork takes of the photo's folds and light, 0 to 1
  std::optional<LogosPorMockup> por_mockup;
  // Perspective (see mapa_cantos.h): the corners the box is seen on, which then hold the turn in
  // place of `angulo`, and the bend of a box wrapped round an upright cylinder, -1 to 1 (0 flat).
  std::optional<Cantos> cantos;
  double curvatura = 0;
  // A text area's words and looks (tipo texto only).
  std::optional<TextoArea> texto;
  // An art area in a batch with a spreadsheet: the column naming each row's artwork file in the
  // art folder.
  std::optional<std::string> coluna_arte;
  // On a layered mockup file: the smart object layer whose place, box and stack the area takes
  // (its own box and corners then serve only the photos that are not layered files).
  std::optional<std::string> camada_psd;
  // The record as the model file held it, kept by the store so that members this program does not
  // know and numbers nobody edited go back into the file as they came. Nothing else reads it.
  std::string origem;

  // `caminho`, or "" when absent.
  const std::string& fonte() const;

  bool operator==(const Area&) const = default;
};

// The order outputs draw `areas` in, as indices into it: fixed logos first, then artworks (with the
// kinds this program does not know, which the preview reads as artworks and a batch leaves out),
// then texts, each in list order. A design listed before a logo it overlaps is drawn over it. The
// batch and the preview both draw in this order.
std::vector<std::size_t> ordem_de_desenho(const std::vector<Area>& areas);

// Where an area falls on a base of largura x altura: box in whole pixels (width and height at least
// 1).
struct Caixa {
  int x0, y0, largura, altura;
};
// Throws std::runtime_error when an edge is not a finite number a base could hold.
Caixa caixa_da_area(const Area& area, int largura_base, int altura_base);

// Name endings (lower case) that make a file an image.
inline constexpr std::array<std::string_view, 4> EXT_IMG = {".jpg", ".jpeg", ".png", ".webp"};

// True when the lower-cased name ends in one of EXT_IMG.
bool eh_imagem(std::string_view nome);

// Images directly inside `pasta`, sorted by code point, names starting with "_" left out; empty
// when the folder is empty or missing. Throws std::filesystem::filesystem_error when it cannot be
// read.
std::vector<std::string> listar_imagens(const std::string& pasta);

// File name without folder ("camiseta.jpg").
std::string nome_arquivo(std::string_view caminho);

// File name without folder and last extension; leading dots do not start an extension.
std::string nome_curto(std::string_view caminho);

// The logo of a fixed area for one mockup: its per-mockup entry when set, else `caminho`, else "".
std::string _logo_para_mockup(const Area& area, std::string_view mockup_nome = {});

// The image that stands for an area on the preview, opened (header only); nothing when there is
// none. Throws when the chosen file cannot be opened or the folder cannot be listed.
std::optional<ImagemAberta> primeira_imagem(const Area& area, std::string_view mockup_nome = {});

}  // namespace engine
