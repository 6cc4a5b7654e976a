// Four marks through a known quadrilateral: the built marvessa-lote places an artwork with four
// dots at known fractions of its surface, and each dot's centre in the output lies where the
// homography of the area's corners puts it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vips/vips8>

#include "engine/area.h"
#include "engine/colocacao/mapa_cantos.h"
#include "store/snapshot.h"

#ifndef _WIN32
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(QuatroMarcas, CentrosCaemOndeAHomografiaPoe) {
  ASSERT_EQ(VIPS_INIT("quatro_marcas_test"), 0);
  const fs::path raiz = fs::temp_directory_path() / ("marvessa_marcas_" + std::to_string(getpid()));
  fs::remove_all(raiz);
  fs::create_directories(raiz / "artes");
  fs::create_directories(raiz / "home");

  // The photo: plain white, 800 x 800. The artwork: 200 x 200, transparent, four black dots of
  // radius 4 centred at known fractions.
  const int LADO = 800, ARTE = 200;
  vips::VImage::black(LADO, LADO, vips::VImage::option()->set("bands", 3))
      .linear(1.0, 255.0)
      .cast(VIPS_FORMAT_UCHAR)
      .pngsave((raiz / "foto.png").string().c_str());
  const double marcas[4][2] = {{0.2, 0.2}, {0.8, 0.25}, {0.7, 0.8}, {0.3, 0.7}};
  {
    std::vector<std::uint8_t> px(ARTE * ARTE * 4, 0);
    for (const auto& m : marcas) {
      for (int y = 0; y < ARTE; ++y) {
        for (int x = 0; x < ARTE; ++x) {
          const double dx = x + 0.5 - m[0] * ARTE, dy = y + 0.5 - m[1] * ARTE;
          if (dx * dx + dy * dy <= 16) px[(y * ARTE + x) * 4 + 3] = 255;
        }
      }
    }
    vips::VImage::new_from_memory(px.data(), px.size(), ARTE, ARTE, 4, VIPS_FORMAT_UCHAR)
        .pngsave((raiz / "artes" / "marcas.png").string().c_str());
  }

  // The box fits the artwork exactly (400 x 400 pixels, width share 1), so a fraction of the
  // artwork is the same fraction of the box, which the corners then carry onto the photo.
  engine::Area area;
  area.nome = "Quadro";
  area.caminho = (raiz / "artes").string();
  area.x0 = 0.25, area.y0 = 0.25, area.x1 = 0.75, area.y1 = 0.75;
  area.larg = 1;
  area.cantos = engine::Cantos{{{0.15, 0.2}, {0.8, 0.1}, {0.85, 0.9}, {0.2, 0.75}}};
  models::Snapshot s;
  s.mockups = {(raiz / "foto.png").string()};
  s.saida = (raiz / "saida").string();
  s.areas = {area};
  std::ofstream(raiz / "modelo.json") << models::montar_snapshot(s).dump(2);

  const std::string comando = "HOME='" + (raiz / "home").string() + "' APPDATA='" +
                              (raiz / "home").string() + "' '" + MARVESSA_LOTE_EXE +
                              "' --arquivo '" + (raiz / "modelo.json").string() +
                              "' -f png > /dev/null 2>&1";
  ASSERT_EQ(std::system(comando.c_str()), 0);
  fs::path saida;
  for (const auto& e : fs::recursive_directory_iterator(raiz / "saida")) {
    if (e.is_regular_file()) saida = e.path();
  }
  ASSERT_FALSE(saida.empty());
  const vips::VImage img = vips::VImage::new_from_file(saida.string().c_str());
  ASSERT_EQ(img.width(), LADO);
  std::size_t tamanho = 0;
  auto* dados = static_cast<std::uint8_t*>(img.extract_band(0).write_to_memory(&tamanho));

  std::array<engine::PontoP, 4> q;
  for (int k = 0; k < 4; ++k) q[k] = {(*area.cantos)[k][0] * LADO, (*area.cantos)[k][1] * LADO};
  const auto h = engine::Homografia::do_quadrado(q);
  for (const auto& m : marcas) {
    const auto esperado = h.aplicar(m[0], m[1]);
    ASSERT_TRUE(esperado);
    // The dot's centre: the darkness-weighted mean of the pixels near where it should be.
    double sx = 0, sy = 0, sw = 0;
    for (int y = static_cast<int>(esperado->y) - 20; y <= esperado->y + 20; ++y) {
      for (int x = static_cast<int>(esperado->x) - 20; x <= esperado->x + 20; ++x) {
        const double w = 255 - dados[static_cast<std::size_t>(y) * LADO + x];
        sx += w * (x + 0.5), sy += w * (y + 0.5), sw += w;
      }
    }
    ASSERT_GT(sw, 0);
    const double dist = std::hypot(sx / sw - esperado->x, sy / sw - esperado->y);
    std::printf("marca (%.2f, %.2f): %.2f px do lugar\n", m[0], m[1], dist);
    EXPECT_LE(dist, 1.5) << m[0] << ", " << m[1];
  }
  g_free(dados);
  fs::remove_all(raiz);
}

}  // namespace

#endif  // _WIN32
