// The perspective mapping (corners, bend, inverse), the corner check, and the placement through it
// against a 4 x 4 supersampled reference and against the turned placement.
#include "engine/colocacao/mapa_cantos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "engine/colocacao/colocacao_cantos.h"
#include "engine/colocacao/encaixe.h"
#include "tests/engine/fixtures.h"

namespace {

using engine::Area;
using engine::Cantos;
using engine::Mapeamento;
using engine::PontoP;

Area area_em(double x0, double y0, double x1, double y1, std::optional<Cantos> cantos,
             double curvatura, double angulo = 0, engine::Ancora ancora = engine::Ancora::centro) {
  Area a = teste::nova_area(engine::TipoArea::arte, "", x0, y0, x1, y1, 0.95, angulo, ancora);
  a.cantos = cantos;
  a.curvatura = curvatura;
  return a;
}

const Cantos LEVE{{{0.22, 0.18}, {0.78, 0.22}, {0.8, 0.8}, {0.2, 0.84}}};
const Cantos FORTE{{{0.1, 0.1}, {0.85, 0.35}, {0.85, 0.62}, {0.1, 0.9}}};

TEST(Perspectiva, CantosDaCaixaCaemNosCantosDados) {
  const Cantos quads[] = {LEVE, FORTE, {{{0.9, 0.1}, {0.1, 0.15}, {0.2, 0.9}, {0.8, 0.8}}}};
  for (const Cantos& q : quads) {
    for (double c : {0.0, 0.5, -1.0}) {
      const Mapeamento m(area_em(0.3, 0.3, 0.6, 0.5, q, c), 1200, 900);
      const PontoP uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int k = 0; k < 4; ++k) {
        const auto p = m.direto(uv[k].x, uv[k].y);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->x, q[k][0] * 1200, 0.01) << k << " c=" << c;
        EXPECT_NEAR(p->y, q[k][1] * 900, 0.01) << k << " c=" << c;
        // And back.
        const auto b = m.inverso(p->x, p->y);
        ASSERT_TRUE(b);
        EXPECT_NEAR(b->x, uv[k].x, 1e-9);
        EXPECT_NEAR(b->y, uv[k].y, 1e-9);
      }
    }
  }
}

TEST(Perspectiva, CurvaturaZeroEIdentidadeEABordaEOCentroFicam) {
  const engine::Curva plana(0, 400, 200);
  EXPECT_TRUE(plana.plana());
  const PontoP p = plana.dobrar(0.3, 0.7);
  EXPECT_EQ(p.x, 0.3);
  EXPECT_EQ(p.y, 0.7);
  for (double c : {0.8, -0.4, 1.0}) {
    const engine::Curva curva(c, 400, 200);
    for (double v : {0.0, 0.5, 1.0}) {
      EXPECT_NEAR(curva.dobrar(0, v).x, 0, 1e-12);  // left and right edges stay
      EXPECT_NEAR(curva.dobrar(1, v).x, 1, 1e-12);
      EXPECT_NEAR(curva.dobrar(0, v).y, v, 1e-12);
      EXPECT_NEAR(curva.dobrar(1, v).y, v, 1e-12);
      EXPECT_NEAR(curva.dobrar(0.5, v).x, 0.5, 1e-12);  // the centre column stays
    }
    // The centre sags by 0.3 x width x (1 - cos t) / (2 sin t), t = |c| pi / 3, down for c > 0.
    const double t = std::abs(c) * std::numbers::pi / 3;
    const double queda = 0.3 * 400 * (1 - std::cos(t)) / (2 * std::sin(t)) / 200;
    EXPECT_NEAR(curva.dobrar(0.5, 0.5).y, 0.5 + (c > 0 ? queda : -queda), 1e-12) << c;
    // Columns crowd towards the edges, and the inverse gives them back.
    EXPECT_LT(curva.dobrar(0.1, 0).x, 0.1);
    EXPECT_GT(curva.dobrar(0.9, 0).x, 0.9);
    for (double u : {0.0, 0.1, 0.37, 0.5, 0.93}) {
      const PontoP d = curva.dobrar(u, 0.4);
      const auto b = curva.desdobrar(d.x, d.y);
      ASSERT_TRUE(b);
      EXPECT_NEAR(b->x, u, 1e-12);
      EXPECT_NEAR(b->y, 0.4, 1e-12);
    }
  }
}

TEST(Perspectiva, DefeitoDosCantos) {
  using D = engine::DefeitoCantos;
  const double t = std::tan(engine::radianos(engine::ANGULO_MINIMO_CANTOS));
  const struct {
    Cantos c;
    D defeito;
  } casos[] = {
      {LEVE, D::nenhum},
      {FORTE, D::nenhum},
      {{{{1, 0}, {0, 0}, {0, 1}, {1, 1}}}, D::nenhum},          // mirrored
      {{{{0, 0}, {1, 1}, {1, 0}, {0, 1}}}, D::nao_convexos},    // crossed
      {{{{0, 0}, {0.5, 0}, {1, 0}, {0, 1}}}, D::nao_convexos},  // a corner on its neighbours' line
      {{{{0, 0}, {1, 0}, {0.2, 0.2}, {0, 1}}}, D::nao_convexos},  // dented
      {{{{0, 0}, {NAN, 0}, {1, 1}, {0, 1}}}, D::nao_numeros},
      // A hair off the diagonal: the design would collapse onto a line.
      {{{{0, 0}, {0.5, 0.5 - 1e-4}, {1, 1}, {0.5, 0.5 + 1e-4}}}, D::angulo_estreito},
      // A thin wedge just under and just over the narrowest angle at the first corner.
      {{{{0, 0}, {1, 0}, {1, 0.5 * t}, {0.5, 0.495 * t}}}, D::angulo_estreito},
      {{{{0, 0}, {1, 0}, {1, 0.5 * t}, {0.5, 0.505 * t}}}, D::nenhum},
      // A corner dragged almost onto the line between its neighbours: nearly a triangle.
      {{{{0, 0}, {1, 0}, {0.5 + 1e-3, 0.5 + 1e-3}, {0, 1}}}, D::angulo_estreito},
      {{{{0.5, 0.5}, {0.5 + 1e-12, 0.5}, {0.5 + 1e-12, 0.5 + 1e-12}, {0.5, 0.5 + 1e-12}}},
       D::pequenos},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(engine::defeito_cantos(c.c), c.defeito)
        << c.c[1][0] << "," << c.c[1][1] << " " << c.c[2][0] << "," << c.c[2][1];
  }
}

// Premultiplied RGBA in doubles, rows packed.
struct Dupla {
  int w = 0, h = 0;
  std::vector<double> v;
  const double* px(int x, int y) const { return &v[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

Dupla premultiplicada(const engine::Imagem& arte) {
  Dupla a{arte.largura(), arte.altura(), {}};
  a.v.resize(static_cast<std::size_t>(a.w) * a.h * 4);
  for (int y = 0; y < a.h; ++y) {
    for (int x = 0; x < a.w; ++x) {
      const std::uint8_t* p = arte.linha(y) + x * 4;
      double* d = &a.v[(static_cast<std::size_t>(y) * a.w + x) * 4];
      for (int k = 0; k < 3; ++k) d[k] = p[k] * p[3] / 255.0;
      d[3] = p[3];
    }
  }
  return a;
}

// The placement done the slow way: every pixel the mean of 4 x 4 samples, each traced back
// through the exact mapping and read bilinearly from the design (transparent beyond it).
Dupla referencia(const engine::Imagem& arte, const Area& area, int W, int H) {
  const Dupla a = premultiplicada(arte);
  const engine::Geometria g = engine::geometria_colocacao(a.w, a.h, area, W, H);
  const Mapeamento m(area, W, H, PontoP{g.cxc, g.cyc});
  const engine::Caixa& cx = m.caixa();
  const double x_un = g.cxc - g.nw / 2.0, y_un = g.cyc - g.nh / 2.0;
  Dupla r{W, H, std::vector<double>(static_cast<std::size_t>(W) * H * 4, 0.0)};
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      double* d = &r.v[(static_cast<std::size_t>(y) * W + x) * 4];
      for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
          const auto uv = m.inverso(x + (i + 0.5) / 4, y + (j + 0.5) / 4);
          if (!uv) continue;
          const double ax = ((cx.x0 + uv->x * cx.largura) - x_un) * a.w / g.nw - 0.5;
          const double ay = ((cx.y0 + uv->y * cx.altura) - y_un) * a.h / g.nh - 0.5;
          const int x0 = static_cast<int>(std::floor(ax)), y0 = static_cast<int>(std::floor(ay));
          const double tx = ax - x0, ty = ay - y0;
          for (int q = 0; q < 4; ++q) {
            const int sx = x0 + (q & 1), sy = y0 + (q >> 1);
            if (sx < 0 || sy < 0 || sx >= a.w || sy >= a.h) continue;
            const double w = ((q & 1) ? tx : 1 - tx) * ((q >> 1) ? ty : 1 - ty) / 16;
            for (int k = 0; k < 4; ++k) d[k] += w * a.px(sx, sy)[k];
          }
        }
      }
    }
  }
  return r;
}

// PSNR of a placed image against a reference the size of the base, over the pixels either makes
// visible.
double psnr(const engine::Colocado& c, const Dupla& ref) {
  double soma = 0;
  long n = 0;
  for (int y = 0; y < ref.h; ++y) {
    for (int x = 0; x < ref.w; ++x) {
      const bool dentro =
          x >= c.x() && y >= c.y() && x < c.x() + c.largura() && y < c.y() + c.altura();
      const auto p = dentro ? c.pixel(x - c.x(), y - c.y()) : std::array<std::uint8_t, 4>{};
      const double* r = ref.px(x, y);
      if (p[3] == 0 && r[3] < 0.5) continue;
      for (int k = 0; k < 4; ++k) soma += (p[k] - r[k]) * (p[k] - r[k]);
      n += 4;
    }
  }
  return n == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / std::max(soma / n, 1e-12));
}

// A test card: a checkerboard, one-pixel lines at several pitches and text-like strokes, opaque,
// with a hard edge all round.
engine::Imagem cartela(int lado) {
  engine::Imagem img(lado, lado);
  const int q = lado / 2;
  for (int y = 0; y < lado; ++y) {
    for (int x = 0; x < lado; ++x) {
      std::uint8_t* p = img.linha(y) + x * 4;
      p[0] = p[1] = p[2] = 240, p[3] = 255;
      if (x < q && y < q && ((x / 6 + y / 6) % 2 == 0)) p[0] = p[1] = p[2] = 15;
      if (x >= q && y < q && x % (2 + (y - 0) * 4 / q) == 0) p[0] = p[1] = p[2] = 20;
      if (x < q && y >= q && (y % 9 < 6) && ((x / 3 + y / 9) % 5 < 3) && (x % 7 != 0)) {
        p[0] = 200, p[1] = 30, p[2] = 30;
      }
      if (x >= q && y >= q && ((x - q) / 3) % 2 == 0) p[0] = 10, p[1] = 60, p[2] = 220;
    }
  }
  return img;
}

TEST(ColocacaoPerspectiva, CartelaPassaDe35dBContraAReferencia) {
  const engine::Imagem arte = cartela(480);
  struct Caso {
    const char* nome;
    Area area;
  };
  const Caso casos[] = {
      {"perspectiva leve", area_em(0.2, 0.2, 0.8, 0.8, LEVE, 0)},
      {"perspectiva forte", area_em(0.2, 0.2, 0.8, 0.8, FORTE, 0)},
      {"curvatura 0.8", area_em(0.2, 0.15, 0.8, 0.85, std::nullopt, 0.8)},
      {"curvatura 0.8 em perspectiva", area_em(0.2, 0.15, 0.8, 0.85, LEVE, 0.8)},
  };
  for (const Caso& c : casos) {
    const int W = 520, H = 420;
    const engine::Colocado posto = engine::colocar_em_perspectiva(arte.como_vips(), c.area, W, H);
    const double db = psnr(posto, referencia(arte, c.area, W, H));
    std::printf("PSNR da cartela, %s: %.1f dB\n", c.nome, db);
    EXPECT_GE(db, 35.0) << c.nome;
  }
}

// A soft picture on a transparent ground: no hard edge, so two placements that put it in the same
// place agree closely whatever their filters.
engine::Imagem mancha(int w, int h) {
  engine::Imagem img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double dx = (x + 0.5 - w / 2.0) / (w * 0.22), dy = (y + 0.5 - h / 2.0) / (h * 0.22);
      const double e = std::exp(-(dx * dx + dy * dy));
      std::uint8_t* p = img.linha(y) + x * 4;
      p[0] = static_cast<std::uint8_t>(60 + 150 * x / w);
      p[1] = static_cast<std::uint8_t>(200 - 120 * y / h);
      p[2] = 90;
      p[3] = static_cast<std::uint8_t>(std::lround(255 * e));
    }
  }
  return img;
}

TEST(ColocacaoPerspectiva, CantosDoGiroDaoAColocacaoGirada) {
  const engine::Imagem arte = mancha(300, 200);
  for (double angulo : {0.0, 17.0, -40.0}) {
    for (auto ancora : {engine::Ancora::centro, engine::Ancora::topo}) {
      const int W = 900, H = 700;
      Area girada = area_em(0.2, 0.25, 0.75, 0.8, std::nullopt, 0, angulo, ancora);
      const engine::Colocado ref = engine::colocar(arte.como_vips(), girada, W, H);
      // The box turned about the placed design's centre: the same map as the turn.
      const engine::Geometria g = engine::geometria_colocacao(300, 200, girada, W, H);
      const Mapeamento m(girada, W, H, PontoP{g.cxc, g.cyc});
      Area plana = girada;
      plana.cantos.emplace();
      for (int k = 0; k < 4; ++k) {
        (*plana.cantos)[k] = {m.quadrilatero()[k].x / W, m.quadrilatero()[k].y / H};
      }
      const engine::Colocado posto = engine::colocar(arte.como_vips(), plana, W, H);
      Dupla r{W, H, std::vector<double>(static_cast<std::size_t>(W) * H * 4, 0.0)};
      for (int y = ref.y(); y < ref.y() + ref.altura(); ++y) {
        for (int x = ref.x(); x < ref.x() + ref.largura(); ++x) {
          if (x < 0 || y < 0 || x >= W || y >= H) continue;
          const auto p = ref.pixel(x - ref.x(), y - ref.y());
          for (int k = 0; k < 4; ++k) r.v[(static_cast<std::size_t>(y) * W + x) * 4 + k] = p[k];
        }
      }
      const double db = psnr(posto, r);
      EXPECT_GE(db, 45.0) << angulo;
    }
  }
}

}  // namespace
