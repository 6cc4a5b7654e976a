// Folder listing, the logo of a fixed area for a mockup, an area's first image.
#include "engine/area.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/caracteres.h"
#include "plataforma/falha.h"
#include "plataforma/plataforma.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Real to integer toward zero; a value no base could hold is an error rather than undefined.
int truncar(double v) {
  // NaN and infinities fail isfinite, and the 1e9 bound keeps the cast inside int's range; the
  // cast truncates toward zero, so -2.7 becomes -2.
  if (!std::isfinite(v) || std::abs(v) > 1e9)
    throw plataforma::ErroFalha(plataforma::TipoFalha::coordenada_fora_do_alcance);
  return static_cast<int>(v);
}

}  // namespace

Caixa caixa_da_area(const Area& area, int largura_base, int altura_base) {
  const int cx0 = truncar(largura_base * area.x0);
  const int cy0 = truncar(altura_base * area.y0);
  const int cx1 = truncar(largura_base * area.x1);
  const int cy1 = truncar(altura_base * area.y1);
  // The edges are fractions of the base size: width 1000 with x0 = x1 = 0.25 gives cx0 250 and
  // width max(1, 0) = 1, so an empty or inverted area still yields a one-pixel box.
  return {cx0, cy0, std::max(1, cx1 - cx0), std::max(1, cy1 - cy0)};
}

// Returns indices, not areas: fixed areas first (layer 0), art and other areas next, text last;
// stable_sort keeps list order within a layer, so later areas of a layer draw over earlier ones.
std::vector<std::size_t> ordem_de_desenho(const std::vector<Area>& areas) {
  auto camada = [](TipoArea tipo) {
    switch (tipo) {
      case TipoArea::fixo:
        return 0;
      case TipoArea::texto:
        return 2;
      case TipoArea::arte:
      case TipoArea::outro:
        break;
    }
    return 1;
  };
  std::vector<std::size_t> ordem(areas.size());
  for (std::size_t i = 0; i < ordem.size(); ++i) ordem[i] = i;
  std::stable_sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) {
    return camada(areas[a].tipo) < camada(areas[b].tipo);
  });
  return ordem;
}

bool eh_imagem(std::string_view nome) {
  // The case folding is ASCII only, and the name must end with one of the EXT_IMG suffixes.
  const std::string minusculo = minusculas_ascii(nome);
  return std::any_of(EXT_IMG.begin(), EXT_IMG.end(),
                     [&](std::string_view ext) { return minusculo.ends_with(ext); });
}

std::vector<std::string> listar_imagens(const std::string& pasta) {
  std::vector<std::string> nomes;
  // An empty path or a path that is not a folder gives an empty list, not an error.
  if (pasta.empty()) return nomes;
  const fs::path dir = plataforma::caminho_fs(pasta);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return nomes;
  for (const auto& entrada : fs::directory_iterator(dir)) {  // throws when unreadable
    nomes.push_back(plataforma::texto_utf8(entrada.path().filename()));
  }
  // UTF-8 byte order is code-point order.
  std::sort(nomes.begin(), nomes.end());
  // A trailing slash or backslash is reused rather than doubled.
  const bool tem_separador = pasta.back() == '/' || pasta.back() == '\\';
#ifdef _WIN32
  const char separador = '\\';
#else
  const char separador = '/';
#endif
  std::vector<std::string> caminhos;
  for (const auto& nome : nomes) {
    if (nome.starts_with('_') || !eh_imagem(nome)) continue;
    caminhos.push_back(tem_separador ? pasta + nome : pasta + separador + nome);
  }
  return caminhos;
}

std::string nome_arquivo(std::string_view caminho) {
  const auto barra = caminho.find_last_of("/\\");
  return std::string(barra == std::string_view::npos ? caminho : caminho.substr(barra + 1));
}

std::string nome_curto(std::string_view caminho) {
  std::string nome = nome_arquivo(caminho);
  // "a.tar.gz" gives "a.tar"; ".bashrc" and "..." stay whole, since no dot follows the first
  // non-dot character.
  const auto primeiro = nome.find_first_not_of('.');
  if (primeiro == std::string::npos) return nome;
  const auto ponto = nome.rfind('.');
  if (ponto != std::string::npos && ponto > primeiro) nome.resize(ponto);
  return nome;
}

const std::string& Area::fonte() const {
  static const std::string vazio;
  return caminho ? *caminho : vazio;
}

std::string _logo_para_mockup(const Area& area, std::string_view mockup_nome) {
  if (!mockup_nome.empty() && area.por_mockup) {
    // The first matching mockup with a non-empty logo wins; otherwise the area's own path is used.
    for (const auto& [mockup, logo] : *area.por_mockup) {
      if (mockup == mockup_nome && !logo.empty()) return logo;
    }
  }
  return area.fonte();
}

std::optional<ImagemAberta> primeira_imagem(const Area& area, std::string_view mockup_nome) {
  if (area.tipo == TipoArea::fixo) {
    const std::string logo = _logo_para_mockup(area, mockup_nome);
    std::error_code ec;
    // A missing or non-regular logo file yields nothing instead of an open error.
    if (logo.empty() || !fs::is_regular_file(plataforma::caminho_fs(logo), ec)) return std::nullopt;
    return abrir_imagem(logo);
  }
  // Other areas show the first image in sorted name order.
  const auto imagens = listar_imagens(area.fonte());
  if (imagens.empty()) return std::nullopt;
  return abrir_imagem(imagens.front());
}

}  // namespace engine
