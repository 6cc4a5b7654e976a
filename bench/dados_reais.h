// Data that looks like a print shop's: camera-like garment photos with fine grain and weave, and
// designs of mixed proportions with transparent margins and soft shadows. Deterministic.
#pragma once

#include <algorithm>
#include <filesystem>
#include <vector>
#include <vips/vips8>

#include "bench/comum.h"
#include "engine/area.h"

namespace bench {

using vips::VImage;

// A portrait photo of a garment: lit backdrop, the garment's soft shape, a fine weave and camera
// grain that is not smoothed away (what makes JPEG work hard). With `com_alfa`, a PNG whose
// background around the garment is cut out (transparent), as a shop exports a clipped mockup.
inline void fazer_foto(const fs::path& arquivo, int n, int largura, int altura, bool com_alfa) {
  const VImage xy = VImage::xyz(largura, altura);
  const VImage x = xy[0] / largura;
  const VImage y = xy[1] / altura;
  const double tons[][3] = {{232, 230, 226}, {28, 30, 36},  {176, 28, 42},
                            {38, 58, 136},   {86, 118, 78}, {204, 182, 118}};
  const auto* t = tons[n % 6];
  const VImage luz = 0.72 + 0.38 * (1 - ((x - 0.48) * (x - 0.48) + (y - 0.4) * (y - 0.4)));
  // Body and sleeves; blurred so the folds and edges are soft, as in a photo.
  const VImage corpo = ((x - 0.5).abs() < 0.27) & (y > 0.16) & (y < 0.96);
  const VImage mangas = ((x - 0.5).abs() < 0.42) & (y > 0.18) & (y < 0.42);
  const VImage forma = (corpo | mangas).gaussblur(6);
  const VImage dobras = ((x * 2300 + y * 700).sin() * 0.04 + 1) * (forma / 255.0 * 0.22 + 0.78);
  // A weave of 3 px (the library's sin() takes degrees) and grain of about one pixel.
  const VImage trama = ((xy[0] * 120).sin() * (xy[1] * 120).sin()) * 5;
  const VImage g = grao(largura, altura, 200u + static_cast<unsigned>(n), 14.0) - 128;
  std::vector<VImage> bandas;
  for (int k = 0; k < 3; ++k) bandas.push_back(luz * dobras * t[k] + trama + g);
  const VImage rgb = srgb(VImage::bandjoin(bandas));
  if (!com_alfa) {
    rgb.jpegsave(arquivo.c_str(), VImage::option()->set("Q", 90));
    return;
  }
  srgb(VImage::bandjoin({rgb, forma.gaussblur(2)})).pngsave(arquivo.c_str());
}

// A design of largura x altura: a textured panel (a rectangle or an oval) with bars of saturated
// "lettering", a transparent margin around it and a soft drop shadow.
inline void fazer_design(const fs::path& arquivo, int n, int largura, int altura) {
  const VImage xy = VImage::xyz(largura, altura);
  const VImage x = xy[0];
  const VImage y = xy[1];
  const double margem = 0.08 * std::min(largura, altura);
  const double desvio = 0.03 * std::min(largura, altura);
  const double l = largura - 2 * margem - desvio;
  const double a = altura - 2 * margem - desvio;
  const VImage dx = (x - margem - l / 2) / (l / 2);
  const VImage dy = (y - margem - a / 2) / (a / 2);
  const VImage painel = n % 3 == 1 ? (dx * dx + dy * dy) < 1 : (dx.abs() < 1) & (dy.abs() < 1);
  const VImage alfa_painel = painel.gaussblur(1.2);
  const VImage sombra =
      painel.embed(static_cast<int>(desvio), static_cast<int>(desvio), largura, altura)
          .gaussblur(14) *
      0.45;
  const VImage alfa = (alfa_painel > sombra).ifthenelse(alfa_painel, sombra);
  const VImage letras = (((y / (31 + n % 7)).cast(VIPS_FORMAT_INT) % 3) == 0) &
                        (((x / (9 + n % 5)).cast(VIPS_FORMAT_INT) % 4) != 0) & (dy.abs() < 0.7);
  const VImage textura =
      grao(largura, altura, 3000u + static_cast<unsigned>(n), 30.0).gaussblur(1.5);
  const double cor[][3] = {{220, 40, 50}, {30, 90, 200}, {250, 200, 30}, {20, 150, 80}};
  const auto* c = cor[n % 4];
  std::vector<VImage> bandas;
  for (int k = 0; k < 3; ++k) {
    const VImage fundo = textura * 0.35 + c[k] * 0.65;
    bandas.push_back(painel.ifthenelse(letras.ifthenelse(255 - c[k], fundo), 0));
  }
  bandas.push_back(alfa);
  srgb(VImage::bandjoin(bandas)).pngsave(arquivo.c_str());
}

// Size of design n: around 1500 x 1500 in the proportions a shop receives (square, landscape,
// portrait, banners).
inline std::pair<int, int> tamanho_design(int n) {
  static const std::pair<int, int> tamanhos[] = {{1500, 1500}, {1800, 1250}, {1250, 1800},
                                                 {2000, 1100}, {1100, 2000}, {1600, 1400},
                                                 {1400, 1650}, {1700, 1300}};
  return tamanhos[n % 8];
}

// The areas of the representative model: a fixed logo and a large art area (60% x 44% of the photo,
// larg 0.9, turned 12.5 degrees, anchored at the centre) that the logo overlaps.
inline std::vector<engine::Area> areas_representativas(const std::string& logo,
                                                       const std::string& designs) {
  engine::Area marca;
  marca.nome = "Logo";
  marca.tipo = engine::TipoArea::fixo;
  marca.caminho = logo;
  marca.x0 = 0.58, marca.y0 = 0.2, marca.x1 = 0.78, marca.y1 = 0.34, marca.larg = 0.9;
  engine::Area estampa;
  estampa.nome = "Estampa";
  estampa.caminho = designs;
  estampa.x0 = 0.2, estampa.y0 = 0.26, estampa.x1 = 0.8, estampa.y1 = 0.7;
  estampa.larg = 0.9, estampa.angulo = 12.5, estampa.ancora = engine::Ancora::centro;
  return {marca, estampa};
}

}  // namespace bench
