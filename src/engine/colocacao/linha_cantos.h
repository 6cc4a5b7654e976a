// One row of a placement in perspective: the base pixels' centres traced back into the design
// eight at a time in single precision, and each read from a level of the design's pyramid of
// halvings by bilinear taps in 16-bit fixed point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// One level of a design's pyramid: premultiplied RGBA, with a transparent border of one pixel
// before its first row and column and two after its last, so that a bilinear read anywhere within
// a pixel of the level (and the halving of its last odd column or row) needs no test: the border
// gives the design's edges their coverage.
struct NivelP {
  int largura = 0, altura = 0;           // of the level, border left out
  std::size_t passo = 0;                 // bytes per stored row
  const std::uint8_t* origem = nullptr;  // pixel (0, 0)
};

// Bytes a level of largura x altura takes with its border.
std::size_t bytes_do_nivel(int largura, int altura);

// Level 0 into `memoria`: the rows of `rgba` (largura x altura, colour not yet premultiplied,
// rows packed) premultiplied inside the border.
NivelP nivel_do_design(const std::uint8_t* rgba, int largura, int altura,
                       std::vector<std::uint8_t>& memoria);

// The next level into `memoria`: each pixel the mean of a 2 x 2 block of `de` (beyond its edge
// transparent).
NivelP reduzir_nivel(const NivelP& de, std::vector<std::uint8_t>& memoria);

// The view of a level stored by one of the two above.
NivelP nivel_em(const std::vector<std::uint8_t>& memoria, int largura, int altura);

// A design's levels, made as a row first needs them. Level `total - 1` is 1 x 1.
struct NiveisP {
  std::vector<NivelP> feitos;  // level 0 first
  int total = 1;
  std::function<void(int)> fazer_ate;  // makes feitos up to level k

  const NivelP& nivel(int k) {
    if (k >= static_cast<int>(feitos.size())) fazer_ate(k);
    return feitos[k];
  }
};

// Levels a design of largura x altura has, down to 1 x 1.
int niveis_de(int largura, int altura);

// Columns of the table of the undone bend, over u' from -0.5 to 1.5 of the box width.
constexpr int PASSOS_CURVA = 4096;

// What one row of the placement needs. Base pixel (x, y), centre (x + 0.5, y + 0.5), goes to
// (u', v') = (X / W, Y / W) with [X Y W] = h (x, y, 1); the bend is undone through `curva` (when
// not null: PASSOS_CURVA + 1 pairs (u, sag) at u' = -0.5 + 2 i / PASSOS_CURVA), giving
// u = u(u'), v = v' - sag(u'); the design pixel is then (u au + bu, v av + bv).
struct LinhaP {
  double h[9];
  const float* curva = nullptr;
  double au = 1, bu = 0, av = 1, bv = 0;
  int y = 0;
  int xa = 0, xb = 0;             // columns to make
  std::uint8_t* saida = nullptr;  // pixel xa of the row
};

// Makes pixels [xa, xb) of the row, premultiplied, colour never above alpha: each the mean of 1 to
// 4 samples along each of its axes (as many as it spans design pixels), each a bilinear read of
// the level whose pixels match the samples' spacing, blended with the next level down. The
// filter is chosen once per eight pixels. Runs on a pool worker, and on the UI thread for the
// preview.
void fazer_linha_perspectiva(const LinhaP& linha, NiveisP& niveis);

}  // namespace engine
