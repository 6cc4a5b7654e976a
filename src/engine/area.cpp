// Area record reads, folder listing, the logo of a fixed area for a mockup, an area's first image.
#include "engine/area.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "plataforma/plataforma.h"

namespace engine {

namespace fs = std::filesystem;

bool eh_imagem(std::string_view nome) {
  std::string minusculo(nome);
  std::transform(minusculo.begin(), minusculo.end(), minusculo.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(EXT_IMG.begin(), EXT_IMG.end(),
                     [&](std::string_view ext) { return minusculo.ends_with(ext); });
}

std::vector<std::string> listar_imagens(const std::string& pasta) {
  std::vector<std::string> nomes;
  if (pasta.empty()) return nomes;
  const fs::path dir = plataforma::caminho_fs(pasta);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return nomes;
  for (const auto& entrada : fs::directory_iterator(dir)) {  // throws when unreadable
    nomes.push_back(plataforma::texto_utf8(entrada.path().filename()));
  }
  // UTF-8 byte order is code-point order.
  std::sort(nomes.begin(), nomes.end());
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
  const auto primeiro = nome.find_first_not_of('.');
  if (primeiro == std::string::npos) return nome;
  const auto ponto = nome.rfind('.');
  if (ponto != std::string::npos && ponto > primeiro) nome.resize(ponto);
  return nome;
}

std::string area_texto(const Area& area, const char* chave, const std::string& padrao) {
  const auto it = area.find(chave);
  if (it == area.end() || it->is_null()) return padrao;
  if (!it->is_string()) throw std::runtime_error(std::string("campo '") + chave + "' nao e texto");
  return it->get<std::string>();
}

double area_real(const Area& area, const char* chave) {
  const auto it = area.find(chave);
  if (it == area.end()) throw std::runtime_error(std::string("area sem o campo '") + chave + "'");
  if (!it->is_number()) throw std::runtime_error(std::string("campo '") + chave + "' nao e numero");
  return it->get<double>();
}

double area_real(const Area& area, const char* chave, double padrao) {
  return area.contains(chave) ? area_real(area, chave) : padrao;
}

std::string _logo_para_mockup(const Area& area, std::string_view mockup_nome) {
  if (!mockup_nome.empty()) {
    const auto mapa = area.find("por_mockup");
    if (mapa != area.end() && mapa->is_object()) {
      const auto entrada = mapa->find(std::string(mockup_nome));
      if (entrada != mapa->end() && entrada->is_string() && !entrada->get<std::string>().empty()) {
        return entrada->get<std::string>();
      }
    }
  }
  return area_texto(area, "caminho");
}

std::optional<ImagemAberta> primeira_imagem(const Area& area, std::string_view mockup_nome) {
  if (area_texto(area, "tipo") == "fixo") {
    const std::string logo = _logo_para_mockup(area, mockup_nome);
    std::error_code ec;
    if (logo.empty() || !fs::is_regular_file(plataforma::caminho_fs(logo), ec)) return std::nullopt;
    return abrir_imagem(logo);
  }
  const auto imagens = listar_imagens(area_texto(area, "caminho"));
  if (imagens.empty()) return std::nullopt;
  return abrir_imagem(imagens.front());
}

}  // namespace engine
