// The one-pass placement against a double-precision Lanczos resize followed by a bicubic turn, and
// its box against the image library's.
#include "engine/colocacao/colocacao_direta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/colocacao/colocacao_biblioteca.h"
#include "engine/colocacao/encaixe.h"
#include "tests/engine/fixtures.h"

namespace {

using engine::Area;
using vips::VImage;

constexpr auto TOPO = engine::Ancora::topo;

Area area(double x0, double y0, double x1, double y1, double larg, double angulo,
          engine::Ancora ancora = engine::Ancora::centro) {
  return teste::nova_area(engine::TipoArea::arte, "", x0, y0, x1, y1, larg, angulo, ancora);
}

double lanczos3(double x) {
  x = std::abs(x);
  if (x < 1e-12) return 1;
  if (x >= 3) return 0;
  const double px = std::numbers::pi * x;
  return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
}

double catmull_rom(double x) {
  x = std::abs(x);
  if (x < 1) return 1.5 * x * x * x - 2.5 * x * x + 1;
  if (x < 2) return -0.5 * x * x * x + 2.5 * x * x - 4 * x + 2;
  return 0;
}

// Premultiplied RGBA in doubles, rows packed.
struct Dupla {
  int w = 0, h = 0;
  std::vector<double> v;
  double* px(int x, int y) { return &v[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

// Lanczos resize along one axis (pixel centres at half pixels, the kernel widened when reducing,
// edge pixels repeated).
Dupla redimensionar(Dupla& a, int nw, int nh) {
  auto passo = [](Dupla& de, int n, bool horizontal) {
    const int m = horizontal ? de.w : de.h;
    const double r = static_cast<double>(m) / n, f = std::max(1.0, r);
    Dupla para{horizontal ? n : de.w, horizontal ? de.h : n, {}};
    para.v.assign(static_cast<std::size_t>(para.w) * para.h * 4, 0.0);
    for (int p = 0; p < n; ++p) {
      const double c = (p + 0.5) * r - 0.5;
      std::vector<std::pair<int, double>> pesos;
      double soma = 0;
      for (int i = static_cast<int>(std::ceil(c - 3 * f)); i <= c + 3 * f; ++i) {
        const double w = lanczos3((i - c) / f);
        pesos.push_back({std::clamp(i, 0, m - 1), w});
        soma += w;
      }
      const int outro = horizontal ? de.h : de.w;
      for (int o = 0; o < outro; ++o) {
        double* d = horizontal ? para.px(p, o) : para.px(o, p);
        for (const auto& [i, w] : pesos) {
          const double* s = horizontal ? de.px(i, o) : de.px(o, i);
          for (int k = 0; k < 4; ++k) d[k] += s[k] * w / soma;
        }
      }
    }
    return para;
  };
  Dupla meio = passo(a, nw, true);
  return passo(meio, nh, false);
}

// The pipeline in doubles: premultiply, Lanczos resize to nw x nh, turn counter-clockwise onto the
// library's canvas with Catmull-Rom (transparent outside), back to 8-bit levels.
Dupla referencia(const engine::Imagem& arte, int nw, int nh, double angulo) {
  const engine::TelaDoGiro tela = engine::tela_do_giro(nw, nh, angulo);
  const int rw = tela.largura, rh = tela.altura;
  Dupla a{arte.largura(), arte.altura(), {}};
  a.v.resize(static_cast<std::size_t>(a.w) * a.h * 4);
  for (int y = 0; y < a.h; ++y) {
    for (int x = 0; x < a.w; ++x) {
      const std::uint8_t* p = arte.linha(y) + x * 4;
      for (int k = 0; k < 3; ++k) a.px(x, y)[k] = p[k] * p[3] / 255.0;
      a.px(x, y)[3] = p[3];
    }
  }
  Dupla e = redimensionar(a, nw, nh);
  const double c = std::cos(angulo * std::numbers::pi / 180),
               s = std::sin(angulo * std::numbers::pi / 180);
  Dupla r{rw, rh, std::vector<double>(static_cast<std::size_t>(rw) * rh * 4, 0.0)};
  for (int Y = 0; Y < rh; ++Y) {
    for (int X = 0; X < rw; ++X) {
      const double dx = X - tela.ox, dy = Y - tela.oy;
      const double u = c * dx - s * dy, v = s * dx + c * dy;
      const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
      double* d = r.px(X, Y);
      for (int j = v0 - 1; j <= v0 + 2; ++j) {
        for (int i = u0 - 1; i <= u0 + 2; ++i) {
          if (i < 0 || j < 0 || i >= nw || j >= nh) continue;
          const double w = catmull_rom(u - i) * catmull_rom(v - j);
          for (int k = 0; k < 4; ++k) d[k] += w * e.px(i, j)[k];
        }
      }
      d[3] = std::clamp(d[3], 0.0, 255.0);
      for (int k = 0; k < 3; ++k) d[k] = std::clamp(d[k], 0.0, d[3]);
    }
  }
  return r;
}

// PSNR of a placed image against the reference, over the pixels that either makes visible.
double psnr(const engine::Colocado& c, Dupla& ref) {
  double soma = 0;
  long n = 0;
  for (int y = 0; y < ref.h; ++y) {
    for (int x = 0; x < ref.w; ++x) {
      const auto p = c.pixel(x, y);
      const double* r = ref.px(x, y);
      if (p[3] == 0 && r[3] < 0.5) continue;
      for (int k = 0; k < 4; ++k) soma += (p[k] - r[k]) * (p[k] - r[k]);
      n += 4;
    }
  }
  return n == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / std::max(soma / n, 1e-12));
}

// A design like the shop's: a panel (rectangle or oval) with bars of "lettering" in a contrasting
// colour, a texture, a transparent margin and a soft drop shadow.
engine::Imagem design(int n, int largura, int altura) {
  const VImage xy = VImage::xyz(largura, altura);
  const VImage x = xy[0], y = xy[1];
  const double margem = 0.08 * std::min(largura, altura);
  const double desvio = 0.03 * std::min(largura, altura);
  const double l = largura - 2 * margem - desvio, a = altura - 2 * margem - desvio;
  const VImage dx = (x - margem - l / 2) / (l / 2), dy = (y - margem - a / 2) / (a / 2);
  const VImage painel = n % 3 == 1 ? (dx * dx + dy * dy) < 1 : (dx.abs() < 1) & (dy.abs() < 1);
  const VImage alfa_painel = painel.gaussblur(1.2);
  const VImage sombra =
      painel.embed(static_cast<int>(desvio), static_cast<int>(desvio), largura, altura)
          .gaussblur(4) *
      0.45;
  const VImage alfa = (alfa_painel > sombra).ifthenelse(alfa_painel, sombra);
  const VImage letras = (((y / (8 + n % 3)).cast(VIPS_FORMAT_INT) % 3) == 0) &
                        (((x / (3 + n % 2)).cast(VIPS_FORMAT_INT) % 4) != 0) & (dy.abs() < 0.7);
  const VImage textura = ((x * 0.37 + n).sin() + (y * 0.23).cos()) * 20;
  const double cor[][3] = {{220, 40, 50}, {30, 90, 200}, {250, 200, 30}, {20, 150, 80}};
  std::vector<VImage> bandas;
  for (int k = 0; k < 3; ++k) {
    const double ck = cor[n % 4][k];
    bandas.push_back(painel.ifthenelse(letras.ifthenelse(255 - ck, textura * 0.35 + ck * 0.65), 0));
  }
  bandas.push_back(alfa);
  return engine::materializar(VImage::bandjoin(bandas).cast(VIPS_FORMAT_UCHAR));
}

// A test card: one-pixel lines at several pitches, small text-like strokes, and a hard-edged
// logo (an opaque disc and a triangle) on a transparent ground.
engine::Imagem cartela(int lado) {
  engine::Imagem img(lado, lado);
  for (int y = 0; y < lado; ++y) {
    for (int x = 0; x < lado; ++x) {
      std::uint8_t* p = img.linha(y) + x * 4;
      const int q = lado / 2;
      const bool linhas = x < q && y < q && (x % (2 + y * 4 / q)) == 0;
      const bool texto =
          x >= q && y < q && (y % 7 < 5) && ((x / 2 + y / 7) % 5 < 3) && (x % 6 != 0);
      const double cx = x - q * 0.5, cy = y - q * 1.5;
      const bool disco = cx * cx + cy * cy < (q * 0.35) * (q * 0.35);
      const bool triangulo = x >= q && y >= q && (y - q) > 2 * std::abs(x - q * 1.5) * 0.8;
      if (linhas) p[0] = p[1] = p[2] = 20, p[3] = 255;
      if (texto) p[0] = 200, p[1] = 30, p[2] = 30, p[3] = 255;
      if (disco) p[0] = 10, p[1] = 60, p[2] = 220, p[3] = 255;
      if (triangulo) p[0] = 250, p[1] = 200, p[2] = 0, p[3] = 255;
      if (!(linhas || texto || disco || triangulo)) p[0] = 255, p[3] = 0;  // red, fully transparent
    }
  }
  return img;
}

// Places `arte` on a base of that size and measures it against the reference.
double medir(const engine::Imagem& arte, const Area& a, int largura_base, int altura_base) {
  const engine::Colocado c = engine::colocar(arte.como_vips(), a, largura_base, altura_base);
  const engine::Geometria g =
      engine::geometria_colocacao(arte.largura(), arte.altura(), a, largura_base, altura_base);
  Dupla ref = referencia(arte, g.nw, g.nh, a.angulo);
  EXPECT_EQ(ref.w, c.largura());
  EXPECT_EQ(ref.h, c.altura());
  return psnr(c, ref);
}

struct Escala {
  const char* nome;
  int largura_base, altura_base;
  double angulo;
};
// The shop's model (a 60% x 44% area at larg 0.9 turned 12.5 degrees, the design enlarged about
// 1.4 times), a reduction, straight and quarter turns, and a steep turn.
const Escala ESCALAS[] = {
    {"modelo, ampliada", 1000, 1250, 12.5},
    {"reduzida, girada", 400, 500, -37},
    {"reta", 1000, 1250, 0},
    {"quarto de volta", 700, 900, 90},
};

TEST(ColocacaoDireta, DesignsDaLojaPassamDe40dB) {
  double menor = 1e9, soma = 0;
  int n = 0;
  for (int d = 0; d < 8; ++d) {
    static const std::pair<int, int> tamanhos[] = {{375, 375}, {450, 312}, {312, 450}, {500, 275},
                                                   {275, 500}, {400, 350}, {350, 412}, {425, 325}};
    const engine::Imagem arte = design(d, tamanhos[d].first, tamanhos[d].second);
    double menor_design = 1e9, soma_design = 0;
    for (const Escala& e : ESCALAS) {
      SCOPED_TRACE(std::to_string(d) + " " + e.nome);
      const double db =
          medir(arte, area(0.2, 0.26, 0.8, 0.7, 0.9, e.angulo), e.largura_base, e.altura_base);
      EXPECT_GE(db, 40.0);
      menor = std::min(menor, db), soma += db, ++n;
      menor_design = std::min(menor_design, db), soma_design += db;
    }
    std::printf("PSNR do design %d: menor %.1f dB, media %.1f dB\n", d, menor_design,
                soma_design / std::size(ESCALAS));
  }
  std::printf("PSNR dos designs: menor %.1f dB, media %.1f dB\n", menor, soma / n);
}

TEST(ColocacaoDireta, CartelaPassaDe40dB) {
  const engine::Imagem arte = cartela(240);
  for (const Escala& e : ESCALAS) {
    SCOPED_TRACE(e.nome);
    const double db =
        medir(arte, area(0.2, 0.26, 0.8, 0.7, 0.9, e.angulo), e.largura_base, e.altura_base);
    std::printf("PSNR da cartela, %s: %.1f dB\n", e.nome, db);
    EXPECT_GE(db, 40.0);
  }
}

// Where the design lands is what peers see: the box, offset and size stay those of the library's
// turn for every size and angle.
TEST(ColocacaoDireta, CaixaIgualADaBiblioteca) {
  const int lados[][2] = {{53, 37}, {300, 300}, {121, 480}, {640, 101}};
  const double angulos[] = {0, 0.1, 1, 12.5, -12.5, 23.5, 45, -37, 89.9, 90, -90, 135, 180, 179.9};
  const Area areas[] = {area(0.2, 0.26, 0.8, 0.7, 0.9, 0), area(0.1, 0.1, 0.35, 0.9, 1.0, 0),
                        area(-0.3, 0.1, 0.5, 0.9, 1.0, 0)};
  for (const auto& l : lados) {
    const VImage arte = teste::cor_lisa(l[0], l[1], {10, 20, 30, 255});
    for (double angulo : angulos) {
      for (Area a : areas) {
        a.angulo = angulo;
        SCOPED_TRACE(std::to_string(l[0]) + "x" + std::to_string(l[1]) + " a " +
                     std::to_string(angulo) + " em " + std::to_string(a.x0));
        const engine::Colocado novo = engine::colocar(arte, a, 397, 541);
        const engine::Colocado antes = engine::colocar_pela_biblioteca(arte, a, 397, 541);
        EXPECT_EQ(novo.x(), antes.x());
        EXPECT_EQ(novo.y(), antes.y());
        EXPECT_EQ(novo.largura(), antes.largura());
        EXPECT_EQ(novo.altura(), antes.altura());
      }
    }
  }
}

// Centre of the alpha of a placed image, in its own pixels.
std::pair<double, double> centro_do_alfa(const engine::Colocado& c) {
  double soma = 0, x = 0, y = 0;
  for (int py = 0; py < c.altura(); ++py) {
    for (int px = 0; px < c.largura(); ++px) {
      const double a = c.pixel(px, py)[3];
      soma += a, x += a * px, y += a * py;
    }
  }
  return {x / soma, y / soma};
}

// The one-pass placement lands where the library's does, within a pixel. (The library enlarges
// with a bicubic half a pixel off centre; it reduces with the same Lanczos.)
TEST(ColocacaoDireta, CaiOndeABibliotecaPoe) {
  const engine::Imagem arte = design(0, 375, 375);
  for (const Escala& e : ESCALAS) {
    SCOPED_TRACE(e.nome);
    const Area a = area(0.2, 0.26, 0.8, 0.7, 0.9, e.angulo);
    const engine::Colocado novo =
        engine::colocar(arte.como_vips(), a, e.largura_base, e.altura_base);
    const engine::Colocado antes =
        engine::colocar_pela_biblioteca(arte.como_vips(), a, e.largura_base, e.altura_base);
    const auto [nx, ny] = centro_do_alfa(novo);
    const auto [ax, ay] = centro_do_alfa(antes);
    EXPECT_NEAR(nx, ax, 1.0);
    EXPECT_NEAR(ny, ay, 1.0);
  }
}

// Placements onto a base, in every position that matters: the box is the library's, the placed
// image is within 40 dB of the reference, and the base changes only under its visible pixels.
TEST(ColocacaoDireta, ColocacoesSobreABase) {
  const struct {
    const char* nome;
    Area a;
  } casos[] = {
      {"dentro, reta", area(0.1, 0.2, 0.7, 0.9, 0.95, 0, TOPO)},
      {"dentro, girada", area(0.2, 0.2, 0.8, 0.8, 0.9, 23.5)},
      {"dentro, quarto de volta", area(0.1, 0.1, 0.6, 0.9, 1.0, 90, TOPO)},
      {"saindo pela esquerda, girada", area(-0.3, 0.1, 0.5, 0.9, 1.0, -37, TOPO)},
      {"saindo por baixo e pela direita", area(0.6, 0.5, 1.4, 1.6, 0.95, 0, TOPO)},
  };
  const engine::Imagem arte = engine::materializar(teste::desenho(53, 37));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const engine::Colocado posto = engine::colocar(arte.como_vips(), c.a, 97, 61);
    const engine::Colocado antes = engine::colocar_pela_biblioteca(arte.como_vips(), c.a, 97, 61);
    EXPECT_EQ(posto.x(), antes.x());
    EXPECT_EQ(posto.y(), antes.y());
    EXPECT_EQ(posto.largura(), antes.largura());
    EXPECT_EQ(posto.altura(), antes.altura());
    const engine::Geometria g = engine::geometria_colocacao(53, 37, c.a, 97, 61);
    Dupla ref = referencia(arte, g.nw, g.nh, c.a.angulo);
    EXPECT_GE(psnr(posto, ref), 40.0);
    const vips::VImage foto = teste::desenho(97, 61).flip(VIPS_DIRECTION_HORIZONTAL);
    engine::Imagem base = engine::materializar(foto);
    const engine::Imagem intacta = engine::materializar(foto);
    engine::encaixar(base, arte, c.a);
    for (int y = 0; y < 61; ++y) {
      for (int x = 0; x < 97; ++x) {
        const int px = x - posto.x(), py = y - posto.y();
        const bool visivel = px >= 0 && py >= 0 && px < posto.largura() && py < posto.altura() &&
                             posto.pixel(px, py)[3] > 0;
        if (!visivel) {
          ASSERT_EQ(teste::pixel(base, x, y), teste::pixel(intacta, x, y)) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
