// Geometry of the part of a placed design that can be seen, and computing only that part.
#include "engine/colocacao/parte_visivel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/colocacao/vetores.h"
#include "engine/geometria_area.h"

namespace engine {

namespace {

// Extra pixels kept around every computed edge: the resampling kernels reach two or three source
// pixels, and the library's pixel-centre conventions shift a turned canvas by up to a pixel.
constexpr int FOLGA = 6;

// Rows computed at a time: the library's region buffer is reused from band to band.
constexpr int FAIXA = 64;

// Largest scratch buffer a thread keeps between images: the two that placing uses stay within the
// 64 MB a worker may hold (a 1500 px design scaled for a 40 MP photo needs 36 MB, and is let go).
constexpr std::size_t MAX_RASCUNHO = std::size_t{32} << 20;

}  // namespace

namespace {

[[gnu::always_inline]] inline void premultiplicar_com(std::uint8_t* p, std::size_t n) {
  using vetores::v16hu;
  using vetores::v16qu;
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    v16qu b;
    std::memcpy(&b, p + i * 4, 16);
    // Each pixel's alpha under its colour, and 255 under the alpha itself.
    v16qu a = __builtin_shufflevector(b, b, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    const v16qu so_alfa = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    a |= so_alfa;
    v16hu v = __builtin_convertvector(b, v16hu) * __builtin_convertvector(a, v16hu) + 128;
    v = (v + (v >> 8)) >> 8;
    b = __builtin_convertvector(v, v16qu);
    std::memcpy(p + i * 4, &b, 16);
  }
  for (; i < n; ++i) {
    std::uint8_t* q = p + i * 4;
    for (int k = 0; k < 3; ++k) q[k] = static_cast<std::uint8_t>((q[k] * q[3] + 127) / 255);
  }
}

#if defined(MARVESSA_COPIA_AVX2)
// A design is premultiplied once per placement: in the AVX2 copy each 16-bit step takes one
// instruction instead of two.
[[gnu::target("avx2"), gnu::flatten]] void premultiplicar_avx2(std::uint8_t* p, std::size_t n) {
  premultiplicar_com(p, n);
}
#else
constexpr void (*premultiplicar_avx2)(std::uint8_t*, std::size_t) = nullptr;
#endif

void premultiplicar_base(std::uint8_t* p, std::size_t n) {
  premultiplicar_com(p, n);
}

}  // namespace

void premultiplicar(std::uint8_t* p, std::size_t n) {
  static const auto copia = vetores::por_processador<void (*)(std::uint8_t*, std::size_t)>(
      premultiplicar_avx2, premultiplicar_base);
  copia(p, n);
}

Retangulo caixa_nao_nula(const std::uint8_t* pixels, int largura, int altura) {
  Retangulo r{largura, altura, 0, 0};
  for (int y = 0; y < altura; ++y) {
    const std::uint8_t* p = pixels + static_cast<std::size_t>(y) * largura * 4;
    auto nula = [p](int x) {
      std::uint32_t v;
      std::memcpy(&v, p + static_cast<std::size_t>(x) * 4, 4);
      return v == 0;
    };
    int ini = 0;
    int fim = largura;
    while (ini < fim && nula(ini)) ++ini;
    if (ini == fim) continue;
    while (nula(fim - 1)) --fim;
    r.x0 = std::min(r.x0, ini);
    r.x1 = std::max(r.x1, fim);
    r.y0 = std::min(r.y0, y);
    r.y1 = y + 1;
  }
  return r.vazio() ? Retangulo{} : r;
}

Retangulo caixa_redimensionada(Retangulo nao_nula, int largura, int altura, int nova_largura,
                               int nova_altura) {
  if (nao_nula.vazio()) return {};
  const double fx = static_cast<double>(nova_largura) / largura;
  const double fy = static_cast<double>(nova_altura) / altura;
  // Reducing by k reaches about 3k source pixels (Lanczos on a shrunk image); enlarging, two.
  const double alcance = FOLGA + 4 * std::ceil(std::max({1.0, 1 / fx, 1 / fy}));
  auto dentro = [](double v, int limite) {
    return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(limite)));
  };
  return {dentro(std::floor((nao_nula.x0 - alcance) * fx) - FOLGA, nova_largura),
          dentro(std::floor((nao_nula.y0 - alcance) * fy) - FOLGA, nova_altura),
          dentro(std::ceil((nao_nula.x1 + alcance) * fx) + FOLGA, nova_largura),
          dentro(std::ceil((nao_nula.y1 + alcance) * fy) + FOLGA, nova_altura)};
}

vips::VImage Rascunho::materializar(const vips::VImage& img, Retangulo onde) {
  const int w = img.width();
  const int h = img.height();
  const std::size_t linha = static_cast<std::size_t>(w) * 4;
  if (bytes_.size() < linha * h) bytes_.resize(linha * h);
  onde = {std::max(onde.x0, 0), std::max(onde.y0, 0), std::min(onde.x1, w), std::min(onde.y1, h)};
  if (onde.vazio()) onde = {};
  // What was left here by the last image is cleared outside `onde`; inside it is overwritten.
  std::uint8_t* base = bytes_.data();
  std::memset(base, 0, linha * onde.y0);
  std::memset(base + linha * onde.y1, 0, linha * (h - onde.y1));
  const std::size_t antes = static_cast<std::size_t>(onde.x0) * 4;
  const std::size_t dentro = static_cast<std::size_t>(onde.x1 - onde.x0) * 4;
  for (int y = onde.y0; y < onde.y1; ++y) {
    std::memset(base + linha * y, 0, antes);
    std::memset(base + linha * y + antes + dentro, 0, linha - antes - dentro);
  }
  try {
    const vips::VRegion regiao = vips::VRegion::new_from_image(img);
    for (int y0 = onde.y0; y0 < onde.y1; y0 += FAIXA) {
      const int n = std::min(FAIXA, onde.y1 - y0);
      regiao.prepare(onde.x0, y0, onde.x1 - onde.x0, n);
      for (int y = y0; y < y0 + n; ++y) {
        std::memcpy(base + linha * y + antes, VIPS_REGION_ADDR(regiao.get_region(), onde.x0, y),
                    dentro);
      }
    }
    return vips::VImage::new_from_memory(base, linha * h, w, h, 4, VIPS_FORMAT_UCHAR)
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
  } catch (const vips::VError& e) {
    vips_error_clear();
    throw ErroImagem(plataforma::TipoFalha::pixels_ilegiveis, "", e.what());
  }
}

void Rascunho::aparar() {
  if (bytes_.capacity() > MAX_RASCUNHO) std::vector<std::uint8_t>().swap(bytes_);
}

ColunasDoGiro::ColunasDoGiro(Retangulo nao_nula, int largura, int altura, double angulo) {
  // Turned as the image itself is; the canvas starts at the smallest turned corner of the whole
  // image.
  double min_x = 1e300;
  double min_y = 1e300;
  for (const PontoP& p : cantos_girados(0, 0, largura, altura, {}, angulo)) {
    min_x = std::min(min_x, p.x);
    min_y = std::min(min_y, p.y);
  }
  const Quadrilatero q =
      cantos_girados(nao_nula.x0 - 1.0 * FOLGA, nao_nula.y0 - 1.0 * FOLGA,
                     nao_nula.x1 + 1.0 * FOLGA, nao_nula.y1 + 1.0 * FOLGA, {}, angulo);
  for (int k = 0; k < 4; ++k) {
    x_[k] = q[k].x - min_x;
    y_[k] = q[k].y - min_y;
  }
}

std::pair<int, int> ColunasDoGiro::colunas(int y0, int y1) const {
  // The turned rectangle is convex: its columns within the band are those of its edges clipped
  // to the band.
  const double ya = y0 - FOLGA;
  const double yb = y1 + FOLGA;
  double menor = 1e300;
  double maior = -1e300;
  for (int k = 0; k < 4; ++k) {
    const int j = (k + 1) % 4;
    double t0 = 0;
    double t1 = 1;
    const double dy = y_[j] - y_[k];
    if (dy == 0) {
      if (y_[k] < ya || y_[k] > yb) continue;
    } else {
      double ta = (ya - y_[k]) / dy;
      double tb = (yb - y_[k]) / dy;
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      if (t0 > t1) continue;
    }
    for (double t : {t0, t1}) {
      const double x = x_[k] + t * (x_[j] - x_[k]);
      menor = std::min(menor, x);
      maior = std::max(maior, x);
    }
  }
  if (menor > maior) return {0, 0};
  return {static_cast<int>(std::floor(menor)) - FOLGA, static_cast<int>(std::ceil(maior)) + FOLGA};
}

}  // namespace engine
