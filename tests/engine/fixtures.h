// Small image fixtures for the engine tests: temporary folders and flat-colour files.
#pragma once

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vips/vips8>

#include "engine/area.h"
#include "engine/entrada/imagem.h"
#include "plataforma/plataforma.h"

namespace teste {

namespace fs = std::filesystem;

// An area of kind `tipo` on `caminho` with the given box; the rest as a newly drawn area has it.
inline engine::Area nova_area(engine::TipoArea tipo, const std::string& caminho, double x0,
                              double y0, double x1, double y1, double larg = 0.95,
                              double angulo = 0, engine::Ancora ancora = engine::Ancora::topo) {
  engine::Area a;
  a.tipo = tipo;
  a.caminho = caminho;
  a.x0 = x0;
  a.y0 = y0;
  a.x1 = x1;
  a.y1 = y1;
  a.larg = larg;
  a.angulo = angulo;
  a.ancora = ancora;
  return a;
}

// A fresh folder, removed with everything in it at the end of the test.
class PastaTemp {
 public:
  PastaTemp() {
    std::random_device rd;
    caminho_ = fs::temp_directory_path() / ("marvessa-teste-" + std::to_string(rd()));
    fs::create_directories(caminho_);
  }
  ~PastaTemp() {
    std::error_code ec;
    fs::remove_all(caminho_, ec);
  }
  const fs::path& caminho() const { return caminho_; }
  // UTF-8 with the system's separators, as the program's own paths are.
  std::string operator/(const std::string& nome) const {
    return plataforma::texto_utf8((caminho_ / plataforma::caminho_fs(nome)).make_preferred());
  }

 private:
  fs::path caminho_;
};

using Cor = std::array<int, 4>;

// A library image holding its own copy of `img`'s pixels, so it outlives `img`. (copy_memory() is
// no such copy: on an image that wraps memory it only takes a reference.)
inline vips::VImage copia_vips(const engine::Imagem& img) {
  void* dados = g_malloc(img.bytes());
  std::memcpy(dados, img.linha(0), img.bytes());
  return vips::VImage::new_from_memory_steal(dados, img.bytes(), img.largura(), img.altura(), 4,
                                             VIPS_FORMAT_UCHAR)
      .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// An image of one colour (RGBA).
inline vips::VImage cor_lisa(int w, int h, Cor c) {
  engine::Imagem img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int k = 0; k < 4; ++k) img.linha(y)[x * 4 + k] = static_cast<std::uint8_t>(c[k]);
    }
  }
  return copia_vips(img);
}

// A picture with detail in every pixel, so that any change of scaling, turning or clipping shows.
inline vips::VImage desenho(int w, int h) {
  engine::Imagem img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      auto* p = img.linha(y) + x * 4;
      p[0] = static_cast<std::uint8_t>(x * 7 + y * 3);
      p[1] = static_cast<std::uint8_t>(x * y);
      p[2] = static_cast<std::uint8_t>(255 - x * 5);
      p[3] = static_cast<std::uint8_t>((x + y) % 9 == 0 ? 0 : 128 + (x * 11 + y) % 128);
    }
  }
  return copia_vips(img);
}

// Saves an image; the format follows the file's extension.
inline std::string salvar(const vips::VImage& img, const std::string& caminho) {
  fs::create_directories(plataforma::caminho_fs(caminho).parent_path());
  if (caminho.ends_with(".jpg")) {
    img.extract_band(0, vips::VImage::option()->set("n", 3)).jpegsave(caminho.c_str());
  } else {
    img.pngsave(caminho.c_str());
  }
  return caminho;
}

// How salvar_jpeg writes: quality, 4:2:0 chroma or full, baseline or progressive, and the colour
// profile embedded (one the library has built in: "srgb", "p3"; "none" for none).
struct OpcoesJpeg {
  int qualidade = 95;
  bool subamostrado = false;
  bool progressivo = false;
  const char* perfil = "none";
  int reinicio = 0;  // restart interval, in MCUs
  bool tabelas_otimizadas = false;
  int orientacao = 0;  // the EXIF orientation written (1 to 8; 0: none)
};

// Saves the colour of an image as a JPEG written the given way.
inline std::string salvar_jpeg(const vips::VImage& img, const std::string& caminho,
                               OpcoesJpeg op = {}) {
  fs::create_directories(plataforma::caminho_fs(caminho).parent_path());
  vips::VImage rgb = img.extract_band(0, vips::VImage::option()->set("n", 3)).copy();
  if (op.orientacao > 0) rgb.set(VIPS_META_ORIENTATION, op.orientacao);
  rgb.jpegsave(caminho.c_str(),
               vips::VImage::option()
                   ->set("Q", op.qualidade)
                   ->set("interlace", op.progressivo)
                   ->set("profile", op.perfil)
                   ->set("restart_interval", op.reinicio)
                   ->set("optimize_coding", op.tabelas_otimizadas)
                   ->set("subsample_mode",
                         op.subamostrado ? VIPS_FOREIGN_SUBSAMPLE_ON : VIPS_FOREIGN_SUBSAMPLE_OFF));
  return caminho;
}

inline std::string salvar_cor(const std::string& caminho, int w, int h, Cor c) {
  return salvar(cor_lisa(w, h, c), caminho);
}

inline void escrever_texto(const std::string& caminho, const std::string& texto) {
  fs::create_directories(plataforma::caminho_fs(caminho).parent_path());
  std::ofstream(plataforma::caminho_fs(caminho), std::ios::binary) << texto;
}

// A file's bytes, to compare outputs exactly.
inline std::string ler_bytes(const fs::path& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// A PNG whose header claims w x h but that holds no pixel data: reading its size costs nothing.
inline void png_so_cabecalho(const std::string& caminho, std::uint32_t w, std::uint32_t h) {
  auto crc = [](const std::string& dados) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : dados) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  auto pedaco = [&](const std::string& tipo, const std::string& dados) {
    return be32(static_cast<std::uint32_t>(dados.size())) + tipo + dados + be32(crc(tipo + dados));
  };
  const std::string ihdr = be32(w) + be32(h) + std::string("\x08\x00\x00\x00\x00", 5);
  escrever_texto(caminho, std::string("\x89PNG\r\n\x1a\n", 8) + pedaco("IHDR", ihdr) +
                              pedaco("IDAT", "") + pedaco("IEND", ""));
}

inline std::string ler_bytes(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// A picture with detail everywhere, the same on every run (no random noise), so that it neither
// compresses to nothing nor changes from run to run: a file cut at a share of its bytes keeps
// about that share of its rows.
inline vips::VImage detalhe(int w, int h, int bandas = 3) {
  engine::Imagem img(w, h);
  std::uint32_t x = 2463534242u;
  for (int y = 0; y < h; ++y) {
    for (int i = 0; i < w * 4; ++i) {
      x ^= x << 13, x ^= x >> 17, x ^= x << 5;
      img.linha(y)[i] = static_cast<std::uint8_t>(x);
    }
  }
  return copia_vips(img).extract_band(0, vips::VImage::option()->set("n", bandas));
}

// Writes the first `parte` (0 to 1) of the file at `origem` to `destino`.
inline std::string cortar(const std::string& origem, const std::string& destino, double parte) {
  const std::string bytes = ler_bytes(origem);
  escrever_texto(destino, bytes.substr(0, static_cast<std::size_t>(bytes.size() * parte)));
  return destino;
}

// A JPEG whose scan hits a restart marker it never announced half way: libjpeg warns of corrupt
// data ("premature end of data segment", then extraneous bytes) and fills the rest.
inline std::string jpeg_estragado(const std::string& origem, const std::string& destino) {
  std::string bytes = ler_bytes(origem);
  const std::size_t sos = bytes.rfind("\xFF\xDA");
  const std::size_t meio = sos + (bytes.size() - sos) / 2;
  bytes[meio] = '\xFF';
  bytes[meio + 1] = '\xD3';
  escrever_texto(destino, bytes);
  return destino;
}

// A progressive JPEG of w x h whose last scan is repeated until it has `varreduras` scans: each
// one more pass of the decoder over the whole image.
inline std::string bomba_de_varreduras(const std::string& caminho, int w, int h, int varreduras) {
  salvar_jpeg(cor_lisa(w, h, {90, 120, 150, 255}), caminho, {.progressivo = true});
  const std::string bytes = ler_bytes(caminho);
  const std::size_t ultima = bytes.rfind("\xFF\xDA");
  const std::size_t fim = bytes.rfind("\xFF\xD9");
  int existentes = 0;
  for (std::size_t p = bytes.find("\xFF\xDA"); p != std::string::npos;
       p = bytes.find("\xFF\xDA", p + 2)) {
    ++existentes;
  }
  std::string saida = bytes.substr(0, fim);
  const std::string repetida = bytes.substr(ultima, fim - ultima);
  for (int i = existentes; i < varreduras; ++i) saida += repetida;
  escrever_texto(caminho, saida + "\xFF\xD9");
  return caminho;
}

// Pixel (x, y) of a decoded RGBA image.
inline Cor pixel(const engine::Imagem& img, int x, int y) {
  const auto* p = img.linha(y) + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace teste
