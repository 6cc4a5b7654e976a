// The ways of writing a photo's outputs, and the one place that chooses among them.
#include "engine/lote/escrita.h"

#include <cstring>

#include "engine/jpeg/faixas_jpeg.h"
#include "engine/jpeg/jpeg_blocos.h"
#include "engine/psd/foto_psd.h"

namespace engine {

namespace fs = std::filesystem;

const std::uint8_t* linha_composta(const Imagem& base, const Postos& postos, int y,
                                   std::vector<std::uint8_t>& linha) {
  const int w = base.largura();
  bool tocada = false;
  for (const auto& [c, campo] : postos) {
    const auto [y0, y1] = c->linhas(base.altura(), campo.get());
    if (y < y0 || y >= y1) continue;
    if (!tocada) std::memcpy(linha.data(), base.linha(y), linha.size());
    tocada = true;
    if (campo) {
      c->compor_linha(linha.data(), y, w, *campo);
    } else {
      c->compor_linha(linha.data(), y, w);
    }
  }
  return tocada ? linha.data() : base.linha(y);
}

std::vector<Retangulo> tocados_por(const Postos& postos) {
  // Band by band of rows, as far as the ink reaches on them: a turned or perspective design's box
  // holds much that its ink never covers, and an output codes only the pieces its ink reaches.
  constexpr int BANDA = 8;
  std::vector<Retangulo> tocados;
  for (const auto& [c, campo] : postos) {
    const int a = campo ? campo->alcance() : 0;
    const int y1 = c->y() + c->altura() + a;
    const int y0 = c->y() - a;
    for (int b = y0 - ((y0 % BANDA) + BANDA) % BANDA; b < y1; b += BANDA) {
      const auto [x0, x1] = c->colunas(b - a, b + BANDA + a);
      if (x0 < x1) tocados.push_back({x0 - a, std::max(b, y0), x1 + a, std::min(b + BANDA, y1)});
    }
  }
  return tocados;
}

namespace {

// The whole image encoded, as PNG (or JPEG at the given quality).
class EscritorInteiro final : public Escritor {
 public:
  EscritorInteiro(const Imagem& base, FormatoSaida formato, int qualidade)
      : largura_(base.largura()),
        altura_(base.altura()),
        formato_(formato),
        qualidade_(qualidade) {}

  void gravar(const fs::path& destino, const Postos&, const FonteLinhas& fonte) const override {
    gravar_imagem(destino, formato_, largura_, altura_, fonte, qualidade_);
  }

 private:
  int largura_, altura_;
  FormatoSaida formato_;
  int qualidade_;
};

// JPEG coded a piece at a time: the pieces no area reaches coded once per photo.
class EscritorPedacos final : public Escritor {
 public:
  EscritorPedacos(const Imagem& base, int qualidade)
      : faixas_(base.largura(), base.altura(), qualidade) {}

  void gravar(const fs::path& destino, const Postos& postos,
              const FonteLinhas& fonte) const override {
    const std::vector<Retangulo> tocados = tocados_por(postos);
    gravar_imagem(destino, [&](std::FILE* arquivo) { faixas_.gravar(arquivo, tocados, fonte); });
  }

 private:
  FaixasJpeg faixas_;
};

// The photo's own blocks where nothing changed, the rest coded again.
class EscritorBlocos final : public Escritor {
 public:
  EscritorBlocos(std::unique_ptr<const BlocosJpeg> blocos, const Imagem& base, int qualidade)
      : blocos_(std::move(blocos)), base_(base), pedacos_(base, qualidade) {}

  // A failure here falls back to the pieces, so that trying the shortcut never costs an image (a
  // failure of the disk shows again there, with its own message).
  void gravar(const fs::path& destino, const Postos& postos,
              const FonteLinhas& fonte) const override {
    const std::vector<Retangulo> tocados = tocados_por(postos);
    try {
      gravar_imagem(destino, [&](std::FILE* arquivo) {
        gravar_jpeg_blocos(arquivo, *blocos_, base_, tocados, fonte);
      });
      return;
    } catch (const std::exception&) {
    }
    pedacos_.gravar(destino, postos, fonte);
  }

 private:
  std::unique_ptr<const BlocosJpeg> blocos_;
  const Imagem& base_;
  EscritorPedacos pedacos_;
};

}  // namespace

EscolhaEscrita::EscolhaEscrita(const std::string& caminho, const PedidoEscrita& pedido,
                               const std::function<bool()>& cancelar)
    : pedido_(pedido) {
  // Copying the photo's blocks stands in for encoding only when the output is JPEG with the
  // photo's own pixels (not shrunk by the cap), and the photo is at least as fine as asked for.
  // Reading every coefficient of a photo costs more than encoding one image whole, so the one-image
  // test encodes its image whole. A photo stored turned has its blocks lying down, and outputs are
  // upright and carry no orientation: encoded whole.
  if (pedido.formato == FormatoSaida::png) {
    motivo_ = MotivoEscrita::saida_png;
  } else if (pedido.formato == FormatoSaida::webp) {
    motivo_ = MotivoEscrita::saida_webp;
  } else if (pedido.no_lado_maior) {
    motivo_ = MotivoEscrita::lado_maior;
  } else if (!pedido.copiar_blocos) {
    motivo_ = MotivoEscrita::desligado;
  } else if (pedido.reduzida) {
    motivo_ = MotivoEscrita::reduzida;
  } else if (pedido.teste_de_uma) {
    motivo_ = MotivoEscrita::uma_imagem;
  } else if (pedido.orientada) {
    motivo_ = MotivoEscrita::orientada;
  } else if (psd::eh_psd(caminho)) {
    motivo_ = MotivoEscrita::foto_propria;  // a layered file holds no JPEG blocks to copy
  } else {
    blocos_ = std::async(std::launch::async, [caminho, q = pedido.qualidade, cancelar] {
      return ler_blocos_jpeg(caminho, q, cancelar);
    });
  }
}

// A read still under way is waited for: its thread reads `caminho` and the cancel query.
EscolhaEscrita::~EscolhaEscrita() {
  if (blocos_.valid()) blocos_.wait();
}

std::unique_ptr<const Escritor> EscolhaEscrita::escolher(const Imagem& base) {
  if (blocos_.valid()) {
    auto blocos = blocos_.get();
    if (blocos && blocos->largura() == base.largura() && blocos->altura() == base.altura()) {
      return std::make_unique<EscritorBlocos>(std::move(blocos), base, pedido_.qualidade);
    }
    motivo_ = MotivoEscrita::foto_propria;
  }
  if (pedido_.formato == FormatoSaida::jpeg && !pedido_.no_lado_maior) {
    return std::make_unique<EscritorPedacos>(base, pedido_.qualidade);
  }
  return std::make_unique<EscritorInteiro>(base, pedido_.formato, pedido_.qualidade);
}

}  // namespace engine
